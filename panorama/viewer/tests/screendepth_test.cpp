/*
 * Checks how pictures are brought to the colour depth of the screen: the probe for that depth, the
 * conversion of a picture held in memory and the decoding of a whole BMP file image. Picture
 * supplies a small image with known colours, so that one pixel can be followed by hand through the
 * formats. A returned block belongs to the caller, who frees it with FreeBlock; a refusal gives a
 * null block and an error text.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <headless.h>
#include <windows.h>

#include "DibLayout.h"
#include "GlobalBlock.h"
#include "screendepth.h"

namespace {

class ScreenDepth : public ::testing::Test {
protected:
    // The screen format is shared by the whole process, so a format set by one test must not reach
    // the next.
    void TearDown() override { headless::ResetScreenFormat(); }
};

// A 24-bit picture of width 5 (rows padded to 16 bytes) whose pixel (x, y from the top) is
// blue 8x, green 16y, red 200.
struct Picture {
    BITMAPINFOHEADER header{40, 5, 3, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    // The one padding byte of each row keeps 0xEE, or 238, which no pixel holds, so a reader that
    // strays into the padding shows up.
    std::vector<uint8_t> rows = std::vector<uint8_t>(16 * 3, 0xEE);
    Picture(bool topDown = false) {
        // A negative height marks a DIB whose first row in memory is the top one.
        if (topDown) header.biHeight = -3;
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x) {
                // Pixel (3, 0) starts at 2 x 16 + 9 = 41 in the bottom-up picture and at 9 in the
                // top-down one.
                uint8_t* p = rows.data() + (topDown ? y : 2 - y) * 16 + 3 * x;
                p[0] = uint8_t(8 * x);
                p[1] = uint8_t(16 * y);
                p[2] = 200;
            }
    }
};

TEST_F(ScreenDepth, TheScreenIsProbedThroughACompatibleBitmap) {
    // Each pair is the screen's bits and the depth expected. A 32-bit screen counts as 24, while
    // 15 and 16 stay apart although both take two bytes a pixel.
    const int rows[][2] = {{32, 24}, {24, 24}, {16, 16}, {15, 15}, {8, 8}};
    for (const auto& row : rows) {
        headless::SetScreenFormat({row[0], 640, 480});
        EXPECT_EQ(ProbeScreenDepth(), row[1]) << row[0];
    }
}

TEST_F(ScreenDepth, PicturesComeBackBottomUpAtTheTargetDepth) {
    struct Row {
        int16_t target;
        WORD bits;
        DWORD compression;
        int stride;
    };
    // Five pixels take 15 bytes at 24 bits, padded to 16, and 10 bytes at 16 bits, padded to 12. A
    // target of 32 also comes back as 24 bits. Target 15 is stored in 16 bits without masks, which
    // for BI_RGB means 5-5-5.
    const Row rows[] = {{24, 24, BI_RGB, 16}, {32, 24, BI_RGB, 16}, {16, 16, BI_BITFIELDS, 12}, {15, 16, BI_RGB, 12}};
    for (bool topDown : {false, true}) {
        const Picture picture(topDown);
        for (const Row& row : rows) {
            SCOPED_TRACE(testing::Message() << row.target << (topDown ? " top-down" : ""));
            // A copy of the row's value, because the call takes the depth by reference and can
            // write to it.
            int16_t depth = row.target;
            const char* error = nullptr;
            HGLOBAL block = ConvertDibToScreenDepth(&picture.header, picture.rows.data(), depth, &error);
            ASSERT_NE(block, nullptr) << error;
            const auto* header = static_cast<const BITMAPINFOHEADER*>(LockBlock(block));
            EXPECT_EQ(header->biBitCount, row.bits);
            EXPECT_EQ(header->biCompression, row.compression);
            EXPECT_EQ(header->biHeight, 3);
            // With BI_BITFIELDS three masks of 4 bytes each lie between the header and the pixels,
            // so the pixels do not start at a fixed offset of 40.
            const auto* bytes = reinterpret_cast<const uint8_t*>(header) + 40 + ColourTableBytes(*header);
            if (row.compression == BI_BITFIELDS) {
                DWORD masks[3];
                std::memcpy(masks, reinterpret_cast<const uint8_t*>(header) + 40, 12);
                EXPECT_EQ(masks[0], 0xF800u);
                EXPECT_EQ(masks[1], 0x07E0u);
                EXPECT_EQ(masks[2], 0x001Fu);
            }
            // Pixel (3, 0 from the top) lies in the last row of a bottom-up block.
            const uint8_t* pixel = bytes + 2 * row.stride + 3 * (row.bits / 8);
            // The low byte comes first. Blue gives 24 >> 3 = 3 and red 200 >> 3 = 25, while green
            // is 0 in the top row. With red at bit 11 that is 3 + 25 x 2048 = 51203, and at bit 10
            // it is 3 + 25 x 1024 = 25603.
            unsigned value = pixel[0] | (pixel[1] << 8);
            if (row.bits == 24) {
                EXPECT_EQ(pixel[0], 24);
                EXPECT_EQ(pixel[1], 0);
                EXPECT_EQ(pixel[2], 200);
            } else if (row.target == 16) {
                EXPECT_EQ(value, (24u >> 3) | ((200u >> 3) << 11));
            } else {
                EXPECT_EQ(value, (24u >> 3) | ((200u >> 3) << 10));
            }
            FreeBlock(block);
        }
    }
}

TEST_F(ScreenDepth, ADepthOfZeroIsProbedAndKept) {
    headless::SetScreenFormat({16, 640, 480});
    const Picture picture;
    // Zero asks for the probe, and the depth found is written back, so the caller can pass it on
    // to later calls.
    int16_t depth = 0;
    const char* error = nullptr;
    HGLOBAL block = ConvertDibToScreenDepth(&picture.header, picture.rows.data(), depth, &error);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(depth, 16);
    FreeBlock(block);
}

TEST_F(ScreenDepth, RefusedPictures) {
    const Picture picture;
    struct Row {
        WORD bits;
        DWORD compression;
        const char* error;
    };
    const Row rows[] = {{12, BI_RGB, "Unsupported Color Depth"},
                        {24, 0x44495658, "MS Video for Windows not installed"}};
    for (const Row& row : rows) {
        // Depth and compression are the two changes from a picture that converts, so nothing else
        // can cause the refusal.
        BITMAPINFOHEADER header = picture.header;
        header.biBitCount = row.bits;
        header.biCompression = row.compression;
        int16_t depth = 24;
        const char* error = nullptr;
        EXPECT_EQ(ConvertDibToScreenDepth(&header, picture.rows.data(), depth, &error), nullptr);
        ASSERT_NE(error, nullptr);
        EXPECT_STREQ(error, row.error);
    }
}

TEST_F(ScreenDepth, BlocksInMemoryAreDecodedOrRefused) {
    const Picture picture;
    // A BMP file: file header, info header, rows.
    std::vector<uint8_t> file(14 + 40 + picture.rows.size());
    file[0] = 'B';
    file[1] = 'M';
    // The offset of the rows, 14 + 40, goes to byte 10 of the file header. The size field before
    // it stays 0, and the block is decoded all the same.
    const uint32_t offset = 54;
    std::memcpy(file.data() + 10, &offset, 4);
    std::memcpy(file.data() + 14, &picture.header, 40);
    std::memcpy(file.data() + 54, picture.rows.data(), picture.rows.size());
    int16_t depth = 32;
    const char* error = nullptr;
    HGLOBAL block = DecodeImageBlock(file.data(), file.size(), depth, &error);
    ASSERT_NE(block, nullptr) << error;
    const auto* header = static_cast<const BITMAPINFOHEADER*>(LockBlock(block));
    // Here a target of 32 gives 32 bits, unlike ConvertDibToScreenDepth, which gives 24. Rows of 5
    // x 4 = 20 bytes need no padding, so the pixel read below starts at 2 x 20 + 12 = 52.
    EXPECT_EQ(header->biBitCount, 32);
    const auto* rows = reinterpret_cast<const uint8_t*>(header) + 40;
    EXPECT_EQ(rows[2 * 20 + 4 * 3 + 0], 24);  // pixel (3, 0 from the top), blue
    EXPECT_EQ(rows[2 * 20 + 4 * 3 + 2], 200);
    FreeBlock(block);

    // core claims an info header of 12 bytes, cut lacks the last byte of its rows, and noise does
    // not begin with BM.
    std::vector<uint8_t> core = file;
    const uint32_t coreSize = 12;
    std::memcpy(core.data() + 14, &coreSize, 4);
    std::vector<uint8_t> cut(file.begin(), file.end() - 1);
    const std::vector<uint8_t> noise = {1, 2, 3, 4, 5, 6};
    const std::vector<uint8_t>* refusedBlocks[] = {&core, &cut, &noise};
    for (const std::vector<uint8_t>* refused : refusedBlocks) {
        // Reset in each round, so that the text of the round before cannot satisfy the checks.
        error = nullptr;
        EXPECT_EQ(DecodeImageBlock(refused->data(), refused->size(), depth, &error), nullptr);
        ASSERT_NE(error, nullptr);
        EXPECT_STREQ(error, "Unsupported file fomat");
    }
}

}  // namespace
