// Runs a quad kernel of any format and quality on test bitmaps.
#pragma once

#include <random>

#include "DibBuffer.h"
#include "NaiveKernels.h"
#include "warp/QuadKernels.h"

namespace warp::test {

// Not every format has every kind: BilinearPortable exists for 32 bits only, and the Mmx pair for
// 15 and 16. KernelFor answers other combinations with the nearest kernel, so a test asking for
// one checks that kernel instead.
enum class KernelKind { Nearest, Average, Bilinear, BilinearPortable, Mmx, MmxPortable };

// The band of a source: the whole bitmap, or a band placed inside a larger full panorama.
struct Band {
    // For a whole bitmap the full size equals the bitmap's size and both offsets are 0.
    int32_t fullWidth;
    int32_t fullHeight;
    int32_t offsetX;
    int32_t offsetY;
};

// Format 15 keeps all 16 bits, including the one above its colour fields. Values not listed get
// the full 32-bit mask.
inline uint32_t FormatMask(int format) {
    return format == 8 ? 0xFF : format == 15 || format == 16 ? 0xFFFF : format == 24 ? 0xFFFFFF : 0xFFFFFFFF;
}

// A random source of the band's stored size, mirrored into a plain image.
inline PlainImage RandomSource(DibBuffer& bitmap, const Band& band, std::mt19937& random) {
    // Pixels are appended row by row from the picture's top, whichever way the bitmap is stored,
    // so the plain image needs no orientation of its own.
    PlainImage plain;
    plain.width = band.fullWidth;
    plain.height = band.fullHeight;
    plain.storedWidth = bitmap.Width();
    plain.storedHeight = bitmap.Rows();
    plain.columnOffset = band.offsetX;
    plain.rowOffset = band.offsetY;
    for (int32_t r = 0; r < bitmap.Rows(); ++r) {
        for (int32_t c = 0; c < bitmap.Width(); ++c) {
            // The mask for 0 lets all 32 bits through. Set stores only as many bytes as the format
            // has, and reading the pixel back gives the plain image the same shortened value:
            // 0x12345678 becomes 0x5678 in a 16-bit bitmap on a little-endian machine.
            const uint32_t v = static_cast<uint32_t>(random()) & FormatMask(0);
            bitmap.Set(c, r, v);
            plain.pixels.push_back(bitmap.Get(c, r));
        }
    }
    return plain;
}

// Has no general definition, so a new format needs its own specialisation before RunTyped can use
// it.
template <PixelFormat F>
QuadKernel<F> KernelFor(KernelKind kind);

template <>
inline QuadKernel<PixelFormat8> KernelFor<PixelFormat8>(KernelKind k) {
    return k == KernelKind::Average ? &AverageQuad8 : k == KernelKind::Bilinear ? &BilinearQuad8 : &NearestQuad8;
}
template <>
inline QuadKernel<PixelFormat15> KernelFor<PixelFormat15>(KernelKind k) {
    switch (k) {
    case KernelKind::Average: return &AverageQuad15;
    case KernelKind::Bilinear: return &BilinearQuad15;
    // The cast selects the version of this function for the 15-bit image type; the 16-bit
    // specialisation below uses the same name.
    case KernelKind::Mmx: return static_cast<QuadKernel<PixelFormat15>>(&NearestQuad16Mmx);
    case KernelKind::MmxPortable: return static_cast<QuadKernel<PixelFormat15>>(&NearestQuad16MmxPortable);
    default: return &NearestQuad15;
    }
}
template <>
inline QuadKernel<PixelFormat16> KernelFor<PixelFormat16>(KernelKind k) {
    switch (k) {
    case KernelKind::Average: return &AverageQuad16;
    case KernelKind::Bilinear: return &BilinearQuad16;
    case KernelKind::Mmx: return static_cast<QuadKernel<PixelFormat16>>(&NearestQuad16Mmx);
    case KernelKind::MmxPortable: return static_cast<QuadKernel<PixelFormat16>>(&NearestQuad16MmxPortable);
    default: return &NearestQuad16;
    }
}
template <>
inline QuadKernel<PixelFormat24> KernelFor<PixelFormat24>(KernelKind k) {
    return k == KernelKind::Average ? &AverageQuad24 : k == KernelKind::Bilinear ? &BilinearQuad24 : &NearestQuad24;
}
template <>
inline QuadKernel<PixelFormat32> KernelFor<PixelFormat32>(KernelKind k) {
    switch (k) {
    case KernelKind::Average: return &AverageQuad32;
    case KernelKind::Bilinear: return &BilinearQuad32;
    case KernelKind::BilinearPortable: return &BilinearQuad32Portable;
    default: return &NearestQuad32;
    }
}

template <PixelFormat F>
void RunTyped(KernelKind kind, DibBuffer& destination, int32_t x, int32_t y, int32_t w, int32_t h,
              DibBuffer& source, const Band& band, const QuadCorners& corners) {
    const PixelImage<F> d(destination.Pixels(), destination.Width(), destination.Height());
    // The full height takes the sign of the bitmap's height, so that the panorama and its stored
    // band agree on row order.
    const PixelImage<F> s(source.Pixels(), band.fullWidth, source.Height() < 0 ? -band.fullHeight : band.fullHeight,
                          band.offsetX, band.offsetY, source.Width(), source.Height());
    KernelFor<F>(kind)(d, x, y, w, h, s, corners);
}

inline void RunKernel(int format, KernelKind kind, DibBuffer& destination, int32_t x, int32_t y, int32_t w,
                      int32_t h, DibBuffer& source, const Band& band, const QuadCorners& corners) {
    switch (format) {
    case 8: return RunTyped<PixelFormat8>(kind, destination, x, y, w, h, source, band, corners);
    case 15: return RunTyped<PixelFormat15>(kind, destination, x, y, w, h, source, band, corners);
    case 16: return RunTyped<PixelFormat16>(kind, destination, x, y, w, h, source, band, corners);
    case 24: return RunTyped<PixelFormat24>(kind, destination, x, y, w, h, source, band, corners);
    // Any format number not listed runs as 32 bits, so the bitmaps must really hold 32-bit pixels
    // then.
    default: return RunTyped<PixelFormat32>(kind, destination, x, y, w, h, source, band, corners);
    }
}

// Returns w * h values, row by row from the top. DibBuffer::Get does no bounds check, so the
// rectangle must lie inside the bitmap.
inline std::vector<uint32_t> ReadQuad(const DibBuffer& b, int32_t x, int32_t y, int32_t w, int32_t h) {
    std::vector<uint32_t> out;
    for (int32_t j = 0; j < h; ++j) {
        for (int32_t i = 0; i < w; ++i) {
            out.push_back(b.Get(x + i, y + j));
        }
    }
    return out;
}

}  // namespace warp::test
