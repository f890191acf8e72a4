// Test-side reference for the kernels: the same fixed-point stepping written out pixel by pixel,
// with each field of a pixel computed on its own.
#pragma once

#include <cstdint>
#include <vector>

#include "warp/FrustumClipper.h"
#include "warp/QuadKernels.h"
#include "wingdi.h"

namespace warp::test {

// A source described plainly: pixel (column, row) of the stored band as a 32-bit value (16-bit and
// 8-bit pixels in the low bits, 24-bit as blue | green << 8 | red << 16).
struct PlainImage {
    int32_t width = 0;        // full width
    int32_t height = 0;       // full height
    int32_t storedWidth = 0;  // columns of the band
    int32_t columnOffset = 0;
    int32_t rowOffset = 0;
    int32_t storedHeight = 0;
    std::vector<uint32_t> pixels;  // storedWidth x storedHeight, top row first

    // Stored pixel for full-panorama column c and row r, with the engine's addressing rule: rows
    // clamp into the guard rows and then to the band, columns wrap on a full circle and clamp to a
    // partial band.
    uint32_t At(int64_t c, int64_t r) const;
};

// Expected quad kernel output, row by row (w x h values).
std::vector<uint32_t> NaiveQuad(int format, int quality, const PlainImage& source, int32_t w, int32_t h,
                                const QuadCorners& corners);
// The positions the four-pixel nearest kernel samples.
std::vector<uint32_t> NaiveMmxQuad(const PlainImage& source, int32_t w, int32_t h, const QuadCorners& corners);

enum class SpanRule { Opaque, Keyed, PaletteKeyed };
// Expected destination after one span kernel: destination as plain values (width x height, top row
// first), the source and, for 8-bit sources, the target pixel of each index and the colour table.
void NaiveSpan(int sourceFormat, SpanRule rule, std::vector<uint32_t>& destination, int32_t width,
               int32_t height, const PlainImage& source, const SpanTrapezoid& z,
               const std::vector<uint32_t>& lookup, const RGBQUAD* colours);

}  // namespace warp::test
