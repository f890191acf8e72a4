/*
 * Shrinks a bitmap into a new packed one by picking single pixels, after cropping a full panorama
 * to its middle band. Source rows are read as unpadded, so their width in bytes must already be a
 * multiple of 4.
 */
#include "Thumbnail.h"

#include <cstring>

#include "DibLayout.h"
#include "GlobalBlock.h"

HGLOBAL MakeThumbnail(const BITMAPINFOHEADER* header, const void* pixels)
{
    BITMAPINFOHEADER source = *header;
    const auto* rows = static_cast<const uint8_t*>(pixels);
    uint64_t width = uint64_t(source.biWidth);
    uint64_t height = AbsHeight(source);
    uint64_t pixelBytes = source.biBitCount / 8;
    bool topDown = source.biHeight < 0;

    // Both fields zero mark a full panorama: of 800 rows, the 200 from row 300 on are kept.
    if (source.biXPelsPerMeter == 0 && source.biYPelsPerMeter == 0) {
        // The band is centred, so the same rows serve bottom-up and top-down images.
        rows += (3 * height / 8) * width * pixelBytes;
        height /= 4;
        source.biSizeImage = 0;
        source.biXPelsPerMeter = MAKELONG(-180, 180);
        // A quarter of 180 degrees is 45, given in whole degrees as -22 to 23.
        source.biYPelsPerMeter = MAKELONG(-22, 23);
    }
    uint64_t thumbWidth = (width / 4) & ~uint64_t(3);
    // 200 rows give 50, rounded down to 48. A side below 16 gives 0, and the loops then copy
    // nothing.
    uint64_t thumbHeight = (height / 4) & ~uint64_t(3);
    uint64_t table = ColourTableBytes(source);

    HGLOBAL block = AllocFixedBlock(size_t(40 + table + thumbWidth * thumbHeight * pixelBytes));
    auto* bytes = static_cast<uint8_t*>(LockBlock(block));
    if (bytes == nullptr)
        return nullptr;
    source.biWidth = LONG(thumbWidth);
    source.biHeight = topDown ? -LONG(thumbHeight) : LONG(thumbHeight);
    source.biSizeImage = 0;
    std::memcpy(bytes, &source, 40);
    std::memcpy(bytes + 40, reinterpret_cast<const uint8_t*>(header) + 40, size_t(table));

    uint8_t* out = bytes + 40 + table;
    for (uint64_t i = 0; i < thumbHeight; ++i) {
        // Multiplying before dividing spreads the picks: row 47 of 48 takes row 195 of 200.
        const uint8_t* row = rows + (i * height / thumbHeight) * width * pixelBytes;
        for (uint64_t j = 0; j < thumbWidth; ++j, out += pixelBytes)
            std::memcpy(out, row + (j * width / thumbWidth) * pixelBytes, size_t(pixelBytes));
    }
    UnlockBlock(block);
    return block;
}
