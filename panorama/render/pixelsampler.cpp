/*
 * Walks runs, tiles and scattered points of target pixels, leaving the work on each to Apply,
 * which takes its input from the members x, y, u and v.
 */
#include "pixelsampler.h"

void PixelSampler::ApplyRow(int32_t count, int32_t du, int32_t dv) {
    for (int32_t i = 0; i < count; ++i) {
        Apply();
        ++x;
        u += du;
        v += dv;
    }
}

void PixelSampler::ApplyTile(const TileRow (&rows)[16]) {
    const int32_t firstColumn = x;
    for (const TileRow& row : rows) {
        // ApplyRow leaves x 16 columns further on, so each row has to start again from the saved
        // column.
        x = firstColumn;
        u = row.u;
        v = row.v;
        ApplyRow(16, row.du, row.dv);
        ++y;
    }
}

void PixelSampler::ApplyPoints(int32_t count, const int32_t* pointU, const int32_t* pointV, const bool* seen) {
    const int32_t first = x;
    for (int32_t i = 0; i < count; ++i) {
        if (!seen[i]) continue;
        x = first + i;
        u = pointU[i];
        v = pointV[i];
        Apply();
    }
    x = first;
}

// Steps the source point down the left and right edges, then across between them. The shift by 4
// divides by the 16 pixels of a side: u going from 10.0 to 18.0 down an edge is 524288 in fixed
// point, so 32768, or half a source pixel, per row. The bottom and right corners themselves belong
// to the neighbouring tiles.
void InterpolateTile(PixelSampler& sampler, CornerPoint topLeft, CornerPoint topRight, CornerPoint bottomLeft,
                     CornerPoint bottomRight) {
    const int32_t leftStepU = ToFixed(bottomLeft.u - topLeft.u) >> 4;
    const int32_t leftStepV = ToFixed(bottomLeft.v - topLeft.v) >> 4;
    const int32_t rightStepU = ToFixed(bottomRight.u - topRight.u) >> 4;
    const int32_t rightStepV = ToFixed(bottomRight.v - topRight.v) >> 4;
    int32_t leftU = ToFixed(topLeft.u);
    int32_t leftV = ToFixed(topLeft.v);
    int32_t rightU = ToFixed(topRight.u);
    int32_t rightV = ToFixed(topRight.v);
    TileRow rows[16];
    for (TileRow& row : rows) {
        row = {leftU, leftV, (rightU - leftU) >> 4, (rightV - leftV) >> 4};
        leftU += leftStepU;
        leftV += leftStepV;
        rightU += rightStepU;
        rightV += rightStepV;
    }
    sampler.ApplyTile(rows);
}
