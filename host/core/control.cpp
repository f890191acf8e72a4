/*
 * Finds the angle and axis that turn one rotation into another.
 */
#include "control.h"

#include <cmath>

Control::~Control() = default;

void QangAxis(const Quat& p, const Quat& q, float& angle, Point3& axis) {
    const float lengths = QuatDotProd(p, p) * QuatDotProd(q, q);
    // Written as a negation so that NaN is caught too.
    if (!(lengths > 0.0f) || !std::isfinite(lengths)) {
        angle = 0.0f;
        axis = Point3(0.0f, 0.0f, 1.0f);
        return;
    }
    Quat turn = p.Inverse() * q;
    turn.Normalize();
    // A quaternion and its negative are the same rotation; w >= 0 picks the shorter turn.
    if (turn.w < 0.0f) turn = Quat(-turn.x, -turn.y, -turn.z, -turn.w);
    const AngAxis aa(turn);
    angle = aa.angle;
    axis = aa.axis;
}
