/*
 * Turns a JPEG stream in memory into a device-independent bitmap through libjpeg. Decode does the
 * work for both entry points: with null pixels it stops after the header and reports the size,
 * otherwise it decodes row by row into the caller's buffer. DecodeJpegToNewDib runs it twice,
 * first to size the block and then to fill it. libjpeg's fatal errors arrive as thrown text, and
 * every way out of Decode must destroy the decompressor.
 */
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

// A depth of 15 is stored in 16-bit pixels but has no masks. For 24 bits, 5 x 4 pixels: the stride
// is 15 padded to 16, and the size 16 * 4 + 40 = 104. Callers check the picture limit first, which
// keeps the size within a DWORD.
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
    // Uncompressed 16-bit pixels mean 5-5-5, so 5-6-5 output has to declare bit fields and its
    // three masks.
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
        // Palette entries are stored blue, green, red, while libjpeg's map has red first; the
        // fourth byte stays 0 from the memset.
        table[4 * i] = map[components == 3 ? 2 : 0][i];
        table[4 * i + 1] = map[components == 3 ? 1 : 0][i];
        table[4 * i + 2] = map[0][i];
    }
}

// libjpeg writes 24 bits as blue-green-red, 32 as blue-green-red-X and 16 as 5-6-5 itself.
J_COLOR_SPACE OutputSpace(int bits)
{
    return bits == 24 ? JCS_EXT_BGR : bits == 32 ? JCS_EXT_BGRX : JCS_RGB565;
}

// 5-6-5 to 5-5-5 in place: green loses its lowest bit.
void To555(uint8_t* row, uint64_t width)
{
    for (uint64_t x = 0; x < width; ++x) {
        uint16_t p;
        std::memcpy(&p, row + 2 * x, 2);
        // The shift moves red and green down one place and the mask drops green's lowest bit; blue
        // stays put. Pure green 0x07E0 becomes 0x03E0, and white 0xFFFF becomes 0x7FFF.
        p = uint16_t(((p >> 1) & 0x7FE0) | (p & 0x1F));
        std::memcpy(row + 2 * x, &p, 2);
    }
}

// The fourth byte of each 32-bit pixel is the caller's: kept across libjpeg's X byte.
void KeepFourthBytes(const uint8_t* row, uint64_t width, uint8_t* kept)
{
    for (uint64_t x = 0; x < width; ++x)
        kept[x] = row[4 * x + 3];
}

void RestoreFourthBytes(uint8_t* row, uint64_t width, const uint8_t* kept)
{
    for (uint64_t x = 0; x < width; ++x)
        row[4 * x + 3] = kept[x];
}

// keepFourthBytes: a caller's rows keep the fourth byte of each 32-bit pixel; a new bitmap's
// have none to keep.
DWORD Decode(const void* stream, DWORD length, BITMAPINFOHEADER* header, void* pixels, int bits,
             uint32_t flags, const char** error, bool keepFourthBytes)
{
    // Zeroed so that the destroy call in the handler finds nothing to free if creation itself
    // fails.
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
        // Colours are chosen from the whole picture in a first pass, and the error is diffused
        // over neighbouring pixels unless the caller asks for no dithering.
        if (bits == 8) {
            decompressor.quantize_colors = TRUE;
            decompressor.two_pass_quantize = TRUE;
            decompressor.dither_mode = (flags & DecodeNoDither) ? JDITHER_NONE : JDITHER_FS;
        }
        if (bits == 15 || bits == 16 || bits == 24 || bits == 32) {
            decompressor.out_color_space = OutputSpace(bits);
            // The default mode would dither the 5-6-5 output.
            decompressor.dither_mode = JDITHER_NONE;
        }
        // Trades accuracy for speed with a rougher inverse transform and plain chroma replication.
        if (flags & DecodeFast) {
            decompressor.dct_method = JDCT_IFAST;
            decompressor.do_fancy_upsampling = FALSE;
        }
        // Gives the output size without starting decompression, so the size can be checked and a
        // query answered cheaply.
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
        // A size query has not touched the picture data, so damage there shows up in the full
        // decode alone.
        if (pixels == nullptr) {
            jpeg_destroy_decompress(&decompressor);
            return DWORD(layout.size);
        }

        // The output settings must be final by now, and the colour map that WritePalette reads
        // exists after this call.
        jpeg_start_decompress(&decompressor);
        auto* rows = static_cast<uint8_t*>(pixels);
        // The table goes right behind the header even if the pixels lie elsewhere, so the caller
        // needs 1024 more bytes there for 8 bits and 12 for 16.
        auto* table = reinterpret_cast<uint8_t*>(header) + 40;
        if (bits == 8)
            WritePalette(&decompressor, table);
        if (bits == 16) {
            const uint32_t masks[3] = {0xF800, 0x07E0, 0x001F};
            std::memcpy(table, masks, 12);
        }
        // Taken from libjpeg's image pool, so it is released with the decompressor, also when an
        // error is thrown.
        uint8_t* kept = bits == 32 && keepFourthBytes ? static_cast<uint8_t*>((*decompressor.mem->alloc_small)(
                                         reinterpret_cast<j_common_ptr>(&decompressor), JPOOL_IMAGE, size_t(width)))
                                   : nullptr;
        while (decompressor.output_scanline < decompressor.output_height) {
            uint64_t n = decompressor.output_scanline;
            // JPEG rows come from the top. In a bottom-up bitmap of height 4, row 0 goes to the
            // last place, 3 strides in.
            uint8_t* destination = rows + layout.stride * ((flags & DecodeTopDown) ? n : height - 1 - n);
            // For any other depth no row is read, and jpeg_finish_decompress then raises an error
            // over the missing rows, so the call fails.
            if (bits != 8 && bits != 15 && bits != 16 && bits != 24 && bits != 32)
                break;
            // Saved before the read, because libjpeg overwrites the fourth byte of each pixel.
            if (kept)
                KeepFourthBytes(destination, width, kept);
            JSAMPROW row = destination;
            jpeg_read_scanlines(&decompressor, &row, 1);
            if (kept)
                RestoreFourthBytes(destination, width, kept);
            if (bits == 15)
                To555(destination, width);
        }
        // Reading on to the end of the image can still add warnings, so the count is taken
        // afterwards.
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
        // The text sits in a per-thread buffer that the next JPEG error overwrites, so it is
        // traced at once and the caller gets a constant string.
        SendTraceLine(text);
        jpeg_destroy_decompress(&decompressor);
        if (error)
            *error = "Decompression failure";
        return 0;
    }
}

}  // namespace

DWORD DecodeJpegToDib(const void* stream, DWORD length, BITMAPINFOHEADER* header, void* pixels,
                      int bits, uint32_t flags, const char** error)
{
    return Decode(stream, length, header, pixels, bits, flags, error, true);
}

HGLOBAL DecodeJpegToNewDib(const void* stream, DWORD length, int bits, uint32_t flags,
                           const char** error)
{
    // Holds the 40-byte header, which is all that a query writes, aligned for access as a struct.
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
    // Must match the table size in LayoutFor: rows start at byte 1064 for 8 bits, 52 for 16 and 40
    // otherwise.
    uint64_t tableBytes = bits == 8 ? 1024 : bits == 16 ? 12 : 0;
    // Calls Decode directly, since keeping fourth bytes would read memory that malloc left
    // uninitialised.
    if (Decode(stream, length, reinterpret_cast<BITMAPINFOHEADER*>(bytes), bytes + 40 + tableBytes, bits,
               flags, error, false) == 0) {
        // Decode has already set the error text, so there is just the block to free.
        FreeBlock(block);
        return nullptr;
    }
    UnlockBlock(block);
    return block;
}
