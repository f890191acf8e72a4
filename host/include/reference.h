// Objects that hold references to other scene objects (ReferenceMaker) and objects that can be
// referenced (ReferenceTarget). The reference machinery joins these classes with the scene.
#pragma once

#include "animatable.h"
#include "hostapi.h"

class HOST_API ReferenceMaker : public Animatable {};

class HOST_API ReferenceTarget : public ReferenceMaker {};
