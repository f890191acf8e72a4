/*
 * Turns a direction into a unit-length frame, with a fallback for vertical input.
 */
#include "direction_frame.h"

void DirectionFrame(const Point3& d, Matrix3& out) {
    Point3 x(-d.y, d.x, 0.0f);
    if (x.x == 0.0f && x.y == 0.0f) x = Point3(1.0f, 0.0f, 0.0f);
    out = Matrix3(x, CrossProd(d, x), d, Point3(0.0f, 0.0f, 0.0f));
    out.NoScale();
}
