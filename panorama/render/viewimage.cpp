#include "viewimage.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "warp/PixelFormat.h"

ViewImage::ViewImage(int32_t width, int32_t height) {
    if (width != 0 && height != 0) AllocateImage(width, height);
}

ViewImage::~ViewImage() {
    ReleaseImage();
}

bool ViewImage::AllocateImage(int32_t newWidth, int32_t newHeight) {
    ReleaseImage();
    if (newWidth <= 0 || newHeight <= 0 || newWidth > warp::MaxImageExtent || newHeight > warp::MaxImageExtent)
        return false;
    const int64_t size = int64_t(newWidth) * newHeight * 4 + PixelOffset;
    // Cleared by writing rather than taken zeroed from calloc: the seam reads every pixel before
    // it writes it, and a page first read from the system's zero page faults a second time.
    block = new (std::nothrow) uint8_t[size_t(size)]();
    rows = new (std::nothrow) uint8_t*[size_t(newHeight)];
    if (block == nullptr || rows == nullptr) {
        ReleaseImage();
        return false;
    }
    blockSize = size;
    width = newWidth;
    height = newHeight;
    header = reinterpret_cast<BITMAPINFOHEADER*>(block);
    header->biSize = 40;
    header->biWidth = newWidth;
    header->biHeight = -newHeight;
    header->biPlanes = 1;
    header->biBitCount = 32;
    header->biCompression = BI_RGB;
    pixels = block + PixelOffset;
    for (int64_t y = 0; y < newHeight; ++y) rows[y] = pixels + y * newWidth * 4;
    return true;
}

void ViewImage::ReleaseImage() {
    delete[] rows;
    delete[] block;
    rows = nullptr;
    block = nullptr;
    header = nullptr;
    pixels = nullptr;
    blockSize = 0;
    width = 0;
    height = 0;
}

void ViewImage::FlipRows() {
    if (pixels == nullptr || rows == nullptr) return;
    const size_t rowBytes = size_t(width) * 4;
    std::vector<uint8_t> spare(rowBytes);
    for (int32_t y = 0; y < height / 2; ++y) {
        uint8_t* top = pixels + int64_t(y) * int64_t(rowBytes);
        uint8_t* bottom = pixels + int64_t(height - 1 - y) * int64_t(rowBytes);
        std::memcpy(spare.data(), top, rowBytes);
        std::memcpy(top, bottom, rowBytes);
        std::memcpy(bottom, spare.data(), rowBytes);
    }
    header->biHeight = -header->biHeight;
}
