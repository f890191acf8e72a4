// Reading the picture chunks of a panorama container back: the "BTMP" chunk as a BMP file or a
// JPEG stream, every size in it checked against the chunk before use.
#pragma once

#include <cstddef>
#include <cstdint>

#include <windows.h>
#include <wingdi.h>

class ChunkContainer;

struct DibView {
    BITMAPINFOHEADER header;
    const uint8_t* colours;
    uint64_t colourBytes;
    const uint8_t* pixels;
    uint64_t pixelBytes;
};

// A BMP file in memory: 14-byte file header, 40-byte header, colour table, rows padded to four
// bytes. False with the error text when any part does not lie inside the data.
bool ReadBmpFile(const uint8_t* data, size_t size, DibView* view, const char** error);

// The container's "BTMP" image as a packed bitmap (header, colour table, rows) in a fixed global
// block: a BMP file as it is stored, a JPEG stream decoded to `jpegBits` (8, 15, 16, 24, 32)
// bottom-up. Null with the error text for a missing, damaged or codec-compressed image.
HGLOBAL ReadPanoramaImage(const ChunkContainer& container, int jpegBits, const char** error);
