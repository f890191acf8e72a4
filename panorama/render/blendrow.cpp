/*
 * Paints face pixels into target rows one at a time: each source point is sampled from four
 * neighbours, and the sample is then written or blended depending on whether the target pixel has
 * been painted. The target's alpha byte serves as the painted mark, so the order in which faces
 * are drawn affects the result.
 */
#include "blendrow.h"

#include <algorithm>

namespace {

// Bytes 0 and 2 of a pixel, moved to bits 0 and 32.
uint64_t SpreadBytes(uint32_t pixel) {
    const uint64_t pair = pixel & 0x00FF00FFu;
    // With 0x11223344 the pair is 0x00220044; the shift puts 0x22 at bit 32, and the mask drops
    // the overlap in the middle, leaving 0x0000002200000044.
    return (pair | pair << 16) & 0x000000FF000000FFull;
}

}  // namespace

// The face must be 1 to 32768 pixels each way: a smaller size leaves the clamp no valid range, and
// a larger one overflows the 16.16 limit.
uint32_t SampleFace(const FacePixels& face, int32_t u, int32_t v) {
    // Interpolation inside a tile may step a fraction of a pixel off the face: keep to its edge.
    u = std::clamp(u, 0, (face.width - 1) << 16);
    v = std::clamp(v, 0, (face.height - 1) << 16);
    const int32_t r0 = v >> 16;
    // On the last row or column the neighbour is the pixel itself, so nothing beyond the face is
    // read.
    const int32_t r1 = std::min(r0 + 1, face.height - 1);
    const int32_t c0 = u >> 16;
    const int32_t c1 = std::min(c0 + 1, face.width - 1);
    // Only the top eight fraction bits count: u = 0x18000, or 1.5, gives column 1 and fx 128.
    const uint64_t fx = uint32_t(u >> 8) & 255;
    const uint64_t fy = uint32_t(v >> 8) & 255;
    // The four weights add up to 65536, so a face of one colour comes back unchanged after the
    // shift by 16.
    const uint64_t topLeft = (256 - fx) * (256 - fy);
    const uint64_t topRight = fx * (256 - fy);
    const uint64_t bottomLeft = fy * (256 - fx);
    const uint64_t bottomRight = fx * fy;
    const uint32_t* upper = face.pixels + int64_t(r0) * face.width;
    const uint32_t* lower = face.pixels + int64_t(r1) * face.width;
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

uint32_t BlendOver(uint32_t pixel, uint32_t sample) {
    // The first paint ignores the sample's alpha and sets the pixel opaque, which marks it as
    // painted for later calls.
    if ((pixel >> 24) == 0) return 0xFF000000u | (sample & 0x00FFFFFFu);
    const int32_t alpha = int32_t(sample >> 24);
    uint32_t result = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const int32_t old = int32_t((pixel >> shift) & 255);
        // Equals (alpha x sample + (256 - alpha) x old) / 256, so it stays within 0 to 255. Old
        // 100, sample 200 and alpha 128 give 150; alpha 255 gives 199, not quite the sample.
        const int32_t blended = (alpha * (int32_t((sample >> shift) & 255) - old) + 256 * old) >> 8;
        result |= uint32_t(blended & 255) << shift;
    }
    return result;
}

void BlendRow(uint32_t* pixel, const FacePixels& face, int32_t count, int32_t u, int32_t v, int32_t du, int32_t dv) {
    for (int32_t i = 0; i < count; ++i, u += du, v += dv) pixel[i] = BlendOver(pixel[i], SampleFace(face, u, v));
}

void BlendPoints(uint32_t* pixel, const FacePixels& face, int32_t count, const int32_t* u, const int32_t* v,
                 const bool* seen) {
    // An unseen point is skipped before its u and v are read.
    for (int32_t i = 0; i < count; ++i)
        if (seen[i]) pixel[i] = BlendOver(pixel[i], SampleFace(face, u[i], v[i]));
}
