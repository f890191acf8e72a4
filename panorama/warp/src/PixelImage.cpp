/*
 * Gives a bitmap a table of row pointers that counts rows from the top of the picture, whichever
 * way they lie in memory. Guard entries before and after the table, and rows that are not stored,
 * point to the nearest stored row, so a read slightly above or below needs no test. The table
 * belongs to the image and is freed with it; the pixels stay the caller's and must outlive it.
 */
#include "warp/PixelImage.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace warp {

namespace {

const char* const MemoryAllocationFailure = "Memory Allocation Failure";

// Widened first, because the lowest 32-bit value has no positive counterpart in 32 bits.
int64_t Magnitude(int32_t value) {
    return std::llabs(int64_t{value});
}

}  // namespace

template <PixelFormat F>
PixelImageBase<F>::PixelImageBase(void* pixels, int32_t width, int32_t height)
    : width_(width), height_(static_cast<int32_t>(Magnitude(height))), storedWidth_(std::max(width, 0)) {
    Build(static_cast<BYTE*>(pixels), Magnitude(height), height < 0, 0, storedWidth_, Magnitude(height));
}

// Describes a stored part of a larger picture. The sign of fullHeight alone gives the row
// direction; that of storedHeight is dropped.
template <PixelFormat F>
PixelImageBase<F>::PixelImageBase(void* pixels, int32_t fullWidth, int32_t fullHeight, int32_t offsetX, int32_t offsetY,
                                  int32_t storedWidth, int32_t storedHeight)
    : width_(fullWidth), height_(static_cast<int32_t>(Magnitude(fullHeight))), columnOffset_(offsetX),
      storedWidth_(std::max(storedWidth, 0)) {
    Build(static_cast<BYTE*>(pixels), Magnitude(fullHeight), fullHeight < 0, offsetY, storedWidth_,
          Magnitude(storedHeight));
}

template <PixelFormat F>
void PixelImageBase<F>::Build(BYTE* pixels, int64_t rowsInTable, bool topDown, int64_t offsetY, int64_t storedWidth,
                              int64_t storedRows) {
    // Sizes in 64 bits: a stride times a row count overflows 32 bits long before memory runs out.
    if (rowsInTable > MaxImageExtent || storedRows > MaxImageExtent || storedWidth > MaxImageExtent) {
        throw MemoryAllocationFailure;
    }
    // Rows in memory are as long as the stored part, not the full picture.
    const int64_t stride = RowStride(storedWidth, F);
    table_ = new (std::nothrow) Pixel*[rowsInTable + 2 * GuardRows];
    if (table_ == nullptr) {
        throw MemoryAllocationFailure;
    }
    // Makes the indices from -GuardRows to -1 valid.
    rows_ = table_ + GuardRows;
    hasPixels_ = pixels != nullptr && storedWidth > 0 && storedRows > 0;
    if (!hasPixels_) {
        std::fill(table_, table_ + rowsInTable + 2 * GuardRows, reinterpret_cast<Pixel*>(pixels));
        return;
    }
    // Row 0 is the picture's top: the first row in memory of a top-down bitmap, the last of a
    // bottom-up one.
    BYTE* const first = topDown ? pixels : pixels + (storedRows - 1) * stride;
    // For three bottom-up rows of 8 bytes, row 0 starts at byte 16 and the step is -8, so row 2
    // starts at byte 0.
    const int64_t step = topDown ? stride : -stride;
    // The stored rows that the table can reach, guards included.
    firstStoredRow_ = std::max(offsetY, int64_t{-GuardRows});
    lastStoredRow_ = std::min(offsetY + storedRows - 1, rowsInTable - 1 + GuardRows);
    rowStep_ = step;
    for (int64_t y = -GuardRows; y < rowsInTable + GuardRows; ++y) {
        // With offsetY 10 and 5 stored rows, row 3 takes stored row 0 and row 50 takes stored row
        // 4.
        const int64_t stored = std::clamp(y - offsetY, int64_t{0}, storedRows - 1);
        rows_[y] = reinterpret_cast<Pixel*>(first + stored * step);
    }
}

template <PixelFormat F>
PixelImageBase<F>::~PixelImageBase() {
    delete[] table_;
}

// The member bodies are visible only in this source file, so each format used elsewhere needs its
// instantiation here.
template class PixelImageBase<PixelFormat8>;
template class PixelImageBase<PixelFormat15>;
template class PixelImageBase<PixelFormat16>;
template class PixelImageBase<PixelFormat24>;
template class PixelImageBase<PixelFormat32>;

}  // namespace warp
