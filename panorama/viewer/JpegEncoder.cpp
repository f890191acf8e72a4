/*
 * Compresses a device-independent bitmap into a JPEG stream in memory. 8- and 16-bit pixels are
 * first expanded to 24 bits by PackTo24, while deeper ones go to libjpeg as they are. The stream
 * grows in a working area and is then copied to a block of its exact size, which the caller owns.
 * EncodeBlocks frees the working memory on every return.
 */
#include <cstring>

#include "DibLayout.h"
#include "GlobalBlock.h"
#include "JpegCodec.h"
#include "JpegGlue.h"
#include "TraceNotice.h"

namespace {

// An 8- or 16-bit source as one run of blue-green-red pixels, 3 bytes each.
void PackTo24(const BITMAPINFOHEADER& header, const uint8_t* pixels, uint8_t* out, uint64_t count)
{
    // The palette is read from right behind the header, so the reference must be to the caller's
    // header in place, not to a copy.
    const auto* table = reinterpret_cast<const uint8_t*>(&header) + header.biSize;
    uint32_t entries = PaletteEntries(header);
    for (uint64_t i = 0; i < count; ++i, out += 3) {
        switch (header.biBitCount) {
        case 8: {
            uint8_t index = pixels[i];
            // Indices past the palette become black instead of reading beyond it: with 16 colours
            // used, index 20 gives 0, 0, 0.
            if (index < entries)
                std::memcpy(out, table + 4 * index, 3);
            else
                std::memset(out, 0, 3);
            break;
        }
        case 16: {
            unsigned p = unsigned(pixels[2 * i] | pixels[2 * i + 1] << 8);
            out[0] = uint8_t((p << 3) & 0xFF);
            // Bit fields are taken as 5-6-5, otherwise the pixel is 5-5-5. Pure red is 0xF800 in
            // the first and 0x7C00 in the second, and both give 0xF8; the low bits stay zero, so
            // white is slightly below 255.
            if (header.biCompression == BI_BITFIELDS) {
                out[1] = uint8_t((p >> 3) & 0xFC);
                out[2] = uint8_t((p >> 8) & 0xF8);
            } else {
                out[1] = uint8_t((p >> 2) & 0xF8);
                out[2] = uint8_t((p >> 7) & 0xF8);
            }
            break;
        }
        }
    }
}

// Either member may still be null on an early return, which free accepts.
struct EncodeBlocks {
    HGLOBAL packed = nullptr;
    uint8_t* area = nullptr;
    ~EncodeBlocks()
    {
        FreeBlock(packed);
        FreeBlock(reinterpret_cast<HGLOBAL>(area));
    }
};

}  // namespace

HGLOBAL EncodeDibToJpeg(const BITMAPINFOHEADER* header, const void* pixels, DWORD* byteCount,
                        int quality, const char** error)
{
    if (error)
        *error = nullptr;
    auto fail = [error](const char* text) -> HGLOBAL {
        if (error)
            *error = text;
        return nullptr;
    };
    // A width that is a multiple of 4 means rows need no padding at any accepted depth (4 pixels
    // of 24 bits are 12 bytes), which the row addressing below relies on.
    if (header == nullptr || pixels == nullptr || header->biWidth <= 0 || header->biWidth % 4 != 0 ||
        header->biWidth > JPEG_MAX_DIMENSION || header->biHeight == 0 || AbsHeight(*header) % 4 != 0 ||
        AbsHeight(*header) > JPEG_MAX_DIMENSION)
        return fail("Invalid Image");
    int bits = header->biBitCount;
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return fail("Invalid Image");
    if (bits == 8 && header->biClrUsed > 256)
        return fail("Invalid Image");

    uint64_t width = uint64_t(header->biWidth);
    uint64_t height = AbsHeight(*header);
    EncodeBlocks blocks;
    // libjpeg reads 24- and 32-bit rows itself as blue-green-red and blue-green-red-X.
    const auto* rows = static_cast<const uint8_t*>(pixels);
    uint64_t pixelBytes = bits == 32 ? 4 : 3;
    if (bits == 8 || bits == 16) {
        blocks.packed = AllocFixedBlock(size_t(width * height * 3));
        auto* packed = static_cast<uint8_t*>(LockBlock(blocks.packed));
        if (packed == nullptr)
            return fail("Insufficient Memory");
        PackTo24(*header, rows, packed, width * height);
        rows = packed;
    }
    // A starting size of one byte per pixel.
    uint64_t areaSize = width * height;
    blocks.area = static_cast<uint8_t*>(LockBlock(AllocFixedBlock(size_t(areaSize))));
    if (blocks.area == nullptr)
        return fail("Insufficient Memory");

    jpeg_compress_struct compressor{};
    jpeg_error_mgr errors;
    uint64_t count = 0;
    try {
        compressor.err = &errors;
        InstallJpegErrors(&errors);
        jpeg_create_compress(&compressor);
        // The area is passed by address, so the destructor frees whichever buffer the pointer
        // holds at the end.
        AttachMemoryDestination(&compressor, &blocks.area, &areaSize, &count);
        compressor.image_width = JDIMENSION(width);
        compressor.image_height = JDIMENSION(height);
        compressor.input_components = int(pixelBytes);
        compressor.in_color_space = bits == 32 ? JCS_EXT_BGRX : JCS_EXT_BGR;
        // The defaults depend on the input colour space and reset the quality, so this call comes
        // between the two.
        jpeg_set_defaults(&compressor);
        jpeg_set_quality(&compressor, quality, TRUE);
        jpeg_start_compress(&compressor, TRUE);
        for (uint64_t n = 0; n < height; ++n) {
            // The stream starts with the top row, which a bottom-up bitmap stores last: with
            // height 8, n = 0 reads row 7.
            uint64_t source = header->biHeight < 0 ? n : height - 1 - n;
            // libjpeg only reads the rows it is handed.
            JSAMPROW row = const_cast<uint8_t*>(rows + source * width * pixelBytes);
            jpeg_write_scanlines(&compressor, &row, 1);
        }
        // Writes out what libjpeg still holds, so the byte count is final after this call.
        jpeg_finish_compress(&compressor);
        jpeg_destroy_compress(&compressor);
    } catch (const char* text) {
        SendTraceLine(text);
        jpeg_destroy_compress(&compressor);
        return fail("Compression failure");
    }

    // The caller receives the size as a DWORD, so a longer stream is refused rather than
    // truncated.
    if (count > UINT32_MAX)
        return fail("Compression failure");
    HGLOBAL stream = AllocFixedBlock(size_t(count));
    auto* out = static_cast<uint8_t*>(LockBlock(stream));
    if (out == nullptr)
        return fail("Insufficient Memory");
    std::memcpy(out, blocks.area, size_t(count));
    UnlockBlock(stream);
    if (byteCount)
        *byteCount = DWORD(count);
    return stream;
}
