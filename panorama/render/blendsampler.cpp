/*
 * Draws a face onto the target from a cursor of target position and source point, by single pixel,
 * row, 16 x 16 tile or list of points. Where the processor has AVX2, it takes the leading pixels
 * in eights and the scalar code finishes from the count it returns; otherwise the scalar code does
 * them all.
 */
#include "blendsampler.h"

#include "blendrow.h"
#include "perspectiveview.h"
#include "warp/ProcessorFeatures.h"

namespace {

// start + steps x step, wrapping as stepping one at a time does.
int32_t Advance(int32_t start, int32_t steps, int32_t step) {
    // Unsigned arithmetic makes the wrap well defined, where signed overflow would not be.
    return int32_t(uint32_t(start) + uint32_t(steps) * uint32_t(step));
}

}  // namespace

// Describes the image without copying it; the sampler steps by width from row 0, so the rows must
// be contiguous and unpadded.
FacePixels BlendSampler::Face() const {
    return {source->Row(0), source->width, source->height};
}

// Leaves the cursor where it is, unlike the row and tile calls.
void BlendSampler::Apply() {
    uint32_t& pixel = target->Row(y)[x];
    pixel = BlendOver(pixel, SampleFace(Face(), u, v));
}

void BlendSampler::ApplyRow(int32_t count, int32_t du, int32_t dv) {
    uint32_t* pixel = target->Row(y) + x;
    const FacePixels face = Face();
    int32_t done = 0;
#if defined(__x86_64__) || defined(__i386__)
    if (warp::Avx2Available()) done = BlendRowAvx2(pixel, face, count, u, v, du, dv);
#endif
    // For 21 pixels AVX2 does 16, and the last 5 start at u + 16 du, the same point that single
    // steps would reach.
    BlendRow(pixel + done, face, count - done, Advance(u, done, du), Advance(v, done, dv), du, dv);
    x += count;
    u = Advance(u, count, du);
    v = Advance(v, count, dv);
}

// Each row brings its own start and step, so the cursor's u and v are not read, only replaced at
// the end.
void BlendSampler::ApplyTile(const TileRow (&rows)[16]) {
    const FacePixels face = Face();
    BlendSpan spans[16];
    for (int32_t r = 0; r < 16; ++r) spans[r] = {target->Row(y + r) + x, rows[r].u, rows[r].v, rows[r].du, rows[r].dv};
    int32_t done = 0;
#if defined(__x86_64__) || defined(__i386__)
    if (warp::Avx2Available()) done = BlendSpansAvx2(spans, 16, face, 16);
#endif
    // Sixteen is a multiple of eight, so done is either 16, leaving nothing here, or 0, leaving
    // the whole tile.
    for (const BlendSpan& span : spans)
        BlendRow(span.pixel + done, face, 16 - done, Advance(span.u, done, span.du), Advance(span.v, done, span.dv),
                 span.du, span.dv);
    x += 16;
    y += 16;
    u = Advance(rows[15].u, 16, rows[15].du);
    v = Advance(rows[15].v, 16, rows[15].dv);
}

void BlendSampler::ApplyPoints(int32_t count, const int32_t* pointU, const int32_t* pointV, const bool* seen) {
    uint32_t* pixel = target->Row(y) + x;
    const FacePixels face = Face();
    int32_t done = 0;
#if defined(__x86_64__) || defined(__i386__)
    if (warp::Avx2Available()) done = BlendPointsAvx2(pixel, face, count, pointU, pointV, seen);
#endif
    // The points are absolute, so the arrays are offset by done and no step is needed; the cursor
    // does not move.
    BlendPoints(pixel + done, face, count - done, pointU + done, pointV + done, seen + done);
}
