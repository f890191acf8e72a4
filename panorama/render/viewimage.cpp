#include "viewimage.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

#include "warp/PixelFormat.h"

namespace {

// Blocks this large come from the system afresh on every allocation (past the C library's limit
// for reusing freed memory), and every one of their pages faults in anew. The block of the last
// such image released is kept for the next image of the same size, which a renderer making one
// panorama a frame asks for straight away.
constexpr int64_t KeptBlockSize = int64_t(16) << 20;

class KeptBlock {
public:
    ~KeptBlock() { delete[] block_; }

    // The kept block when it has this size, else null.
    uint8_t* Take(int64_t size) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (block_ == nullptr || size_ != size) return nullptr;
        uint8_t* block = block_;
        block_ = nullptr;
        return block;
    }

    void Keep(uint8_t* block, int64_t size) {
        std::lock_guard<std::mutex> lock(mutex_);
        delete[] block_;
        block_ = block;
        size_ = size;
    }

private:
    std::mutex mutex_;
    uint8_t* block_ = nullptr;
    int64_t size_ = 0;
};

KeptBlock keptBlock;

}  // namespace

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
    block = size >= KeptBlockSize ? keptBlock.Take(size) : nullptr;
    if (block != nullptr)
        std::memset(block, 0, size_t(size));
    else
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
    if (block != nullptr && blockSize >= KeptBlockSize)
        keptBlock.Keep(block, blockSize);
    else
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
