/*
 * Runs compressed pictures and movie frames through the codec manager and compares the output with
 * the uncompressed picture they were made from. Compressed turns a plain DIB into the test codec's
 * form, and the same bytes then go in as a bare block, as a container chunk or as AVI samples.
 * Failures are told apart by their message: one names the codec that failed, another shows that
 * the data was refused before any codec was asked.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <aviwriter.h>
#include <headless.h>

#include "GlobalBlock.h"
#include "glidera.h"
#include "movieplayer.h"
#include "panoramafiles.h"
#include "screendepth.h"

namespace {

// Packs four characters with the first in the lowest byte, as biCompression stores them: "XORB"
// becomes 0x42524F58. The casts through uint8_t keep a character above 127 from spreading its sign
// into the higher bytes.
constexpr DWORD Code(const char* text) {
    return DWORD(uint8_t(text[0])) | DWORD(uint8_t(text[1])) << 8 | DWORD(uint8_t(text[2])) << 16 |
           DWORD(uint8_t(text[3])) << 24;
}

// The test codec's form of PackedDib(width, height): the same header with the code, the rows
// XOR 0x5A.
Bytes Compressed(int width, int height, const char* code, int sizeImageChange = 0) {
    Bytes dib = PackedDib(width, height);
    auto* header = reinterpret_cast<BITMAPINFOHEADER*>(dib.data());
    header->biCompression = Code(code);
    // The size counts the rows without the 40-byte header: 16 by 8 at 24 bits gives 8 * 48 = 384.
    // The change lets a test declare a size that disagrees with the bytes present.
    header->biSizeImage = DWORD(int(dib.size() - 40) + sizeImageChange);
    // The header stays readable, since the codec is chosen from it. XOR with a constant undoes
    // itself, so the decoder recovers the rows with the same operation.
    for (size_t i = 40; i < dib.size(); ++i) dib[i] ^= 0x5A;
    return dib;
}

TEST(CodecDecoding, CompressedPicturesComeBackThroughTheCodecManager) {
    const Bytes plain = PackedDib(16, 8);
    const struct {
        const char* name;
        const char* code;
        int16_t target;
        const char* error;  // null: the picture comes back at the bits given
        int bits;
    } rows[] = {
        {"24 bits", "XORB", 24, nullptr, 24},
        {"32 bits", "XORB", 32, nullptr, 32},
        {"top-down", "TALL", 24, nullptr, 24},
        {"16 bits refused by the codec", "XORB", 16, "File decompression failed; Codec: XORB", 0},
        {"header larger than the block", "LIAR", 24, "File decompression failed; Codec: LIAR", 0},
        {"unknown code", "ABCD", 24, "File decompression failed; Codec: ABCD", 0},
        {"another unknown code", "EFGH", 24, "File decompression failed; Codec: EFGH", 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const Bytes dib = Compressed(16, 8, row.code);
        // Both entry points must agree: one takes the whole block with its length, the other the
        // header and the rows separately.
        for (bool converted : {false, true}) {
            int16_t target = row.target;
            const char* error = nullptr;
            HGLOBAL block = converted ? ConvertDibToScreenDepth(reinterpret_cast<const BITMAPINFOHEADER*>(dib.data()),
                                                                dib.data() + 40, target, &error)
                                      : DecodeImageBlock(dib.data(), dib.size(), target, &error);
            if (row.error) {
                EXPECT_EQ(block, nullptr);
                EXPECT_STREQ(error, row.error);
                continue;
            }
            ASSERT_NE(block, nullptr) << error;
            const auto* header = static_cast<const BITMAPINFOHEADER*>(LockBlock(block));
            EXPECT_EQ(header->biBitCount, row.bits);
            // The height must be positive for the top-down codec too, and the rows must lie in the
            // same order as in the plain picture.
            EXPECT_EQ(header->biHeight, 8);
            const auto* rows = reinterpret_cast<const uint8_t*>(header) + 40;
            // Rows are padded to four bytes: 16 pixels take 48 bytes at 24 bits and 64 at 32 bits.
            const size_t stride = (16 * size_t(row.bits / 8) + 3) & ~size_t(3);
            // The first and last rows would reveal a flipped picture or a wrong stride. Three
            // bytes are compared for each pixel, so the fourth byte of a 32-bit pixel is left
            // open.
            for (int y : {0, 7})
                for (int x : {0, 5, 15})
                    EXPECT_EQ(
                        std::memcmp(rows + y * stride + x * (row.bits / 8), plain.data() + 40 + y * 48 + 3 * x, 3), 0)
                        << x << "," << y;
            FreeBlock(block);
        }
    }
}

TEST(CodecDecoding, CompressedBytesOutsideTheDataAreRefusedBeforeTheCodecSeesThem) {
    // The rows are 384 bytes long; the first case declares 385 and the second 0.
    const struct {
        const char* name;
        Bytes dib;
    } rows[] = {
        {"size past the data", Compressed(16, 8, "XORB", 1)},
        {"no size", Compressed(16, 8, "XORB", -int(Compressed(16, 8, "XORB").size() - 40))},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        int16_t target = 24;
        const char* error = nullptr;
        EXPECT_EQ(DecodeImageBlock(row.dib.data(), row.dib.size(), target, &error), nullptr);
        // This message names no codec, unlike a failed decompression, which shows that the refusal
        // came earlier.
        EXPECT_STREQ(error, "Unsupported file fomat");
    }
}

TEST(CodecDecoding, AContainerWithACompressedPictureLoads) {
    // The screen format is shared by the whole test program, so it is set for this load and reset
    // at the end.
    headless::SetScreenFormat({24, 1024, 768});
    PanoramaFolder folder;
    const std::string path = folder.Write("compressed.pan", Container({{"BTMP", Compressed(64, 32, "XORB")}}));
    CGlidera engine;
    engine.LoadPanoramaFile(path.c_str(), nullptr, 0, 48, 0, 24);
    ASSERT_TRUE(engine.IsLoaded());
    EXPECT_EQ(engine.Panorama()->biWidth, 64);
    EXPECT_EQ(engine.Panorama()->biCompression, DWORD(BI_RGB));
    headless::ResetScreenFormat();
}

// A movie whose video the test codec compresses: frames come back plain at the depth asked for,
// and a frame the codec refuses gives none.
TEST(CodecDecoding, CompressedMovieFramesComeBackThroughTheCodecManager) {
    const Bytes plain = PackedDib(4, 2);
    const struct {
        const char* name;
        const char* code;
        int16_t bits;
        bool frames;
    } rows[] = {
        {"24 bits", "XORB", 24, true},
        {"32 bits", "XORB", 32, true},
        {"16 bits", "XORB", 16, true},
        {"top-down", "TALL", 24, true},
        {"header larger than the block", "LIAR", 24, false},
        {"unknown code", "ABCD", 24, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const Bytes dib = Compressed(4, 2, row.code);
        avitest::Stream video;
        // The stream's format is the bare header, and each of the three samples holds the
        // compressed rows alone.
        video.format.assign(dib.begin(), dib.begin() + 40);
        video.samples.assign(3, Bytes(dib.begin() + 40, dib.end()));
        PanoramaFolder folder;
        const std::string path = folder.Write("compressed.avi", avitest::file(4, 2, {video}));
        MoviePlayer player;
        ASSERT_TRUE(player.OpenMovie(path.c_str(), row.bits));
        // Frames count from 0, so this is the last of the three. Opening succeeds even for an
        // undecodable video; the failure shows only here, as a null frame.
        const BITMAPINFOHEADER* frame = player.Frame(2);
        ASSERT_EQ(frame != nullptr, row.frames);
        if (!frame) continue;
        EXPECT_EQ(frame->biCompression, DWORD(BI_RGB));
        EXPECT_EQ(frame->biBitCount, row.bits);
        EXPECT_EQ(frame->biHeight, 2);
        // Four pixels take 8 bytes at 16 bits, 12 at 24 bits and 16 at 32 bits, whereas the plain
        // picture's rows stay at 12.
        const size_t stride = (size_t(4) * (row.bits / 8) + 3) & ~size_t(3);
        const auto* rows = reinterpret_cast<const uint8_t*>(frame + 1);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x) {
                const uint8_t* expected = plain.data() + 40 + size_t(y) * 12 + 3 * size_t(x);
                const uint8_t* got = rows + size_t(y) * stride + size_t(x) * (row.bits / 8);
                if (row.bits == 16) {
                    const unsigned pixel = got[0] | got[1] << 8;
                    // Blue occupies the lowest five bits in both the 5-5-5 and the 5-6-5 layout,
                    // so this check holds whichever one the frame uses. Dropping the low three
                    // bits turns 8-bit blue into that range.
                    EXPECT_EQ(pixel & 0x1F, unsigned(expected[0] >> 3)) << x << "," << y;
                } else {
                    EXPECT_EQ(Bytes(got, got + 3), Bytes(expected, expected + 3)) << x << "," << y;
                }
            }
    }
}

}  // namespace
