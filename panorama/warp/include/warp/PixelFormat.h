// Pixel layouts of the pictures the warp engine reads and writes, and the element type of each.
#pragma once

#include <cstdint>

#include "wintypes.h"

namespace warp {

// The number names the layout: 15 is 5-5-5 and 16 is 5-6-5 in 16-bit words.
enum PixelFormat : int32_t {
    PixelFormat8 = 8,
    PixelFormat15 = 15,
    PixelFormat16 = 16,
    PixelFormat24 = 24,
    PixelFormat32 = 32,
};

struct Pixel24 {
    BYTE blue;
    BYTE green;
    BYTE red;
};
static_assert(sizeof(Pixel24) == 3, "24-bit pixels are packed");

template <PixelFormat F>
struct PixelTraits;
template <>
struct PixelTraits<PixelFormat8> {
    using Element = BYTE;
};
template <>
struct PixelTraits<PixelFormat15> {
    using Element = WORD;
};
template <>
struct PixelTraits<PixelFormat16> {
    using Element = WORD;
};
template <>
struct PixelTraits<PixelFormat24> {
    using Element = Pixel24;
};
template <>
struct PixelTraits<PixelFormat32> {
    using Element = DWORD;
};

template <PixelFormat F>
using PixelOf = typename PixelTraits<F>::Element;

// True for the five layouts the engine draws.
constexpr bool IsKnownPixelFormat(int32_t format) {
    return format == PixelFormat8 || format == PixelFormat15 || format == PixelFormat16 ||
           format == PixelFormat24 || format == PixelFormat32;
}

constexpr int BytesPerPixel(PixelFormat format) {
    return format == PixelFormat8 ? 1 : format == PixelFormat24 ? 3 : format == PixelFormat32 ? 4 : 2;
}

// The largest width or height of a picture, and of a virtual panorama, that the engine accepts:
// its row table must be held in memory and its coordinates stay far inside 64-bit fixed point.
constexpr int64_t MaxImageExtent = int64_t{1} << 24;

// The largest width or height of the virtual panorama that a view is drawn from: its row table is
// built for every frame, so a band of a small angle range must not make it millions of rows long.
constexpr int64_t MaxVirtualExtent = int64_t{1} << 20;

// Bytes per row of a device-independent bitmap: padded to a multiple of 4. Negative widths count
// as empty rows.
constexpr int64_t RowStride(int64_t width, PixelFormat format) {
    return width <= 0 ? 0 : (width * BytesPerPixel(format) + 3) & ~int64_t{3};
}

}  // namespace warp
