// Row-table view of a caller's device-independent bitmap: row y is element y of the table whatever
// the bitmap's orientation, padding or partial extent, with 16 guard rows repeating each edge row.
#pragma once

#include <cstdint>

#include "warp/PixelFormat.h"

namespace warp {

constexpr int GuardRows = 16;

template <PixelFormat F>
class PixelImageBase {
public:
    using Pixel = PixelOf<F>;

    // A whole bitmap; a negative height marks a top-down bitmap.
    PixelImageBase(void* pixels, int32_t width, int32_t height);
    // The PartialPanoramaImage: a band of storedWidth x |storedHeight| pixels placed at
    // (offsetX, offsetY) inside a full panorama of fullWidth x |fullHeight|; the sign of fullHeight
    // gives the band's orientation. Rows above and below the band repeat its edge rows.
    PixelImageBase(void* pixels, int32_t fullWidth, int32_t fullHeight, int32_t offsetX, int32_t offsetY,
                   int32_t storedWidth, int32_t storedHeight);
    virtual ~PixelImageBase();

    PixelImageBase(const PixelImageBase&) = delete;
    PixelImageBase& operator=(const PixelImageBase&) = delete;

    // Valid for y from -GuardRows to Height() - 1 + GuardRows. The row points at the band's first
    // stored column, full-panorama column ColumnOffset().
    Pixel* Row(int64_t y) const { return rows_[y]; }
    Pixel* const* Rows() const { return rows_; }
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }

    int32_t ColumnOffset() const { return columnOffset_; }
    int32_t StoredWidth() const { return storedWidth_; }
    // The band covers the full circle, so column Width() is column 0 again.
    bool WrapsColumns() const { return columnOffset_ == 0 && storedWidth_ == width_; }
    // False when there is no pixel to read: no pixels, no stored column or no stored row.
    bool HasPixels() const { return hasPixels_; }
    // The rows of the table that show stored rows, FirstStoredRow() to LastStoredRow() (none when
    // the first lies past the last), lie RowStep() bytes apart; the others repeat the edge rows.
    int64_t FirstStoredRow() const { return firstStoredRow_; }
    int64_t LastStoredRow() const { return lastStoredRow_; }
    int64_t RowStep() const { return rowStep_; }

private:
    void Build(BYTE* pixels, int64_t rowsInTable, bool topDown, int64_t offsetY, int64_t storedWidth,
               int64_t storedRows);

    Pixel** table_ = nullptr;
    Pixel** rows_ = nullptr;
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t columnOffset_ = 0;
    int32_t storedWidth_ = 0;
    bool hasPixels_ = false;
    int64_t firstStoredRow_ = 0;
    int64_t lastStoredRow_ = -1;
    int64_t rowStep_ = 0;
};

template <PixelFormat F>
class PixelImage final : public PixelImageBase<F> {
public:
    using PixelImageBase<F>::PixelImageBase;
};

using PixelImage8 = PixelImage<PixelFormat8>;
using PixelImage15 = PixelImage<PixelFormat15>;
using PixelImage16 = PixelImage<PixelFormat16>;
using PixelImage24 = PixelImage<PixelFormat24>;
using PixelImage32 = PixelImage<PixelFormat32>;

}  // namespace warp
