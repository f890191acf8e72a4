#include "blendsampler.h"

#include <algorithm>

#include "perspectiveview.h"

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
    const uint32_t weights[4] = {(256 - fx) * (256 - fy), fx * (256 - fy), fy * (256 - fx), fx * fy};
    const uint32_t corners[4] = {source->Row(r0)[c0], source->Row(r0)[c1], source->Row(r1)[c0], source->Row(r1)[c1]};
    uint32_t sample[4];
    for (int byte = 0; byte < 4; ++byte) {
        uint32_t sum = 0;
        for (int corner = 0; corner < 4; ++corner) sum += weights[corner] * ((corners[corner] >> (8 * byte)) & 255);
        sample[byte] = sum >> 16;
    }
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
