#include <cstring>

#include "DibLayout.h"
#include "GlobalBlock.h"
#include "JpegCodec.h"
#include "JpegGlue.h"
#include "TraceNotice.h"

namespace {

struct DecodeLayout {
    int bitCount;
    uint64_t stride;
    uint64_t tableBytes;
    uint64_t size;
};

DecodeLayout LayoutFor(int bits, uint64_t width, uint64_t height)
{
    DecodeLayout layout{};
    layout.bitCount = bits == 15 ? 16 : bits;
    layout.stride = (uint64_t(layout.bitCount / 8) * width + 3) & ~uint64_t(3);
    layout.tableBytes = bits == 8 ? 1024 : bits == 16 ? 12 : 0;
    layout.size = layout.stride * height + 40 + layout.tableBytes;
    return layout;
}

void WriteHeader(BITMAPINFOHEADER* header, int bits, const DecodeLayout& layout, uint64_t width,
                 uint64_t height, bool topDown)
{
    *header = BITMAPINFOHEADER{};
    header->biSize = 40;
    header->biWidth = LONG(width);
    header->biHeight = topDown ? -LONG(height) : LONG(height);
    header->biPlanes = 1;
    header->biBitCount = WORD(layout.bitCount);
    header->biCompression = bits == 16 ? BI_BITFIELDS : BI_RGB;
    header->biClrUsed = bits == 16 ? 3 : bits == 8 ? 256 : 0;
}

// The palette from libjpeg's colour map; a grey-scale map has one component for all three, and
// entries past the colours actually chosen are black.
void WritePalette(j_decompress_ptr decompressor, uint8_t* table)
{
    std::memset(table, 0, 1024);
    int components = decompressor->out_color_components;
    for (int i = 0; i < decompressor->actual_number_of_colors && i < 256; ++i) {
        JSAMPARRAY map = decompressor->colormap;
        table[4 * i] = map[components == 3 ? 2 : 0][i];
        table[4 * i + 1] = map[components == 3 ? 1 : 0][i];
        table[4 * i + 2] = map[0][i];
    }
}

void ConvertRow(const JSAMPLE* in, int components, int bits, uint8_t* out, uint64_t width)
{
    for (uint64_t x = 0; x < width; ++x, in += components) {
        unsigned r = in[0];
        unsigned g = components == 3 ? in[1] : in[0];
        unsigned b = components == 3 ? in[2] : in[0];
        switch (bits) {
        case 15: {
            unsigned p = (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3);
            out[2 * x] = uint8_t(p);
            out[2 * x + 1] = uint8_t(p >> 8);
            break;
        }
        case 16: {
            unsigned p = (r >> 3) << 11 | (g >> 2) << 5 | (b >> 3);
            out[2 * x] = uint8_t(p);
            out[2 * x + 1] = uint8_t(p >> 8);
            break;
        }
        case 24:
            out[3 * x] = uint8_t(b);
            out[3 * x + 1] = uint8_t(g);
            out[3 * x + 2] = uint8_t(r);
            break;
        case 32:
            out[4 * x] = uint8_t(b);
            out[4 * x + 1] = uint8_t(g);
            out[4 * x + 2] = uint8_t(r);
            break;
        }
    }
}

}  // namespace

DWORD DecodeJpegToDib(const void* stream, DWORD length, BITMAPINFOHEADER* header, void* pixels,
                      int bits, uint32_t flags, const char** error)
{
    jpeg_decompress_struct decompressor{};
    jpeg_error_mgr errors;
    try {
        decompressor.err = &errors;
        InstallJpegErrors(&errors);
        jpeg_create_decompress(&decompressor);
        AttachMemorySource(&decompressor, static_cast<const uint8_t*>(stream), stream ? length : 0);
        jpeg_read_header(&decompressor, TRUE);
        // Only grey-scale and three-component streams are pictures this system can show.
        if (decompressor.num_components != 1 && decompressor.num_components != 3)
            ERREXIT(&decompressor, JERR_CONVERSION_NOTIMPL);
        if (bits == 8) {
            decompressor.quantize_colors = TRUE;
            decompressor.two_pass_quantize = TRUE;
            decompressor.dither_mode = (flags & DecodeNoDither) ? JDITHER_NONE : JDITHER_FS;
        }
        if (flags & DecodeFast) {
            decompressor.dct_method = JDCT_IFAST;
            decompressor.do_fancy_upsampling = FALSE;
        }
        jpeg_calc_output_dimensions(&decompressor);
        uint64_t width = decompressor.output_width;
        uint64_t height = decompressor.output_height;
        // The frame header's size comes before any pixel buffer: a few bytes may claim gigabytes.
        if (!WithinPictureLimit(width, height)) {
            jpeg_destroy_decompress(&decompressor);
            if (error)
                *error = "Image too large";
            return 0;
        }
        DecodeLayout layout = LayoutFor(bits, width, height);
        WriteHeader(header, bits, layout, width, height, flags & DecodeTopDown);
        if (pixels == nullptr) {
            jpeg_destroy_decompress(&decompressor);
            return DWORD(layout.size);
        }

        jpeg_start_decompress(&decompressor);
        int components = decompressor.output_components;
        auto* rows = static_cast<uint8_t*>(pixels);
        auto* table = reinterpret_cast<uint8_t*>(header) + 40;
        if (bits == 8)
            WritePalette(&decompressor, table);
        if (bits == 16) {
            const uint32_t masks[3] = {0xF800, 0x07E0, 0x001F};
            std::memcpy(table, masks, 12);
        }
        JSAMPROW temporary = static_cast<JSAMPROW>((*decompressor.mem->alloc_small)(
            reinterpret_cast<j_common_ptr>(&decompressor), JPOOL_IMAGE, size_t(components * width)));
        while (decompressor.output_scanline < decompressor.output_height) {
            uint64_t n = decompressor.output_scanline;
            uint8_t* destination = rows + layout.stride * ((flags & DecodeTopDown) ? n : height - 1 - n);
            if (bits == 8) {
                JSAMPROW row = destination;
                jpeg_read_scanlines(&decompressor, &row, 1);
            } else if (bits == 15 || bits == 16 || bits == 24 || bits == 32) {
                jpeg_read_scanlines(&decompressor, &temporary, 1);
                ConvertRow(temporary, components, bits, destination, width);
            } else {
                break;
            }
        }
        jpeg_finish_decompress(&decompressor);
        // A warning means damaged data (a stream cut short, corrupt entropy data): the rows that
        // came out are partly invented, so the picture is refused.
        bool damaged = errors.num_warnings > 0;
        jpeg_destroy_decompress(&decompressor);
        if (damaged) {
            if (error)
                *error = "Damaged image: the JPEG stream is cut short or corrupt";
            return 0;
        }
        return DWORD(layout.size);
    } catch (const char* text) {
        SendTraceLine(text);
        jpeg_destroy_decompress(&decompressor);
        if (error)
            *error = "Decompression failure";
        return 0;
    }
}

HGLOBAL DecodeJpegToNewDib(const void* stream, DWORD length, int bits, uint32_t flags,
                           const char** error)
{
    alignas(BITMAPINFOHEADER) uint8_t query[44];
    auto* header = reinterpret_cast<BITMAPINFOHEADER*>(query);
    DWORD size = DecodeJpegToDib(stream, length, header, nullptr, bits, flags, error);
    if (size == 0)
        return nullptr;
    HGLOBAL block = AllocFixedBlock(size);
    auto* bytes = static_cast<uint8_t*>(LockBlock(block));
    if (bytes == nullptr) {
        if (error)
            *error = "Insufficient Memory";
        return nullptr;
    }
    uint64_t tableBytes = bits == 8 ? 1024 : bits == 16 ? 12 : 0;
    if (DecodeJpegToDib(stream, length, reinterpret_cast<BITMAPINFOHEADER*>(bytes), bytes + 40 + tableBytes,
                        bits, flags, error) == 0) {
        FreeBlock(block);
        return nullptr;
    }
    UnlockBlock(block);
    return block;
}
