// BMP files, read and written by the host for tests, the shell and the demonstration.
// Reads uncompressed Windows BMPs (1, 4 and 8 bits paletted, 16 and 32 bits with or without bit
// fields, 24 bits; bottom-up or top-down); writes 24-bit bottom-up files. Bad input is refused
// with a clear error text, never read past its end. File names go through the platform's path
// mapping.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "bitmap.h"
#include "bitmapmanager.h"
#include "bmm_color.h"
#include "hostapi.h"

// A decoded image: rows top first, 16-bit channels (8-bit levels in the high byte, 0xFFFF
// opaque where the file has no alpha).
struct BmpImage {
    int width = 0;
    int height = 0;
    bool hasAlpha = false;
    std::vector<BMM_Color_64> pixels;
};

HOST_API bool DecodeBmp(const uint8_t* data, size_t size, BmpImage& image, std::string& error);
HOST_API std::vector<uint8_t> EncodeBmp(const BmpImage& image);

// Reads a BMP file into a new bitmap in a storage of the given type; null with the error text
// when the file cannot be read or no storage of that type can hold it.
HOST_API Bitmap* BMMReadBmpFile(const char* path, BitmapManager* manager, int storageType,
                                std::string& error);
// Writes the bitmap's stored pixels as a 24-bit BMP file.
HOST_API bool BMMWriteBmpFile(Bitmap* bitmap, const char* path, std::string& error);
