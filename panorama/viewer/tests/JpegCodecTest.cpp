/*
 * Runs small generated bitmaps through the JPEG encoder and decoder and compares the results with
 * libjpeg called directly. Encode and Decode turn the global memory blocks of the code under test
 * into vectors and free the blocks, so the tests compare plain bytes. LibraryEncode and
 * LibraryDecode supply reference streams and pixels, while LibraryStream makes colour spaces the
 * encoder does not write. Further tests cut, pad or patch a good stream and expect a size of zero
 * with a particular error text. Random pictures use fixed seeds, so a failure repeats.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "GlobalBlock.h"
#include "JpegCodec.h"
#include "TestImages.h"

namespace {

// Returns an empty vector when the encoder refuses the image, so callers test for emptiness. The
// error text reaches the caller only if a pointer for it was passed.
std::vector<uint8_t> Encode(TestImage& image, int quality, const char** error = nullptr)
{
    DWORD count = 0;
    const char* ignored = nullptr;
    // The local pointer stands in when the caller wants no error text, so the encoder is given a
    // valid address either way.
    HGLOBAL stream = EncodeDibToJpeg(image.header(), image.pixels(), &count, quality, error ? error : &ignored);
    if (stream == nullptr)
        return {};
    auto* bytes = static_cast<uint8_t*>(LockBlock(stream));
    // The length comes from count, which the encoder sets, and the copy has to happen before
    // FreeBlock because bytes points into the block.
    std::vector<uint8_t> result(bytes, bytes + count);
    FreeBlock(stream);
    return result;
}

TestImage RedOverBlueImage(int width, int height, int bits, bool topDown)
{
    // The height is captured by value because the colour function needs it to find where the upper
    // half ends.
    return MakeImage(width, height, bits, topDown,
                     [height](int x, int y, uint8_t* bgr) { RedOverBlue(x, y, bgr, height); });
}

// A stream that libjpeg writes itself, for colour spaces the encoder never produces.
std::vector<uint8_t> LibraryStream(int components, J_COLOR_SPACE space, int width, int height)
{
    jpeg_compress_struct compressor;
    jpeg_error_mgr errors;
    // The standard libjpeg error handler ends the process on a fatal error, so the settings passed
    // in here have to be valid ones.
    compressor.err = jpeg_std_error(&errors);
    jpeg_create_compress(&compressor);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // With a null buffer and size zero libjpeg allocates the output itself and enlarges it as
    // needed. Both variables hold their final values only after jpeg_finish_compress, and the
    // caller then has to free the buffer.
    jpeg_mem_dest(&compressor, &buffer, &size);
    compressor.image_width = JDIMENSION(width);
    compressor.image_height = JDIMENSION(height);
    compressor.input_components = components;
    compressor.in_color_space = space;
    // The defaults depend on in_color_space, so that field must be set before this call.
    jpeg_set_defaults(&compressor);
    jpeg_start_compress(&compressor, TRUE);
    std::vector<JSAMPLE> row(size_t(width * components));
    // Every component of a row has the same value: 200 in the upper half and 40 in the lower. With
    // height 16, rows 0 to 7 are light and rows 8 to 15 dark.
    for (int y = 0; y < height; ++y) {
        for (size_t i = 0; i < row.size(); ++i)
            row[i] = JSAMPLE(y < height / 2 ? 200 : 40);
        JSAMPROW pointer = row.data();
        jpeg_write_scanlines(&compressor, &pointer, 1);
    }
    jpeg_finish_compress(&compressor);
    jpeg_destroy_compress(&compressor);
    std::vector<uint8_t> stream(buffer, buffer + size);
    std::free(buffer);
    return stream;
}

// Result of one decode. A size of zero means failure: bytes is then empty and error holds what the
// decoder reported.
struct Decoded {
    DWORD size = 0;
    const char* error = nullptr;
    std::vector<uint8_t> bytes;  // header, table, rows
    // Points into bytes, so it has a header to show only after a successful decode and lasts as
    // long as the vector is left unchanged.
    const BITMAPINFOHEADER* header() const { return reinterpret_cast<const BITMAPINFOHEADER*>(bytes.data()); }
};

// Decodes into a new block, then works out how many of its bytes to keep. On failure the returned
// size stays zero.
Decoded Decode(const std::vector<uint8_t>& stream, int bits, uint32_t flags)
{
    Decoded decoded;
    HGLOBAL block = DecodeJpegToNewDib(stream.data(), DWORD(stream.size()), bits, flags, &decoded.error);
    if (block == nullptr)
        return decoded;
    auto* bytes = static_cast<uint8_t*>(LockBlock(block));
    BITMAPINFOHEADER header;
    // The size query below writes a header, so it gets a local one and the decoded block stays as
    // it was.
    std::memcpy(&header, bytes, 40);
    // The new block comes back without a length. Calling the other entry point with null pixels
    // decodes no rows and returns the size of header, table and rows together, which is the amount
    // to copy.
    decoded.size = DecodeJpegToDib(stream.data(), DWORD(stream.size()), &header, nullptr, bits, flags, nullptr);
    decoded.bytes.assign(bytes, bytes + decoded.size);
    FreeBlock(block);
    return decoded;
}

TEST(EncodeDibToJpeg, RefusesDimensionsAndDepthsItCannotStore)
{
    struct Case {
        int width, height, bits;
        const char* error;
    };
    // 642 and 322 both leave a remainder of 2 when divided by 4, while the accepted sides are
    // multiples of 4. The 4-bit case has good dimensions, so its depth alone is the reason for
    // refusal.
    const Case cases[] = {{640, 320, 24, nullptr}, {642, 320, 24, "Invalid Image"},
                          {640, 322, 24, "Invalid Image"}, {64, 32, 4, "Invalid Image"},
                          {64, 32, 8, nullptr}, {64, 32, 16, nullptr}, {64, 32, 32, nullptr}};
    for (const Case& c : cases) {
        // The 4-bit case is built as an 8-bit image and relabelled in the header afterwards, so
        // the refusal has to come from biBitCount.
        TestImage image = MakeImage(c.width, c.height, c.bits == 4 ? 8 : c.bits, false,
                                    [](int, int, uint8_t* bgr) { bgr[0] = bgr[1] = bgr[2] = 128; });
        image.header()->biBitCount = WORD(c.bits);
        // Starting from a non-null text shows that a successful encode sets the error to null
        // instead of leaving it untouched.
        const char* error = "unset";
        std::vector<uint8_t> stream = Encode(image, 75, &error);
        if (c.error) {
            EXPECT_TRUE(stream.empty()) << c.width << "x" << c.height << "x" << c.bits;
            EXPECT_STREQ(error, c.error);
        } else {
            EXPECT_GT(stream.size(), 100u) << c.width << "x" << c.height << "x" << c.bits;
            EXPECT_EQ(error, nullptr);
        }
    }
    const char* error = nullptr;
    DWORD count = 0;
    // A null header is answered with the same error text as a bad size.
    EXPECT_EQ(EncodeDibToJpeg(nullptr, nullptr, &count, 75, &error), nullptr);
    EXPECT_STREQ(error, "Invalid Image");
}

TEST(EncodeDibToJpeg, BottomUpAndTopDownGiveTheSameStream)
{
    for (int bits : {8, 16, 24, 32}) {
        // The channels differ in slope so that a flipped or shifted picture changes the stream.
        // Nothing wraps at 32 x 24: the largest values are 248, 184 and 216.
        auto colour = [](int x, int y, uint8_t* bgr) {
            bgr[0] = uint8_t(x * 8);
            bgr[1] = uint8_t(y * 8);
            bgr[2] = uint8_t((x + y) * 4);
        };
        TestImage bottomUp = MakeImage(32, 24, bits, false, colour);
        TestImage topDown = MakeImage(32, 24, bits, true, colour);
        std::vector<uint8_t> a = Encode(bottomUp, 80);
        // Without this check two failed encodes would compare equal as empty vectors.
        ASSERT_FALSE(a.empty()) << bits;
        EXPECT_EQ(a, Encode(topDown, 80)) << bits;
    }
}

// libjpeg's own stream from plain red-green-red rows (top row first), the reference for the
// encoder's streams.
std::vector<uint8_t> LibraryEncode(const std::vector<uint8_t>& rgb, int width, int height, int quality)
{
    jpeg_compress_struct compressor;
    jpeg_error_mgr errors;
    compressor.err = jpeg_std_error(&errors);
    jpeg_create_compress(&compressor);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&compressor, &buffer, &size);
    compressor.image_width = JDIMENSION(width);
    compressor.image_height = JDIMENSION(height);
    compressor.input_components = 3;
    compressor.in_color_space = JCS_RGB;
    jpeg_set_defaults(&compressor);
    // This must follow jpeg_set_defaults, which installs tables for its own default quality and
    // would undo an earlier setting.
    jpeg_set_quality(&compressor, quality, TRUE);
    jpeg_start_compress(&compressor, TRUE);
    for (int y = 0; y < height; ++y) {
        // libjpeg's row type is not const although compression only reads the row. Rows in rgb are
        // packed without padding, so row y starts at y * width * 3.
        JSAMPROW row = const_cast<JSAMPLE*>(rgb.data()) + size_t(y) * width * 3;
        jpeg_write_scanlines(&compressor, &row, 1);
    }
    jpeg_finish_compress(&compressor);
    jpeg_destroy_compress(&compressor);
    std::vector<uint8_t> stream(buffer, buffer + size);
    std::free(buffer);
    return stream;
}

// Each source depth's pixels as 8-bit red, green, blue: 5-6-5 widened with zero low bits, indices
// through the colour table.
std::vector<uint8_t> PictureRgb(TestImage& image, int width, int bits)
{
    std::vector<uint8_t> rgb;
    // The colour table follows the 40-byte header. It is read only for 8-bit images.
    const uint8_t* table = image.bytes.data() + 40;
    for (int y = 0; y < image.height; ++y) {
        // pictureRow counts from the top of the picture for either storage order, which gives the
        // top-first rows LibraryEncode expects.
        const uint8_t* row = image.pictureRow(y);
        for (int x = 0; x < width; ++x) {
            uint8_t r, g, b;
            if (bits == 8) {
                // A table entry takes four bytes, starting with blue, green and red, so index 5
                // reads bytes 20, 21 and 22.
                b = table[4 * row[x]], g = table[4 * row[x] + 1], r = table[4 * row[x] + 2];
            } else if (bits == 16) {
                unsigned p = unsigned(row[2 * x] | row[2 * x + 1] << 8);
                // Each field is moved to the top of its byte and the low bits are masked off.
                // White, 0xFFFF, becomes 0xF8, 0xFC, 0xF8 and not 255 three times, so the encoder
                // must widen in the same way to match.
                r = uint8_t((p >> 8) & 0xF8), g = uint8_t((p >> 3) & 0xFC), b = uint8_t((p << 3) & 0xF8);
            } else {
                const uint8_t* q = row + size_t(x) * size_t(bits / 8);
                // For 32 bits the step is four bytes but three are read, leaving the fourth out of
                // the reference.
                b = q[0], g = q[1], r = q[2];
            }
            rgb.insert(rgb.end(), {r, g, b});
        }
    }
    return rgb;
}

TEST(EncodeDibToJpeg, EveryDepthGivesLibjpegsStreamOfTheSamePixels)
{
    std::mt19937 random(9);
    for (int bits : {8, 16, 24, 32}) {
        for (bool topDown : {false, true}) {
            // The generator moves on with every pixel, so each depth and row order gets a
            // different picture. The reference is therefore computed from the finished image and
            // not by repeating the colour function.
            TestImage image = MakeImage(48, 32, bits, topDown, [&](int x, int y, uint8_t* bgr) {
                bgr[0] = uint8_t(x * 5 + (random() & 15));
                bgr[1] = uint8_t(y * 7);
                bgr[2] = uint8_t(random());
            });
            // Noise in the fourth byte would show up in the stream if the encoder took it for
            // colour, because the reference ignores it.
            if (bits == 32)
                for (int y = 0; y < 32; ++y)
                    for (int x = 0; x < 48; ++x)
                        image.pictureRow(y)[4 * x + 3] = uint8_t(random());
            // Byte equality holds only while the encoder keeps libjpeg's default settings apart
            // from quality. Changing its sampling or its transform would break this test even if
            // the picture looked right.
            EXPECT_EQ(Encode(image, 83), LibraryEncode(PictureRgb(image, 48, bits), 48, 32, 83))
                << bits << " bits, top down " << topDown;
        }
    }
}

// Grey noise: no chroma to lose, and at quality 100 more than a byte a pixel.
TestImage GreyNoise(int size)
{
    // The seed is fixed, so calls with the same size give the same picture.
    std::mt19937 random(5);
    return MakeImage(size, size, 24, false, [&](int, int, uint8_t* bgr) {
        bgr[0] = bgr[1] = bgr[2] = uint8_t(random());
    });
}

// The encoder's first area holds one byte a pixel; this stream needs more.
TEST(EncodeDibToJpeg, StreamLargerThanOneBytePerPixelGrowsTheArea)
{
    TestImage noise = GreyNoise(64);
    std::vector<uint8_t> stream = Encode(noise, 100);
    // Makes sure the picture really exceeds 64 x 64 = 4096 bytes; otherwise the growth would go
    // untested.
    ASSERT_GT(stream.size(), 64u * 64u);
    EXPECT_EQ(stream[0], 0xFF);
    // The stream has to finish with the end-of-image marker, FF D9. Finding it at the very end
    // shows that the reported count and the data still agree after the area has grown.
    EXPECT_EQ(stream[stream.size() - 2], 0xFF);
    EXPECT_EQ(stream[stream.size() - 1], 0xD9);
    Decoded decoded = Decode(stream, 24, 0);
    ASSERT_NE(decoded.size, 0u) << decoded.error;
    // Quality 100 keeps noise within a few levels.
    const uint8_t* pixels = decoded.bytes.data() + 40;
    int worst = 0;
    // Both images are bottom-up, and a row of 64 x 3 = 192 bytes needs no padding, so one index
    // addresses the same sample in both.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64 * 3; ++x)
            worst = std::max(worst, std::abs(int(pixels[y * 192 + x]) - int(noise.pixels()[y * 192 + x])));
    EXPECT_LT(worst, 40);
}

// What the decoder should report for one requested depth. bits is the request and bitCount the
// header's value; they differ for 15, which is stored in 16-bit pixels. table counts the bytes
// between header and rows: 256 entries of 4 bytes, or three 4-byte masks.
struct DepthCase {
    int bits;
    int bitCount;
    DWORD compression;
    DWORD colours;
    size_t table;
};

TEST(DecodeJpegToDib, EveryDepthGivesItsHeaderSizeAndRowOrder)
{
    const DepthCase cases[] = {{8, 8, BI_RGB, 256, 1024}, {15, 16, BI_RGB, 0, 0},
                               {16, 16, BI_BITFIELDS, 3, 12}, {24, 24, BI_RGB, 0, 0},
                               {32, 32, BI_RGB, 0, 0}};
    TestImage source = RedOverBlueImage(36, 16, 24, false);
    std::vector<uint8_t> stream = Encode(source, 90);
    for (const DepthCase& c : cases) {
        for (uint32_t flags : {0u, DecodeTopDown, DecodeFast, DecodeNoDither}) {
            BITMAPINFOHEADER header;
            DWORD size = DecodeJpegToDib(stream.data(), DWORD(stream.size()), &header, nullptr, c.bits, flags, nullptr);
            // Rows are rounded up to a multiple of four bytes. For 24 bits, 108 + 3 = 111 rounds
            // down to 108, and the whole is 40 + 108 x 16 = 1768 bytes.
            size_t stride = (size_t(c.bitCount / 8) * 36 + 3) & ~size_t(3);
            ASSERT_EQ(size, 40 + c.table + stride * 16) << c.bits;
            EXPECT_EQ(header.biWidth, 36);
            // A negative height is how a bitmap header marks rows stored from the top down.
            EXPECT_EQ(header.biHeight, (flags & DecodeTopDown) ? -16 : 16);
            EXPECT_EQ(header.biBitCount, c.bitCount);
            EXPECT_EQ(header.biCompression, c.compression);
            EXPECT_EQ(header.biClrUsed, c.colours);
            EXPECT_EQ(header.biPlanes, 1);

            Decoded decoded = Decode(stream, c.bits, flags);
            ASSERT_EQ(decoded.size, size) << c.bits;
            // The first row in memory is the picture's top (red) only for top-down output.
            const uint8_t* table = decoded.bytes.data() + 40;
            const uint8_t* first = table + c.table;
            unsigned red, blue;
            switch (c.bits) {
            case 8:
                // For 8 bits the pixel is an index, so the colour is read through the table, with
                // red at offset 2 of the entry and blue at offset 0.
                red = table[4 * first[0] + 2];
                blue = table[4 * first[0]];
                break;
            case 15:
            case 16: {
                unsigned p = first[0] | first[1] << 8;
                // Red sits in bits 10 to 14 for 5-5-5 and in bits 11 to 15 for 5-6-5. Shifting
                // left by 3 brings it back to the 8-bit scale, so full red reads 248.
                red = c.bits == 15 ? (p >> 10 & 31) << 3 : (p >> 11) << 3;
                blue = (p & 31) << 3;
                break;
            }
            default:
                red = first[2];
                blue = first[0];
            }
            bool redFirst = flags & DecodeTopDown;
            // A threshold is used because compression and the reduced depths shift the colours
            // slightly. Testing both channels against opposite expectations catches swapped red
            // and blue as well as a wrong row order.
            EXPECT_EQ(red > 160, redFirst) << c.bits << " flags " << flags << " red " << red;
            EXPECT_EQ(blue > 160, !redFirst) << c.bits << " flags " << flags << " blue " << blue;
            if (c.bits == 16) {
                // The three masks stand in the order red, green, blue where a colour table would
                // otherwise be.
                uint32_t masks[3];
                std::memcpy(masks, table, 12);
                EXPECT_EQ(masks[0], 0xF800u);
                EXPECT_EQ(masks[1], 0x07E0u);
                EXPECT_EQ(masks[2], 0x001Fu);
            }
        }
    }
}

TEST(DecodeJpegToDib, ThirtyTwoBitsLeaveTheFourthByteAlone)
{
    TestImage source = RedOverBlueImage(8, 8, 24, false);
    std::vector<uint8_t> stream = Encode(source, 90);
    BITMAPINFOHEADER header;
    // The call takes no buffer size, so the caller has to provide enough: 8 x 8 x 4 = 256 bytes
    // here. The fill value reveals any write to offsets 3, 7, 11 and so on.
    std::vector<uint8_t> pixels(8 * 8 * 4, 0xAB);
    ASSERT_NE(DecodeJpegToDib(stream.data(), DWORD(stream.size()), &header, pixels.data(), 32, 0, nullptr), 0u);
    for (size_t i = 3; i < pixels.size(); i += 4)
        ASSERT_EQ(pixels[i], 0xAB) << i;
}

// A stream that ends early decodes only with invented rows: the picture is refused as damaged,
// wherever the cut falls in the entropy data, and the size query still answers.
TEST(DecodeJpegToDib, TruncatedStreamsAreReportedDamaged)
{
    TestImage source = GreyNoise(64);
    const std::vector<uint8_t> whole = Encode(source, 90);
    // The cuts lose half the stream, its last 100 bytes, and just the closing two-byte marker. The
    // last one shows that even a missing end marker counts as damage.
    for (size_t keep : {whole.size() / 2, whole.size() - 100, whole.size() - 2}) {
        std::vector<uint8_t> stream(whole.begin(), whole.begin() + long(keep));
        Decoded decoded = Decode(stream, 24, 0);
        EXPECT_EQ(decoded.size, 0u) << keep;
        EXPECT_STREQ(decoded.error, "Damaged image: the JPEG stream is cut short or corrupt") << keep;
        BITMAPINFOHEADER header;
        // With null pixels the answer comes from the stream's header, which all three cuts leave
        // in place: 40 + 12288 = 12328 bytes.
        EXPECT_EQ(DecodeJpegToDib(stream.data(), DWORD(stream.size()), &header, nullptr, 24, 0, nullptr),
                  40u + 64 * 64 * 3)
            << keep;
    }
    // The uncut stream must decode, so the refusals above are due to the cuts.
    EXPECT_EQ(Decode(whole, 24, 0).size, 40u + 64 * 64 * 3);
}

// The stream with its frame header's size replaced: a few hundred bytes that claim any size.
std::vector<uint8_t> ClaimingSize(std::vector<uint8_t> stream, int width, int height)
{
    // Looks for the baseline frame marker FF C0 after the two-byte start marker. Two length bytes
    // and one precision byte follow it, which puts the height at offset 5 and the width at 7, high
    // byte first: 8193 is stored as 0x20, 0x01. The stream is a by-value copy, so the caller's
    // stays intact, and it comes back unchanged if no such marker is found.
    for (size_t i = 2; i + 8 < stream.size(); ++i)
        if (stream[i] == 0xFF && stream[i + 1] == 0xC0) {
            stream[i + 5] = uint8_t(height >> 8);
            stream[i + 6] = uint8_t(height);
            stream[i + 7] = uint8_t(width >> 8);
            stream[i + 8] = uint8_t(width);
            break;
        }
    return stream;
}

TEST(DecodeJpegToDib, FrameHeadersPastThePictureLimitAreRefusedBeforeAllocating)
{
    struct Case {
        int width, height;
        bool accepted;
    };
    // The limit is on area, 8192 x 4096 = 33554432 pixels, and not on either side: the same area
    // stood upright is accepted, while one more column is refused. 37000 x 37000 at three bytes a
    // pixel is 4107000000, beyond a signed 32-bit integer.
    const Case cases[] = {
        {8000, 8000, false}, {37000, 37000, false}, {65500, 600, false},
        {8192, 4096, true},  {8193, 4096, false},   {4096, 8192, true},
    };
    TestImage source = RedOverBlueImage(16, 16, 24, false);
    const std::vector<uint8_t> small = Encode(source, 90);
    for (const Case& c : cases) {
        std::vector<uint8_t> stream = ClaimingSize(small, c.width, c.height);
        BITMAPINFOHEADER header;
        const char* error = nullptr;
        DWORD size = DecodeJpegToDib(stream.data(), DWORD(stream.size()), &header, nullptr, 24, 0, &error);
        if (c.accepted) {
            // Computed in 64 bits. For 8192 x 4096 this gives 100663336 bytes, though the stream
            // holds data for 16 x 16 pixels; the query never gets as far as the rows.
            EXPECT_EQ(size, 40 + ((uint64_t(c.width) * 3 + 3) & ~uint64_t(3)) * c.height) << c.width;
            continue;
        }
        EXPECT_EQ(size, 0u) << c.width << " x " << c.height;
        EXPECT_STREQ(error, "Image too large");
        // Cleared so that the text checked below has to come from the second entry point.
        error = nullptr;
        EXPECT_EQ(DecodeJpegToNewDib(stream.data(), DWORD(stream.size()), 24, 0, &error), nullptr);
        EXPECT_STREQ(error, "Image too large");
    }
}

// libjpeg itself decoding to red, green, blue rows, with or without the fast options: the
// reference for the glue's rows.
std::vector<uint8_t> LibraryDecode(const std::vector<uint8_t>& stream, bool fast)
{
    jpeg_decompress_struct decompressor;
    jpeg_error_mgr errors;
    decompressor.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&decompressor);
    jpeg_mem_src(&decompressor, stream.data(), stream.size());
    jpeg_read_header(&decompressor, TRUE);
    // jpeg_read_header fills in the default options and jpeg_start_decompress acts on them, so
    // changes have to be made between the two calls.
    if (fast) {
        decompressor.dct_method = JDCT_IFAST;
        decompressor.do_fancy_upsampling = FALSE;
    }
    jpeg_start_decompress(&decompressor);
    // The output dimensions are settled by jpeg_start_decompress and must not be read earlier.
    // Three bytes a pixel fits the colour streams passed in here.
    size_t stride = size_t(decompressor.output_width) * 3;
    std::vector<uint8_t> rgb(stride * decompressor.output_height);
    // jpeg_read_scanlines advances output_scanline, which both ends the loop and selects the next
    // row.
    while (decompressor.output_scanline < decompressor.output_height) {
        JSAMPROW row = rgb.data() + stride * decompressor.output_scanline;
        jpeg_read_scanlines(&decompressor, &row, 1);
    }
    jpeg_finish_decompress(&decompressor);
    jpeg_destroy_decompress(&decompressor);
    return rgb;
}

// Every pixel of every depth is the exact conversion of libjpeg's own pixel: 5-5-5 and 5-6-5
// keep the top bits, 24 and 32 bits store blue, green, red; DecodeFast is libjpeg's fast
// transform without fancy upsampling, which for chroma at half resolution gives other pixels.
TEST(DecodeJpegToDib, EveryDepthConvertsLibjpegsPixelsExactly)
{
    TestImage source = MakeImage(40, 24, 24, false, [](int x, int y, uint8_t* bgr) {
        bgr[0] = uint8_t(x * 6);
        bgr[1] = uint8_t(y * 10 + x);
        bgr[2] = uint8_t(255 - x * 5 - y);
    });
    const std::vector<uint8_t> stream = Encode(source, 85);
    const std::vector<uint8_t> exact = LibraryDecode(stream, false);
    const std::vector<uint8_t> fast = LibraryDecode(stream, true);
    // If both references were equal, the test could not tell whether DecodeFast has an effect.
    EXPECT_NE(exact, fast);
    for (uint32_t flags : {0u, DecodeFast, DecodeFast | DecodeNoDither}) {
        const std::vector<uint8_t>& reference = (flags & DecodeFast) ? fast : exact;
        for (int bits : {15, 16, 24, 32}) {
            // Top-down output puts row y at the same place as in the reference, which libjpeg
            // delivers from the top.
            Decoded decoded = Decode(stream, bits, flags | DecodeTopDown);
            ASSERT_NE(decoded.size, 0u) << bits;
            const uint8_t* rows = decoded.bytes.data() + 40 + (bits == 16 ? 12 : 0);
            const size_t stride = (size_t(bits == 15 ? 2 : bits / 8) * 40 + 3) & ~size_t(3);
            int mismatches = 0;
            for (int y = 0; y < 24; ++y)
                for (int x = 0; x < 40; ++x) {
                    const uint8_t* rgb = reference.data() + (size_t(y) * 40 + size_t(x)) * 3;
                    unsigned r = rgb[0], g = rgb[1], b = rgb[2];
                    const uint8_t* p = rows + size_t(y) * stride + size_t(x) * size_t(bits == 15 ? 2 : bits / 8);
                    bool same;
                    // Colours are cut and not rounded. Red 255, green 128, blue 8 becomes 31, 16,
                    // 1 in 5-5-5, which is 32257; in 5-6-5 green keeps six bits and the same pixel
                    // is 64513.
                    if (bits == 15)
                        same = unsigned(p[0] | p[1] << 8) == ((r >> 3) << 10 | (g >> 3) << 5 | (b >> 3));
                    else if (bits == 16)
                        same = unsigned(p[0] | p[1] << 8) == ((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
                    else
                        same = p[0] == b && p[1] == g && p[2] == r;
                    mismatches += same ? 0 : 1;
                }
            EXPECT_EQ(mismatches, 0) << bits << " bits, flags " << flags;
        }
    }
}

// A marker segment longer than the 4096-byte staging buffer is skipped across refills.
TEST(DecodeJpegToDib, LongMarkerSegmentsAreSkipped)
{
    TestImage source = RedOverBlueImage(16, 16, 24, false);
    std::vector<uint8_t> stream = Encode(source, 90);
    // The start marker has to stay first, so the extra segment goes in after these two bytes.
    std::vector<uint8_t> padded(stream.begin(), stream.begin() + 2);
    const size_t payload = 10000;
    // A segment's length counts its own two bytes but not the marker: 10002 is stored as 0x27,
    // 0x12. The payload is longer than two full staging buffers, so a single refill cannot get
    // past it.
    padded.insert(padded.end(), {0xFF, 0xE1, uint8_t((payload + 2) >> 8), uint8_t(payload + 2)});
    padded.insert(padded.end(), payload, 0x55);
    padded.insert(padded.end(), stream.begin() + 2, stream.end());
    Decoded plain = Decode(stream, 24, 0);
    Decoded skipped = Decode(padded, 24, 0);
    ASSERT_NE(skipped.size, 0u) << (skipped.error ? skipped.error : "");
    // The comparison covers header and pixels, so a skip that ended a byte off could not go
    // unnoticed.
    EXPECT_EQ(skipped.bytes, plain.bytes);
}

TEST(DecodeJpegToDib, EmptyOrHostileStreamsFailWithTheSystemsText)
{
    std::vector<uint8_t> empty;
    std::vector<uint8_t> markerOnly = {0xFF, 0xD8};
    std::vector<uint8_t> garbage(300);
    std::mt19937 random(3);
    for (auto& b : garbage)
        b = uint8_t(random());
    // A proper start marker takes the noise past the first check, so the failure has to arise in
    // the parsing that follows.
    garbage[0] = 0xFF;
    garbage[1] = 0xD8;
    TestImage source = RedOverBlueImage(16, 16, 24, false);
    std::vector<uint8_t> badHeader = Encode(source, 90);
    // Wreck the frame header's component count.
    for (size_t i = 2; i + 9 < badHeader.size(); ++i)
        if (badHeader[i] == 0xFF && badHeader[i + 1] == 0xC0) {
            // The component count comes right after the width, at offset 9 from the marker.
            badHeader[i + 9] = 0;
            break;
        }
    for (const auto* stream : {&empty, &markerOnly, &garbage, &badHeader}) {
        for (int bits : {8, 24}) {
            BITMAPINFOHEADER header;
            const char* error = nullptr;
            std::vector<uint8_t> pixels(16 * 16 * 4 + 64);
            // The caller's buffer and the new block in Decode below are separate ways in, and both
            // must return nothing and give the same text.
            EXPECT_EQ(DecodeJpegToDib(stream->data(), DWORD(stream->size()), &header, pixels.data(), bits, 0, &error), 0u);
            EXPECT_STREQ(error, "Decompression failure");
            Decoded decoded = Decode(*stream, bits, 0);
            EXPECT_EQ(decoded.size, 0u);
            EXPECT_STREQ(decoded.error, "Decompression failure");
        }
    }
    const char* error = nullptr;
    // Null data with length zero has to end in the ordinary error.
    EXPECT_EQ(DecodeJpegToNewDib(nullptr, 0, 24, 0, &error), nullptr);
    EXPECT_STREQ(error, "Decompression failure");
}

TEST(DecodeJpegToDib, GreyScaleStreamsAreReadAsOneComponent)
{
    std::vector<uint8_t> grey = LibraryStream(1, JCS_GRAYSCALE, 16, 16);
    for (int bits : {8, 15, 16, 24, 32}) {
        Decoded decoded = Decode(grey, bits, 0);
        ASSERT_NE(decoded.size, 0u) << bits << " " << (decoded.error ? decoded.error : "");
        const uint8_t* table = decoded.bytes.data() + 40;
        if (bits == 8) {
            // Bottom-up: the last row in memory is the light top half.
            const uint8_t* top = table + 1024 + 15 * 16;
            const uint8_t* entry = table + 4 * top[0];
            EXPECT_NEAR(entry[0], 200, 8);
            EXPECT_EQ(entry[0], entry[1]);
            EXPECT_EQ(entry[1], entry[2]);
        } else if (bits == 24 || bits == 32) {
            size_t bytes = size_t(bits / 8);
            // At 24 bits a row takes 48 bytes and needs no padding, so the last one starts at 15 x
            // 48 = 720. The 15 and 16-bit results are checked for success alone.
            const uint8_t* top = table + 15 * 16 * bytes;
            const uint8_t* bottom = table;
            EXPECT_NEAR(top[0], 200, 4);
            EXPECT_EQ(top[0], top[1]);
            EXPECT_EQ(top[1], top[2]);
            EXPECT_NEAR(bottom[2], 40, 4);
        }
    }
}

TEST(DecodeJpegToDib, FourComponentStreamsAreRefused)
{
    // libjpeg writes this stream itself, so it is well formed and the refusal is due to its colour
    // components.
    std::vector<uint8_t> cmyk = LibraryStream(4, JCS_CMYK, 16, 16);
    Decoded decoded = Decode(cmyk, 24, 0);
    EXPECT_EQ(decoded.size, 0u);
    EXPECT_STREQ(decoded.error, "Decompression failure");
}

}  // namespace
