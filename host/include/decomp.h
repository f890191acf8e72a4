// Affine decomposition of a transform, and the angle and axis of a quaternion as the host's
// rotation tracks give them.
//
// Stand-in choices:
// - decomp_affine is a real polar decomposition: the upper 3x3 part M = f * S * R, where R (q) is
//   a rotation, f = -1 when M mirrors (determinant below 0) and +1 otherwise, and S = U' K U is
//   the symmetric stretch: U (u, a rotation) turns into the stretch axes, K (k) scales along them.
//   With row vectors a point goes p * M = f * (p * U' * K * U) * R, then t is added. A matrix
//   without a stretch (a scale along its own axes) gives u = identity and k its axes' lengths.
//   A singular 3x3 part gives R = identity, f = 1, u = identity and k the axes' lengths.
// - AngAxisFromQ gives the angle as the host's rotation tracks show it, the turn clockwise looking
//   down the axis towards the origin: the negative of AngAxis(q).angle, in [-2 pi, 0]. A
//   rotation of +90 degrees by the right-hand rule about z gives the axis (0, 0, 1) and -pi/2.
#pragma once

#include "hostapi.h"
#include "matrix3.h"
#include "point3.h"
#include "quat.h"

struct HOST_API AffineParts {
    Point3 t;            // translation
    Quat q;              // rotation
    Quat u;              // stretch rotation
    Point3 k{1, 1, 1};   // stretch factors
    float f = 1.0f;      // sign of the determinant
};

HOST_API void decomp_affine(const Matrix3& A, AffineParts* parts);
HOST_API void AngAxisFromQ(const Quat& q, float* angle, Point3& axis);
