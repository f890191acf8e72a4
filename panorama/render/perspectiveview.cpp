/*
 * Fills a spherical target from a pinhole view. Preparation tabulates sines and cosines for the
 * column, shear and row angles; the target is then walked in 16-pixel tiles whose corners are
 * mapped exactly. A tile seen at all four corners is interpolated, a partly seen one is mapped
 * pixel by pixel. Both routes drive the sampler through its x, y, u and v. RotatedView adds its
 * turned axes to the same preparation, which must come before any mapping.
 */
#include "perspectiveview.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "pixelsampler.h"
#include "sphericalview.h"

namespace {

constexpr int32_t TileSize = 16;

struct Corner {
    CornerPoint point;
    bool seen;
};

}  // namespace

void PerspectiveView::PrepareForTarget(SphericalView& newTarget) {
    targetWidth = newTarget.width;
    targetHeight = newTarget.height;
    newTarget.PixelOfAngleOrigin(originX, originY);
    lonStep = (newTarget.lonMax - newTarget.lonMin) / targetWidth;
    latStep = (newTarget.latMax - newTarget.latMin) / targetHeight;
    inverseTargetWidth = 1.0 / targetWidth;
    target = &newTarget;
    // The clamp keeps a negative width from becoming a huge size_t; the table is then empty and
    // the loop below does not run.
    columnLongitudes.resize(size_t(std::max(targetWidth + 1, 0)));
    columnShears.resize(columnLongitudes.size());
    for (int32_t x = 0; x <= targetWidth; ++x) {
        const double longitude = (x - originX) * lonStep;
        // A row slopes by one latitude step over the full width: at width 100, column 50 is
        // sheared by half a step and column 100 by a whole one.
        const double shear = x * inverseTargetWidth * latStep;
        columnLongitudes[size_t(x)] = {std::sin(longitude), std::cos(longitude)};
        columnShears[size_t(x)] = {std::sin(shear), std::cos(shear)};
    }
    rowLatitudes.resize(size_t(std::max(targetHeight + 1, 0)));
    for (int32_t y = 0; y <= targetHeight; ++y) {
        const double latitude = (y - originY) * latStep;
        rowLatitudes[size_t(y)] = {std::sin(latitude), std::cos(latitude)};
    }
}

void PerspectiveView::MapTargetRun(int32_t x, int32_t y, int32_t count, double* u, double* v, bool* seen) {
    for (int32_t i = 0; i < count; ++i) seen[i] = MapTargetPixel(x + i, y, u[i], v[i]);
}

void PerspectiveView::MapPixels(PixelSampler& sampler, int32_t begin, int32_t end, int32_t y) {
    constexpr int32_t Run = 64;
    double u[Run];
    double v[Run];
    bool seen[Run];
    for (int32_t x = begin; x < end; x += Run) {
        // The last run may be short: 100 pixels go as 64 and then 36, which keeps the fixed arrays
        // in bounds.
        const int32_t count = std::min(Run, end - x);
        MapTargetRun(x, y, count, u, v, seen);
        for (int32_t i = 0; i < count; ++i) {
            // u[i] and v[i] hold a point only where seen[i] is true, so this test must come before
            // they are read.
            if (!seen[i]) continue;
            sampler.x = x + i;
            sampler.y = y;
            sampler.u = ToFixed(u[i]);
            sampler.v = ToFixed(v[i]);
            sampler.Apply();
        }
    }
}

void PerspectiveView::RemapInto(SphericalView& newTarget, PixelSampler& sampler) {
    PrepareForTarget(newTarget);
    const int32_t targetW = newTarget.width;
    const int32_t targetH = newTarget.height;
    const size_t count = size_t(targetW / TileSize + 1);
    std::vector<Corner> upper(count);
    std::vector<Corner> lower(count);
    auto mapRow = [&](std::vector<Corner>& corners, int32_t y) {
        for (size_t i = 0; i < count; ++i)
            corners[i].seen = MapTargetPixel(int32_t(i) * TileSize, y, corners[i].point.u, corners[i].point.v);
    };
    mapRow(upper, 0);
    int32_t firstUntiledRow = 0;
    for (int32_t y0 = 0; y0 + TileSize <= targetH - 1; y0 += TileSize) {
        mapRow(lower, y0 + TileSize);
        int32_t firstUntiledColumn = 0;
        // A tile needs its right-hand corner column inside the target. At width 64 the tiles start
        // at 0, 16 and 32, and columns 48 to 63 are left to MapPixels; at width 65 the tile at 48
        // fits too.
        for (int32_t x0 = 0; x0 + TileSize <= targetW - 1; x0 += TileSize) {
            const size_t k = size_t(x0 / TileSize);
            const int seen = upper[k].seen + upper[k + 1].seen + lower[k].seen + lower[k + 1].seen;
            // Set afresh for each tile, because both the interpolation and MapPixels move the
            // sampler.
            sampler.x = x0;
            sampler.y = y0;
            if (seen == 4) {
                InterpolateTile(sampler, upper[k].point, upper[k + 1].point, lower[k].point, lower[k + 1].point);
            } else if (seen > 0) {
                for (int32_t y = y0; y < y0 + TileSize; ++y) MapPixels(sampler, x0, x0 + TileSize, y);
            }
            firstUntiledColumn = x0 + TileSize;
        }
        for (int32_t y = y0; y < y0 + TileSize; ++y) MapPixels(sampler, firstUntiledColumn, targetW, y);
        // The bottom corners of this row of tiles are the top corners of the next, so each corner
        // row is mapped once.
        upper.swap(lower);
        firstUntiledRow = y0 + TileSize;
    }
    for (int32_t y = firstUntiledRow; y < targetH; ++y) MapPixels(sampler, 0, targetW, y);
}

void RotatedView::PrepareForTarget(SphericalView& newTarget) {
    PerspectiveView::PrepareForTarget(newTarget);
    if (!basis) basis.reset(new double[3][3]);
    for (int axis = 0; axis < 3; ++axis) {
        // The axis must be complete before the call below, which turns it in place. The basis is
        // refilled on each preparation and so follows changed angles.
        for (int i = 0; i < 3; ++i) basis[axis][i] = i == axis ? 1.0 : 0.0;
        RotateByAngles(basis[axis]);
    }
}

// Each turn computes both new coordinates before storing either, since x, y and z refer into the
// vector. With a pan of 90 degrees, forward (0, 0, 1) becomes (1, 0, 0), to the right; with a tilt
// of 90 degrees it becomes (0, -1, 0), which is up because y grows downward.
void RotatedView::RotateByAngles(double vector[3]) const {
    double& x = vector[0];
    double& y = vector[1];
    double& z = vector[2];
    const double rolledX = std::cos(roll) * x - std::sin(roll) * y;
    const double rolledY = std::sin(roll) * x + std::cos(roll) * y;
    x = rolledX;
    y = rolledY;
    const double tiltedY = std::cos(tilt) * y - std::sin(tilt) * z;
    const double tiltedZ = std::sin(tilt) * y + std::cos(tilt) * z;
    y = tiltedY;
    z = tiltedZ;
    const double pannedX = std::cos(pan) * x + std::sin(pan) * z;
    const double pannedZ = -std::sin(pan) * x + std::cos(pan) * z;
    x = pannedX;
    z = pannedZ;
}
