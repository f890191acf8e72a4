// A procedural shape whose spline is rebuilt from its parameters, the shape counterpart of
// SimpleObject; the shape itself joins it with the host's spline types.
#pragma once

#include "hostapi.h"
#include "object.h"

class HOST_API SimpleSpline : public ShapeObject {};
