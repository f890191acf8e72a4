/*
 * Maps target pixels to points on one face of a cube, seen as a 90-degree view. SetCubeFace
 * chooses the turn, and both mapping methods take a pixel's direction from TargetDirection and
 * project it with the same CubeProjection. The run form does this in blocks, so that four
 * directions can go through one vector step.
 */
#include "cubefaceview.h"

#include <algorithm>
#include <cmath>

#include "cubeprojection.h"
#include "sphericalview.h"
#include "warp/ProcessorFeatures.h"

namespace {

constexpr int32_t RunLength = 64;

}  // namespace

CubeFaceView::CubeFaceView(int32_t width, int32_t height, int32_t newFace) : RotatedView(width, height, 1.0, 0, 0, 0) {
    SetCubeFace(newFace);
}

void CubeFaceView::SetCubeFace(int32_t newFace) {
    const double pi = 2 * std::acos(0.0);
    // pan, tilt, roll per face.
    static const double turns[6][3] = {{0, 0, 0},       {pi / 2, 0, 0},       {pi, 0, 0},
                                       {-pi / 2, 0, 0}, {0, pi / 2, -pi / 2}, {0, -pi / 2, -pi / 2}};
    zoom = 1.0;
    // Stored before the range check: an index outside 0 to 5 is remembered and the zoom reset,
    // while the three angles stay.
    face = newFace;
    if (newFace < 0 || newFace > 5) return;
    pan = turns[newFace][0];
    tilt = turns[newFace][1];
    roll = turns[newFace][2];
}

CubeProjection CubeFaceView::Projection() const {
    // Half the width at zoom 1 puts the side edges 45 degrees from the axis: a width of 512 gives
    // 256.
    return {basis.get(), width * zoom * 0.5, double(width), double(height)};
}

bool CubeFaceView::MapTargetPixel(int32_t x, int32_t y, double& u, double& v) {
    double d[3];
    TargetDirection(x, y, d);
    return ProjectOntoFace(Projection(), d, u, v);
}

void CubeFaceView::MapTargetRun(int32_t x, int32_t y, int32_t count, double* u, double* v, bool* seen) {
    const CubeProjection projection = Projection();
    for (int32_t first = 0; first < count; first += RunLength) {
        const int32_t n = std::min(RunLength, count - first);
        double d[3][RunLength];
        for (int32_t i = 0; i < n; ++i) {
            double direction[3];
            TargetDirection(x + first + i, y, direction);
            for (int k = 0; k < 3; ++k) d[k][i] = direction[k];
        }
        // Stays 0 without AVX2, so the scalar loop takes the whole block; otherwise that loop
        // finishes what is left, such as 2 of 62.
        int32_t done = 0;
#if defined(__x86_64__) || defined(__i386__)
        if (warp::Avx2Available())
            done = ProjectOntoFaceAvx2(projection, d[0], d[1], d[2], n, u + first, v + first, seen + first);
#endif
        for (int32_t i = done; i < n; ++i) {
            const double direction[3] = {d[0][i], d[1][i], d[2][i]};
            seen[first + i] = ProjectOntoFace(projection, direction, u[first + i], v[first + i]);
        }
    }
}
