// The projection of a target direction onto a cube face, apart from the face so that its vector
// form can give the same bits: the same operations in the same order, lane by lane.
#pragma once

#include <cstdint>

struct CubeProjection {
    const double (*basis)[3];  // the face's turned axes
    double focal;
    double width;
    double height;
};

// The face point (u, v) that direction d falls on; false when the face does not see it. Points
// up to a pixel outside the face are moved onto its edge.
inline bool ProjectOntoFace(const CubeProjection& p, const double d[3], double& u, double& v) {
    auto dot = [d](const double axis[3]) { return axis[0] * d[0] + axis[1] * d[1] + axis[2] * d[2]; };
    const double viewZ = dot(p.basis[2]);
    if (!(viewZ > 0)) return false;
    u = p.focal * dot(p.basis[0]) / viewZ + (p.width - 1) / 2.0;
    v = p.focal * dot(p.basis[1]) / viewZ + (p.height - 1) / 2.0;
    if (u >= -1 && u < 0) u = 0;
    if (u > p.width - 1 && u <= p.width) u = p.width - 1;
    if (v >= -1 && v <= 0) v = 0;
    if (v > p.height - 1 && v <= p.height) v = p.height - 1;
    return u >= 0 && u < p.width && v >= 0 && v < p.height;
}

#if defined(__x86_64__) || defined(__i386__)
// Four directions a step, given as their x, y and z; answers how many it projected (a multiple
// of four). Only for processors with AVX2.
int32_t ProjectOntoFaceAvx2(const CubeProjection& p, const double* dx, const double* dy, const double* dz,
                            int32_t count, double* u, double* v, bool* seen);
#endif
