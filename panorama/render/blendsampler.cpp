#include "blendsampler.h"

#include <algorithm>

#include "perspectiveview.h"

namespace {

// Bytes 0 and 2 of a pixel, moved to bits 0 and 32.
uint64_t SpreadBytes(uint32_t pixel) {
    const uint64_t pair = pixel & 0x00FF00FFu;
    return (pair | pair << 16) & 0x000000FF000000FFull;
}

// The sample over an unpainted pixel, or blended by the sample's alpha over a painted one.
uint32_t Blend(uint32_t pixel, uint32_t sample) {
    if ((pixel >> 24) == 0) return 0xFF000000u | (sample & 0x00FFFFFFu);
    const int32_t alpha = int32_t(sample >> 24);
    uint32_t result = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const int32_t old = int32_t((pixel >> shift) & 255);
        const int32_t blended = (alpha * (int32_t((sample >> shift) & 255) - old) + 256 * old) >> 8;
        result |= uint32_t(blended & 255) << shift;
    }
    return result;
}

}  // namespace

uint32_t BlendSampler::Sample(int32_t pointU, int32_t pointV) const {
    const int32_t sourceWidth = source->width;
    const int32_t sourceHeight = source->height;
    // Interpolation inside a tile may step a fraction of a pixel off the face: keep to its edge.
    pointU = std::clamp(pointU, 0, (sourceWidth - 1) << 16);
    pointV = std::clamp(pointV, 0, (sourceHeight - 1) << 16);
    const int32_t r0 = pointV >> 16;
    const int32_t r1 = std::min(r0 + 1, sourceHeight - 1);
    const int32_t c0 = pointU >> 16;
    const int32_t c1 = std::min(c0 + 1, sourceWidth - 1);
    const uint64_t fx = uint32_t(pointU >> 8) & 255;
    const uint64_t fy = uint32_t(pointV >> 8) & 255;
    const uint64_t topLeft = (256 - fx) * (256 - fy);
    const uint64_t topRight = fx * (256 - fy);
    const uint64_t bottomLeft = fy * (256 - fx);
    const uint64_t bottomRight = fx * fy;
    const uint32_t* upper = source->Row(r0);
    const uint32_t* lower = source->Row(r1);
    // Two bytes at a time, each in a 32-bit lane of its own: a weighted sum stays below 2^24.
    auto weigh = [&](int shift) {
        return topLeft * SpreadBytes(upper[c0] >> shift) + topRight * SpreadBytes(upper[c1] >> shift) +
               bottomLeft * SpreadBytes(lower[c0] >> shift) + bottomRight * SpreadBytes(lower[c1] >> shift);
    };
    const uint64_t blueRed = weigh(0);
    const uint64_t greenAlpha = weigh(8);
    return (uint32_t(blueRed) >> 16) | (uint32_t(greenAlpha) >> 16) << 8 | uint32_t(blueRed >> 48) << 16 |
           uint32_t(greenAlpha >> 48) << 24;
}

void BlendSampler::Apply() {
    uint32_t& pixel = target->Row(y)[x];
    pixel = Blend(pixel, Sample(u, v));
}

void BlendSampler::ApplyRow(int32_t count, int32_t du, int32_t dv) {
    uint32_t* pixel = target->Row(y) + x;
    int32_t pointU = u;
    int32_t pointV = v;
    for (int32_t i = 0; i < count; ++i, pointU += du, pointV += dv) pixel[i] = Blend(pixel[i], Sample(pointU, pointV));
    x += count;
    u = pointU;
    v = pointV;
}
