// The seam's rows: count target pixels, each given the bilinear sample of the face at a 16.16
// source point stepping by (du, dv) after each pixel, written over an unpainted pixel or blended
// by the sample's alpha over a painted one. The scalar row is the reference; the AVX2 row gives
// the same pixels eight at a time.
#pragma once

#include <cstdint>

// A face's pixels, top-down rows of width pixels one after the other.
struct FacePixels {
    const uint32_t* pixels;
    int32_t width;
    int32_t height;
};

uint32_t SampleFace(const FacePixels& face, int32_t u, int32_t v);
uint32_t BlendOver(uint32_t pixel, uint32_t sample);
void BlendRow(uint32_t* pixel, const FacePixels& face, int32_t count, int32_t u, int32_t v, int32_t du, int32_t dv);
// count pixels, pixel i given the sample at (u[i], v[i]) where seen[i], left as it is elsewhere.
void BlendPoints(uint32_t* pixel, const FacePixels& face, int32_t count, const int32_t* u, const int32_t* v,
                 const bool* seen);

// One row of a tile: its first target pixel, the source point there and the step.
struct BlendSpan {
    uint32_t* pixel;
    int32_t u;
    int32_t v;
    int32_t du;
    int32_t dv;
};

#if defined(__x86_64__) || defined(__i386__)
// Does the first count rounded down to a multiple of eight pixels, none for a face one pixel
// wide, and returns how many; only where the processor has AVX2.
int32_t BlendRowAvx2(uint32_t* pixel, const FacePixels& face, int32_t count, int32_t u, int32_t v, int32_t du,
                     int32_t dv);
// The same for count pixels of each span, the constants made once for all of them.
int32_t BlendSpansAvx2(const BlendSpan* spans, int32_t spanCount, const FacePixels& face, int32_t count);
// BlendPoints likewise; every point, seen or not, is read and must be defined.
int32_t BlendPointsAvx2(uint32_t* pixel, const FacePixels& face, int32_t count, const int32_t* u, const int32_t* v,
                        const bool* seen);
#endif
