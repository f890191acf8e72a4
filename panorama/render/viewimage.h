// A 32-bit top-down picture in one block with its header, and a table of row pointers: the form
// in which the panorama renderer keeps every face and panorama.
#pragma once

#include <cstdint>

#include <windows.h>

class ViewImage {
public:
    // The pixels start this many bytes after the header: 40 bytes of header, four zero bytes.
    static constexpr int64_t PixelOffset = 44;

    ViewImage() = default;
    // Allocates at once when both sizes are non-zero; a failed allocation leaves an empty image.
    ViewImage(int32_t width, int32_t height);
    virtual ~ViewImage();
    ViewImage(const ViewImage&) = delete;
    ViewImage& operator=(const ViewImage&) = delete;

    // A zeroed block of width x height pixels; false leaves an empty image. Sizes the warp engine
    // would refuse are refused here too, so every image made can be warped.
    bool AllocateImage(int32_t width, int32_t height);
    void ReleaseImage();
    // Reverses the rows in memory and makes the header's height positive, so that the block reads
    // as a bottom-up bitmap; the row table is left as it is.
    void FlipRows();

    bool HasPixels() const { return pixels != nullptr; }
    uint32_t* Row(int32_t y) const { return reinterpret_cast<uint32_t*>(rows[y]); }

    int64_t blockSize = 0;
    uint8_t* block = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    BITMAPINFOHEADER* header = nullptr;
    uint8_t* pixels = nullptr;
    uint8_t** rows = nullptr;
};
