#include "cubefaceview.h"

#include <cmath>

#include "sphericalview.h"

CubeFaceView::CubeFaceView(int32_t width, int32_t height, int32_t newFace) : RotatedView(width, height, 1.0, 0, 0, 0) {
    SetCubeFace(newFace);
}

void CubeFaceView::SetCubeFace(int32_t newFace) {
    const double pi = 2 * std::acos(0.0);
    // pan, tilt, roll per face.
    static const double turns[6][3] = {{0, 0, 0},       {pi / 2, 0, 0},       {pi, 0, 0},
                                       {-pi / 2, 0, 0}, {0, pi / 2, -pi / 2}, {0, -pi / 2, -pi / 2}};
    zoom = 1.0;
    face = newFace;
    if (newFace < 0 || newFace > 5) return;
    pan = turns[newFace][0];
    tilt = turns[newFace][1];
    roll = turns[newFace][2];
}

bool CubeFaceView::MapTargetPixel(int32_t x, int32_t y, double& u, double& v) {
    double d[3];
    TargetDirection(x, y, d);
    auto dot = [&d](const double axis[3]) { return axis[0] * d[0] + axis[1] * d[1] + axis[2] * d[2]; };
    const double viewZ = dot(basis[2]);
    if (!(viewZ > 0)) return false;
    const double focal = width * zoom * 0.5;
    u = focal * dot(basis[0]) / viewZ + (width - 1) / 2.0;
    v = focal * dot(basis[1]) / viewZ + (height - 1) / 2.0;
    if (u >= -1 && u < 0) u = 0;
    if (u > width - 1 && u <= width) u = width - 1;
    if (v >= -1 && v <= 0) v = 0;
    if (v > height - 1 && v <= height) v = height - 1;
    return u >= 0 && u < width && v >= 0 && v < height;
}
