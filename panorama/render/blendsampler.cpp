#include "blendsampler.h"

#include <algorithm>

#include "perspectiveview.h"

namespace {

// Bytes 0 and 2 of a pixel, moved to bits 0 and 32.
uint64_t SpreadBytes(uint32_t pixel) {
    const uint64_t pair = pixel & 0x00FF00FFu;
    return (pair | pair << 16) & 0x000000FF000000FFull;
}

}  // namespace

void BlendSampler::Apply() {
    const int32_t sourceWidth = source->width;
    const int32_t sourceHeight = source->height;
    // Interpolation inside a tile may step a fraction of a pixel off the face: keep to its edge.
    const int32_t pointU = std::clamp(u, 0, (sourceWidth - 1) << 16);
    const int32_t pointV = std::clamp(v, 0, (sourceHeight - 1) << 16);
    const int32_t r0 = pointV >> 16;
    const int32_t r1 = std::min(r0 + 1, sourceHeight - 1);
    const int32_t c0 = pointU >> 16;
    const int32_t c1 = std::min(c0 + 1, sourceWidth - 1);
    const uint32_t fx = uint32_t(pointU >> 8) & 255;
    const uint32_t fy = uint32_t(pointV >> 8) & 255;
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
    const uint32_t sample[4] = {uint32_t(blueRed) >> 16, uint32_t(greenAlpha) >> 16, uint32_t(blueRed >> 48),
                                uint32_t(greenAlpha >> 48)};
    uint32_t& pixel = target->Row(y)[x];
    uint32_t result = 0xFF000000u;
    if ((pixel >> 24) == 0) {
        result |= sample[0] | sample[1] << 8 | sample[2] << 16;
    } else {
        const int32_t alpha = int32_t(sample[3]);
        for (int byte = 0; byte < 3; ++byte) {
            const int32_t old = int32_t((pixel >> (8 * byte)) & 255);
            const int32_t blended = (alpha * (int32_t(sample[byte]) - old) + 256 * old) >> 8;
            result |= uint32_t(blended & 255) << (8 * byte);
        }
    }
    pixel = result;
}
