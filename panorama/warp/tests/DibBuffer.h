// A device-independent bitmap for tests: exactly the bytes its header says (so that the sanitizers
// see any access past it), filled from and read back as plain 32-bit values.
#pragma once

#include <cstdint>
#include <cstring>
#include <cstdlib>
#include <vector>

#include "warp/PixelFormat.h"
#include "wingdi.h"

namespace warp::test {

class DibBuffer {
public:
    // A negative height is a top-down bitmap.
    DibBuffer(int format, int32_t width, int32_t height)
        : format_(format), width_(width), height_(height),
          stride_(RowStride(width, static_cast<PixelFormat>(format))),
          bytes_(static_cast<size_t>(stride_ * std::abs(height))) {}

    void* Pixels() { return bytes_.data(); }
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    int32_t Rows() const { return std::abs(height_); }

    BITMAPINFOHEADER Header() const {
        BITMAPINFOHEADER h{};
        h.biSize = sizeof(h);
        h.biWidth = width_;
        h.biHeight = height_;
        h.biPlanes = 1;
        h.biBitCount = static_cast<WORD>(format_ == 15 ? 16 : format_);
        h.biCompression = format_ == 16 ? BI_BITFIELDS : BI_RGB;
        return h;
    }

    // Row 0 is the picture's top row.
    uint32_t Get(int32_t x, int32_t row) const {
        uint32_t v = 0;
        std::memcpy(&v, Address(x, row), static_cast<size_t>(BytesPerPixel(static_cast<PixelFormat>(format_))));
        return v;
    }
    void Set(int32_t x, int32_t row, uint32_t v) {
        std::memcpy(Address(x, row), &v, static_cast<size_t>(BytesPerPixel(static_cast<PixelFormat>(format_))));
    }
    std::vector<uint8_t>& Bytes() { return bytes_; }

private:
    uint8_t* Address(int32_t x, int32_t row) const {
        const int64_t memoryRow = height_ < 0 ? row : Rows() - 1 - row;
        return const_cast<uint8_t*>(bytes_.data()) + memoryRow * stride_ +
               x * BytesPerPixel(static_cast<PixelFormat>(format_));
    }

    int format_;
    int32_t width_;
    int32_t height_;
    int64_t stride_;
    std::vector<uint8_t> bytes_;
};

}  // namespace warp::test
