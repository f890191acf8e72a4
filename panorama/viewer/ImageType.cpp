/*
 * Tells a block's kind from its first four bytes, with 0 for anything unknown.
 */
#include "ImageType.h"

#include <cstring>

#include "ByteOrder.h"

uint32_t DetectImageType(const void* block, size_t size)
{
    if (block == nullptr || size < 4)
        return 0;
    const auto* bytes = static_cast<const uint8_t*>(block);
    // A leading 40 is the size field of a bitmap header that has no "BM" file header before it.
    if ((bytes[0] == 'B' && bytes[1] == 'M') || ReadU32(bytes) == 40)
        return ImageTypeBitmap;
    // A JPEG whose first segment is not APP0, such as one starting FF D8 FF E1, is not recognised.
    if (bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF && bytes[3] == 0xE0)
        return ImageTypeJpeg;
    if (std::memcmp(bytes, "RIFF", 4) == 0)
        return 0;
    if (std::memcmp(bytes, "HLVS", 4) == 0)
        return ImageTypeVideoStream;
    if (std::memcmp(bytes, "HLGV", 4) == 0)
        return ImageTypeContainer;
    return 0;
}
