/*
 * Runs hand-made BMP files through the decoder and checks the pixels, or the exact error text,
 * that come out; it also encodes an image and decodes it again, and reads files by path. The files
 * are built byte by byte in little-endian order, so a test can spoil one field and leave the rest
 * well-formed. Decoded pixels run from the top row down, whichever way the file stores its rows.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bmpfile.h"

namespace {

void Put16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(v & 0xFF);
    out.push_back((v >> 8) & 0xFF);
}

void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// A small BMP file: a 40-byte header, the given extra bytes (colour table or bit fields), then
// the rows as given.
std::vector<uint8_t> Bmp(int width, int height, int bits, uint32_t compression,
                         const std::vector<uint8_t>& extra, const std::vector<uint8_t>& rows,
                         uint32_t colours = 0)
{
    std::vector<uint8_t> out = {'B', 'M'};
    // 54 is the 14-byte file header plus the 40-byte image header. The pixel offset below also
    // counts the extra bytes, so that the decoder finds the rows behind them.
    Put32(out, static_cast<uint32_t>(54 + extra.size() + rows.size()));
    Put32(out, 0);
    Put32(out, static_cast<uint32_t>(54 + extra.size()));
    Put32(out, 40);
    Put32(out, static_cast<uint32_t>(width));
    // A negative height, which marks top-down rows, goes in as two's complement: -2 becomes FE FF
    // FF FF.
    Put32(out, static_cast<uint32_t>(height));
    Put16(out, 1);
    Put16(out, bits);
    Put32(out, compression);
    Put32(out, static_cast<uint32_t>(rows.size()));
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, colours);
    Put32(out, 0);
    out.insert(out.end(), extra.begin(), extra.end());
    out.insert(out.end(), rows.begin(), rows.end());
    return out;
}

const std::vector<uint8_t> TwoColours = {0, 0, 0, 0, 0xFF, 0x80, 0x10, 0};  // black, (10,80,FF)

TEST(DecodeBmp, ReadsEveryDepthAndRowOrder)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        int width, height;
        std::vector<BMM_Color_64> pixels;  // top row first
    };
    // Byte levels land in the high byte above a zero low byte, so 0xFF is expected as 0xFF00,
    // whereas the 5-bit fields of the last case stretch to the full range: 31 becomes 0xFFFF.
    const BMM_Color_64 k{0, 0, 0, 0xFFFF}, c{0x1000, 0x8000, 0xFF00, 0xFFFF};
    // Rows are given in stored order. In the 1-bit case the first row, 0x40 = 010, is the bottom
    // one (k, c, k) and 0xA0 = 101 is the top one (c, k, c); zero bytes pad each row to four.
    const Case cases[] = {
        {"1-bit bottom-up, leftmost pixel in the top bit", Bmp(3, 2, 1, 0, TwoColours,
             {0x40, 0, 0, 0, 0xA0, 0, 0, 0}, 2), 3, 2, {c, k, c, k, c, k}},
        {"4-bit", Bmp(3, 1, 4, 0, TwoColours, {0x10, 0x10, 0, 0}, 2), 3, 1, {c, k, c}},
        {"8-bit top-down", Bmp(2, -2, 8, 0, TwoColours, {1, 0, 0, 0, 0, 1, 0, 0}, 2), 2, 2,
         {c, k, k, c}},
        {"24-bit with row padding", Bmp(1, 2, 24, 0, {}, {0xFF, 0x80, 0x10, 0, 0, 0, 0, 0}), 1, 2,
         {k, c}},
        {"32-bit plain ignores the fourth byte", Bmp(1, 1, 32, 0, {}, {0xFF, 0x80, 0x10, 0x33}),
         1, 1, {c}},
        {"16-bit 5-5-5", Bmp(2, 1, 16, 0, {}, {0x00, 0x7C, 0x1F, 0x00}), 2, 1,
         {{0xFFFF, 0, 0, 0xFFFF}, {0, 0, 0xFFFF, 0xFFFF}}},
    };
    for (const Case& t : cases) {
        BmpImage image;
        std::string error;
        ASSERT_TRUE(DecodeBmp(t.file.data(), t.file.size(), image, error)) << t.name << ": " << error;
        EXPECT_EQ(image.width, t.width) << t.name;
        EXPECT_EQ(image.height, t.height < 0 ? -t.height : t.height) << t.name;
        ASSERT_EQ(image.pixels.size(), t.pixels.size()) << t.name;
        for (size_t i = 0; i < t.pixels.size(); ++i) {
            EXPECT_EQ(image.pixels[i], t.pixels[i]) << t.name << " pixel " << i;
        }
    }
}

TEST(DecodeBmp, ReadsBitFieldsWithAlpha)
{
    // Built by hand because Bmp writes a 40-byte header, and this one is 56 bytes long with the
    // four masks inside it.
    std::vector<uint8_t> file = {'B', 'M'};
    Put32(file, 14 + 56 + 4);
    Put32(file, 0);
    Put32(file, 14 + 56);
    Put32(file, 56);
    Put32(file, 1);
    Put32(file, 1);
    Put16(file, 1);
    Put16(file, 32);
    Put32(file, 3);
    for (int i = 0; i < 5; ++i) {
        Put32(file, 0);
    }
    Put32(file, 0x00FF0000);
    Put32(file, 0x0000FF00);
    Put32(file, 0x000000FF);
    Put32(file, 0xFF000000);
    // Alpha 0x80 out of 0xFF scales to 0x8080, and red 0xFF to 0xFFFF.
    Put32(file, 0x80FF0000);
    BmpImage image;
    std::string error;
    ASSERT_TRUE(DecodeBmp(file.data(), file.size(), image, error)) << error;
    EXPECT_TRUE(image.hasAlpha);
    EXPECT_EQ(image.pixels[0], (BMM_Color_64{0xFFFF, 0, 0, 0x8080}));
}

TEST(DecodeBmp, ReadsFullWidthAndGappedMasks)
{
    std::vector<uint8_t> masks;
    // A field with all its mask bits set must reach 0xFFFF, even for a 32-bit mask, where scaling
    // in 32-bit arithmetic would overflow, and for 0x0F0F, whose bits are not all adjacent. The
    // zero mask leaves blue at 0, and with no alpha mask the pixel is opaque.
    Put32(masks, 0xFFFFFFFF);
    Put32(masks, 0x0F0F);
    Put32(masks, 0);
    std::vector<uint8_t> rows;
    Put32(rows, 0xFFFFFFFF);
    const std::vector<uint8_t> file = Bmp(1, 1, 32, 3, masks, rows);
    BmpImage image;
    std::string error;
    ASSERT_TRUE(DecodeBmp(file.data(), file.size(), image, error)) << error;
    EXPECT_EQ(image.pixels[0], (BMM_Color_64{0xFFFF, 0xFFFF, 0, 0xFFFF}));
}

TEST(DecodeBmp, RefusesBadFilesWithAClearError)
{
    std::vector<uint8_t> badPlanes = Bmp(1, 1, 24, 0, {}, {0, 0, 0, 0});
    // Offset 26 holds the plane count. Offset 14 starts the header size, which becomes 0xFFFF
    // below, more than the file holds.
    badPlanes[26] = 2;
    std::vector<uint8_t> hugeHeader = Bmp(1, 1, 24, 0, {}, {0, 0, 0, 0});
    hugeHeader[14] = 0xFF;
    hugeHeader[15] = 0xFF;
    // Several cases sit just past a limit: 4 x 4 at 24 bits needs 4 rows of 12 bytes, 48, and gets
    // 47; colour index 2 is one past a two-entry table; height 0x80000000 has no positive
    // counterpart in an int. The 60000 x 60000 case carries no rows, so its size must be refused
    // before the missing pixel data is noticed.
    struct Case {
        std::vector<uint8_t> file;
        const char* error;
    } cases[] = {
        {{'B', 'M', 0}, "not a BMP file"},
        {{'P', 'K', 3, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "not a BMP file"},
        {hugeHeader, "BMP header is missing or truncated"},
        {badPlanes, "BMP plane count is not 1"},
        {Bmp(0, 1, 24, 0, {}, {}), "BMP image size is out of range"},
        {Bmp(70000, 1, 24, 0, {}, {}), "BMP image size is out of range"},
        {Bmp(1, static_cast<int>(0x80000000u), 24, 0, {}, {}), "BMP image size is out of range"},
        {Bmp(60000, 60000, 1, 0, TwoColours, {}, 2), "BMP image is too large"},
        {Bmp(1, 1, 2, 0, {}, {0, 0, 0, 0}), "BMP bit depth is not supported"},
        {Bmp(1, 1, 8, 1, TwoColours, {0, 0, 0, 0}, 2), "BMP compression is not supported"},
        {Bmp(1, 1, 16, 3, {0, 0}, {0, 0, 0, 0}), "BMP bit fields are truncated"},
        {Bmp(1, 1, 8, 0, {0, 0, 0}, {}, 2), "BMP colour table is truncated"},
        {Bmp(4, 4, 24, 0, {}, std::vector<uint8_t>(47)), "BMP pixel data is truncated"},
        {Bmp(1, 1, 8, 0, TwoColours, {2, 0, 0, 0}, 2),
         "BMP colour index is outside the colour table"},
    };
    for (const Case& c : cases) {
        BmpImage image;
        std::string error;
        EXPECT_FALSE(DecodeBmp(c.file.data(), c.file.size(), image, error)) << c.error;
        EXPECT_EQ(error, c.error);
    }
}

TEST(EncodeBmp, RoundTripsThroughTheDecoderWithPadding)
{
    BmpImage image;
    image.width = 3;
    image.height = 2;
    for (int i = 0; i < 6; ++i) {
        // Every level has a zero low byte, since one file byte per level cannot carry more, and
        // each pixel differs, so rows or columns that swap places show up.
        const uint16_t v = static_cast<uint16_t>(0x1100 * (i + 1));
        image.pixels.push_back({v, static_cast<uint16_t>(0xFF00 - v), 0x4200, 0xFFFF});
    }
    const std::vector<uint8_t> file = EncodeBmp(image);
    EXPECT_EQ(file.size(), 54u + 2 * 12);
    BmpImage back;
    std::string error;
    ASSERT_TRUE(DecodeBmp(file.data(), file.size(), back, error)) << error;
    ASSERT_EQ(back.pixels.size(), image.pixels.size());
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        EXPECT_EQ(back.pixels[i], image.pixels[i]) << i;
    }
}

TEST(BMMReadBmpFile, NamesTheFileInItsErrors)
{
    const std::string path = ::testing::TempDir() + "broken.bmp";
    FILE* file = std::fopen(path.c_str(), "wb");
    std::fputs("BMxx", file);
    std::fclose(file);
    std::string error;
    EXPECT_EQ(BMMReadBmpFile(path.c_str(), TheManager, BMM_TRUE_64, error), nullptr);
    EXPECT_EQ(error, path + ": not a BMP file");
    EXPECT_EQ(BMMReadBmpFile("/no/such/file.bmp", TheManager, BMM_TRUE_64, error), nullptr);
    EXPECT_EQ(error, "cannot open /no/such/file.bmp");
}

}  // namespace
