// Type codes that name a file's kind by its first bytes, compared as 32-bit words.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr uint32_t FourCharCode(char a, char b, char c, char d)
{
    return uint32_t(uint8_t(a)) << 24 | uint32_t(uint8_t(b)) << 16 | uint32_t(uint8_t(c)) << 8 |
           uint32_t(uint8_t(d));
}

constexpr uint32_t ImageTypeBitmap = FourCharCode(' ', ' ', 'B', 'M');
constexpr uint32_t ImageTypeJpeg = FourCharCode('J', 'F', 'I', 'F');
constexpr uint32_t ImageTypeVideoStream = FourCharCode('H', 'L', 'V', 'S');
constexpr uint32_t ImageTypeContainer = FourCharCode('H', 'L', 'G', 'V');

// The compression code of WritePanoramaImage that asks for a JPEG stream.
constexpr uint32_t CompressionJpeg = ImageTypeJpeg;

// Needs at least four bytes; a shorter block is of no known type.
uint32_t DetectImageType(const void* block, size_t size);
