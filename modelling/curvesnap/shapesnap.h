// ShapeSnap: the class of the perpendicular and tangent snaps on shapes, as the module's frame publishes it; its
// behaviour comes with the class itself.
#pragma once

#include "osnap.h"

inline constexpr Class_ID ShapeSnapClassID(0x1F120DE7, 0x30BC716F);

class ShapeSnap : public Osnap {};
