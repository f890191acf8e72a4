// Panorama images through the JPEG glue: encoding a rendered panorama and decoding it for each
// screen depth, as the writer and the viewer do, each beside libjpeg-turbo called directly on the
// same work (the goal: at least 0.95 of its speed).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

#include "GlobalBlock.h"
#include "JpegCodec.h"
#include "peerrates.h"

namespace {

// Times the glue's encoder and decoder against direct library calls that do equal work. One
// synthetic bitmap feeds both encoders; for decoding, Stream makes the JPEG once and both decoders
// read those bytes. Each timed call also allocates and frees its own output. Quality, decoding
// options and row order are set separately on the library side, so a change on one side must be
// repeated on the other or the ratio loses its meaning.
struct Panorama {
    BITMAPINFOHEADER header{};
    std::vector<uint8_t> pixels;

    Panorama(int width, int height, int bits)
    {
        header.biSize = 40;
        header.biWidth = width;
        header.biHeight = height;
        header.biPlanes = 1;
        header.biBitCount = WORD(bits);
        const int bytes = bits / 8;
        // Rows are packed without padding. That meets the 4-byte row alignment of a DIB only while
        // width * bytes is a multiple of 4, as with 1024 * 3 = 3072 and the other sizes used here.
        pixels.resize(size_t(width) * height * bytes);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                uint8_t* p = &pixels[(size_t(y) * width + x) * bytes];
                // Blue and green are ramps that wrap every 256 columns and 128 rows. At 32 bits
                // the fourth byte keeps the zero from resize.
                p[0] = uint8_t(x);
                p[1] = uint8_t(y * 2);
                p[2] = uint8_t((x * y) >> 4);
            }
    }
};

std::vector<uint8_t> Stream(const Panorama& panorama)
{
    DWORD count = 0;
    HGLOBAL block = EncodeDibToJpeg(&panorama.header, panorama.pixels.data(), &count, 75, nullptr);
    auto* bytes = static_cast<uint8_t*>(LockBlock(block));
    // The copy has to precede FreeBlock, since bytes points into the block; count was filled in by
    // the encoder.
    std::vector<uint8_t> stream(bytes, bytes + count);
    FreeBlock(block);
    return stream;
}

// libjpeg-turbo writing the same rows (bottom-up, as the bitmap holds them) into memory.
void LibraryEncode(const Panorama& panorama)
{
    jpeg_compress_struct compressor;
    jpeg_error_mgr errors;
    // The error manager must be in place before jpeg_create_compress, which already reports
    // through it. The standard one ends the process on a fatal error.
    compressor.err = jpeg_std_error(&errors);
    jpeg_create_compress(&compressor);
    // A null buffer and zero size make jpeg_mem_dest allocate and grow the memory itself. The
    // final pointer is stored by jpeg_finish_compress, and the caller has to free it.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&compressor, &buffer, &size);
    const int width = panorama.header.biWidth, height = panorama.header.biHeight;
    const int bytes = panorama.header.biBitCount / 8;
    compressor.image_width = JDIMENSION(width);
    compressor.image_height = JDIMENSION(height);
    compressor.input_components = bytes;
    // Has to be set before jpeg_set_defaults, which derives the JPEG's colour space from it.
    compressor.in_color_space = bytes == 4 ? JCS_EXT_BGRX : JCS_EXT_BGR;
    jpeg_set_defaults(&compressor);
    jpeg_set_quality(&compressor, 75, TRUE);
    jpeg_start_compress(&compressor, TRUE);
    // JPEG wants the top row first, which a bottom-up bitmap holds last: at height 512 the loop
    // starts with row 511.
    for (int y = height - 1; y >= 0; --y) {
        JSAMPROW row = const_cast<uint8_t*>(panorama.pixels.data()) + size_t(y) * width * bytes;
        jpeg_write_scanlines(&compressor, &row, 1);
    }
    jpeg_finish_compress(&compressor);
    jpeg_destroy_compress(&compressor);
    benchmark::DoNotOptimize(buffer);
    std::free(buffer);
}

void EncodePanorama(benchmark::State& state)
{
    const int width = int(state.range(0));
    const Panorama panorama(width, width / 2, int(state.range(1)));
    ComparePeerRates(
        state, double(width) * (width / 2),
        [&] {
            DWORD count = 0;
            HGLOBAL block = EncodeDibToJpeg(&panorama.header, panorama.pixels.data(), &count, 75, nullptr);
            benchmark::DoNotOptimize(block);
            FreeBlock(block);
        },
        [&] { LibraryEncode(panorama); });
}
BENCHMARK(EncodePanorama)->ArgNames({"width", "bits"})->Args({1024, 24})->Args({2048, 24})->Args({2048, 32});

// libjpeg-turbo decoding the stream into a new block of rows of the same layout, as the glue
// makes a new bitmap.
void LibraryDecode(const std::vector<uint8_t>& stream, int bits, uint32_t flags)
{
    jpeg_decompress_struct decompressor;
    jpeg_error_mgr errors;
    decompressor.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&decompressor);
    jpeg_mem_src(&decompressor, stream.data(), stream.size());
    jpeg_read_header(&decompressor, TRUE);
    // These choices must follow jpeg_read_header, which resets them to defaults, and precede
    // jpeg_start_decompress, which acts on them.
    if (bits == 8) {
        decompressor.quantize_colors = TRUE;
        decompressor.two_pass_quantize = TRUE;
        decompressor.dither_mode = (flags & DecodeNoDither) ? JDITHER_NONE : JDITHER_FS;
    } else {
        // Both 16 and 15 bits end up as JCS_RGB565, two bytes a pixel.
        decompressor.out_color_space = bits == 24 ? JCS_EXT_BGR : bits == 32 ? JCS_EXT_BGRX : JCS_RGB565;
        // The library's default is Floyd-Steinberg dithering, which would also apply to RGB565
        // output.
        decompressor.dither_mode = JDITHER_NONE;
    }
    if (flags & DecodeFast) {
        decompressor.dct_method = JDCT_IFAST;
        decompressor.do_fancy_upsampling = FALSE;
    }
    jpeg_start_decompress(&decompressor);
    // Depth 15 needs its own case because 15 / 8 is 1 in integers. The rest rounds up to a
    // multiple of 4: three 24-bit pixels take 9 bytes, and (9 + 3) & ~3 gives 12.
    const size_t stride = (size_t(bits == 15 ? 2 : bits / 8) * decompressor.output_width + 3) & ~size_t(3);
    auto* rows = static_cast<uint8_t*>(std::malloc(stride * decompressor.output_height));
    while (decompressor.output_scanline < decompressor.output_height) {
        // Scanline 0 goes to the last row, so the result is bottom-up. jpeg_read_scanlines
        // advances output_scanline, which moves the row and ends the loop.
        JSAMPROW row = rows + stride * (decompressor.output_height - 1 - decompressor.output_scanline);
        jpeg_read_scanlines(&decompressor, &row, 1);
    }
    jpeg_finish_decompress(&decompressor);
    jpeg_destroy_decompress(&decompressor);
    benchmark::DoNotOptimize(rows);
    std::free(rows);
}

void DecodePanorama(benchmark::State& state)
{
    // Encoded once, outside the timed work, and always from 24 bits; only the output depth varies
    // between runs.
    const std::vector<uint8_t> stream = Stream(Panorama(2048, 1024, 24));
    const int bits = int(state.range(0));
    const uint32_t flags = uint32_t(state.range(1));
    ComparePeerRates(
        state, 2048.0 * 1024,
        [&] {
            HGLOBAL block = DecodeJpegToNewDib(stream.data(), DWORD(stream.size()), bits, flags, nullptr);
            benchmark::DoNotOptimize(block);
            FreeBlock(block);
        },
        [&] { LibraryDecode(stream, bits, flags); });
}
// LibraryDecode looks at DecodeNoDither only for 8 bits, so the flag is paired with that depth
// alone.
BENCHMARK(DecodePanorama)
    ->ArgNames({"bits", "flags"})
    ->Args({24, 0})
    ->Args({24, DecodeFast})
    ->Args({16, 0})
    ->Args({15, DecodeFast})
    ->Args({32, 0})
    ->Args({8, 0})
    ->Args({8, DecodeNoDither});

}  // namespace

BENCHMARK_MAIN();
