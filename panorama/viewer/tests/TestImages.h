// Small bitmaps for the tests: a header with its colour table or masks, then the rows, in one
// buffer as the image chunks and the JPEG glue take them.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include <windows.h>
#include <wingdi.h>

struct TestImage {
    std::vector<uint8_t> bytes;

    BITMAPINFOHEADER* header() { return reinterpret_cast<BITMAPINFOHEADER*>(bytes.data()); }
    uint8_t* pixels() { return bytes.data() + 40 + tableBytes; }
    size_t tableBytes = 0;
    size_t stride = 0;
    int height = 0;

    // Row r counted from the top of the picture, whatever the row order in memory.
    uint8_t* pictureRow(int r)
    {
        int memoryRow = header()->biHeight < 0 ? r : height - 1 - r;
        return pixels() + size_t(memoryRow) * stride;
    }
};

// colour(x, y) gives blue, green, red for the picture's pixel (y from the top).
inline TestImage MakeImage(int width, int height, int bits, bool topDown,
                           const std::function<void(int, int, uint8_t*)>& colour)
{
    TestImage image;
    image.height = height;
    image.tableBytes = bits == 8 ? 1024 : bits == 16 ? 12 : 0;
    image.stride = (size_t(bits / 8) * width + 3) & ~size_t(3);
    image.bytes.assign(40 + image.tableBytes + image.stride * height, 0);
    BITMAPINFOHEADER* h = image.header();
    h->biSize = 40;
    h->biWidth = width;
    h->biHeight = topDown ? -height : height;
    h->biPlanes = 1;
    h->biBitCount = WORD(bits);
    h->biCompression = bits == 16 ? BI_BITFIELDS : BI_RGB;
    h->biClrUsed = bits == 16 ? 3 : 0;
    uint8_t* table = image.bytes.data() + 40;
    if (bits == 8) {
        // A 6x6x6 colour cube; the colour function's result is reduced to it.
        for (int i = 0; i < 216; ++i) {
            table[4 * i] = uint8_t(51 * (i % 6));
            table[4 * i + 1] = uint8_t(51 * (i / 6 % 6));
            table[4 * i + 2] = uint8_t(51 * (i / 36));
        }
    }
    if (bits == 16) {
        const uint32_t masks[3] = {0xF800, 0x07E0, 0x001F};
        std::memcpy(table, masks, 12);
    }
    for (int y = 0; y < height; ++y) {
        uint8_t* row = image.pictureRow(y);
        for (int x = 0; x < width; ++x) {
            uint8_t bgr[3];
            colour(x, y, bgr);
            switch (bits) {
            case 8:
                row[x] = uint8_t((bgr[0] + 25) / 51 + 6 * ((bgr[1] + 25) / 51) + 36 * ((bgr[2] + 25) / 51));
                break;
            case 16: {
                unsigned p = (bgr[2] >> 3) << 11 | (bgr[1] >> 2) << 5 | bgr[0] >> 3;
                row[2 * x] = uint8_t(p);
                row[2 * x + 1] = uint8_t(p >> 8);
                break;
            }
            default:
                std::memcpy(row + x * (bits / 8), bgr, 3);
            }
        }
    }
    return image;
}

// Top half red, bottom half blue.
inline void RedOverBlue(int, int y, uint8_t* bgr, int height)
{
    bool top = y < height / 2;
    bgr[0] = top ? 0 : 255;
    bgr[1] = 0;
    bgr[2] = top ? 255 : 0;
}
