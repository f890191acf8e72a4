/*
 * Checks how a bitmap turns into a packed Windows DIB and back, against bytes and 16-bit pixels
 * worked out by hand. The fixture builds small bitmaps on its own manager, and the tests call
 * ToDib and FromDib on them. ToDib stores blue, green, red and the last picture line first, so the
 * expected bytes run the other way from the pixels put in. The DIBs are freed with LocalFree and
 * the bitmaps with DeleteThis, before the manager is destroyed.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "bitmap.h"
#include "bitmapmanager.h"
#include "test_storage.h"

namespace {

class Dib : public ::testing::Test {
protected:
    Bitmap* Make(int width, int height)
    {
        auto* storage = new TestStorage;
        BitmapInfo info;
        info.SetWidth(width);
        info.SetHeight(height);
        storage->AllocateStorage(&info, &manager, 2);
        return manager.Create(storage);
    }

    // 3 x 2: the top line red, green, blue; the bottom line grey levels with alpha.
    Bitmap* Pattern()
    {
        Bitmap* bitmap = Make(3, 2);
        const BMM_Color_64 top[3] = {
            {0xFF00, 0, 0, 0xFFFF}, {0, 0xFF80, 0, 0x8000}, {0, 0, 0x12FF, 0}};
        const BMM_Color_64 bottom[3] = {{0x4000, 0x4000, 0x4000, 0x1000},
                                        {0x8000, 0x8000, 0x8000, 0},
                                        {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}};
        bitmap->PutPixels(0, 0, 3, top);
        bitmap->PutPixels(0, 1, 3, bottom);
        return bitmap;
    }

    BitmapManager manager;
};

const BYTE* PixelsOf(const BITMAPINFO* dib)
{
    return reinterpret_cast<const BYTE*>(dib) + sizeof(BITMAPINFOHEADER);
}

TEST_F(Dib, MakesBottomUpRowsWithTheirPadding)
{
    Bitmap* bitmap = Pattern();
    BITMAPINFO* dib = bitmap->ToDib(24);
    ASSERT_NE(dib, nullptr);
    EXPECT_EQ(dib->bmiHeader.biSize, 40u);
    EXPECT_EQ(dib->bmiHeader.biWidth, 3);
    EXPECT_EQ(dib->bmiHeader.biHeight, 2);
    EXPECT_EQ(dib->bmiHeader.biBitCount, 24);
    EXPECT_EQ(dib->bmiHeader.biCompression, static_cast<DWORD>(BI_RGB));
    EXPECT_EQ(dib->bmiHeader.biSizeImage, 24u);
    const BYTE* p = PixelsOf(dib);
    // Three pixels of 3 bytes make 9, padded to 12 a row, hence the biSizeImage of 24. Without the
    // rounding argument a level keeps just its high byte: blue 0x12FF gives 0x12.
    const std::vector<BYTE> bottomRow(p, p + 12), topRow(p + 12, p + 24);
    EXPECT_EQ(bottomRow,
              (std::vector<BYTE>{0x40, 0x40, 0x40, 0x80, 0x80, 0x80, 0xFF, 0xFF, 0xFF, 0, 0, 0}));
    EXPECT_EQ(topRow, (std::vector<BYTE>{0, 0, 0xFF, 0, 0xFF, 0, 0x12, 0, 0, 0, 0, 0}));
    LocalFree(dib);
    bitmap->DeleteThis();
}

TEST_F(Dib, CarriesAlphaInThirtyTwoBitsAndAppliesRoundingAndTheGammaTable)
{
    Bitmap* bitmap = Pattern();
    BYTE table[256];
    // An inverting table tells mapped bytes from unmapped ones: alpha 0x80 would come out as 0x7F
    // if it were mapped.
    for (int i = 0; i < 256; ++i) {
        table[i] = static_cast<BYTE>(255 - i);
    }
    BITMAPINFO* dib = bitmap->ToDib(32, table, 1);
    ASSERT_NE(dib, nullptr);
    // Three 4-byte pixels need no padding, so the top line starts 12 bytes in, after the bottom
    // one.
    const BYTE* top = PixelsOf(dib) + 12;
    EXPECT_EQ(top[0], 255);             // blue 0 inverted
    EXPECT_EQ(top[2], 0);               // red 0xFF00 inverted
    EXPECT_EQ(top[4 + 1], 255 - 0xFF);  // green 0xFF80 rounds up to 255
    EXPECT_EQ(top[4 + 3], 0x80);        // alpha is not mapped
    EXPECT_EQ(top[8 + 0], 255 - 0x13);  // blue 0x12FF rounds up
    LocalFree(dib);
    EXPECT_EQ(bitmap->ToDib(16), nullptr);
    bitmap->DeleteThis();
}

TEST_F(Dib, ReadsBackWhatItMade)
{
    Bitmap* bitmap = Pattern();
    BITMAPINFO* dib = bitmap->ToDib(32);
    Bitmap* copy = Make(3, 2);
    ASSERT_TRUE(copy->FromDib(&dib->bmiHeader));
    BMM_Color_64 p[3];
    copy->GetPixels(0, 0, 3, p);
    // An 8-bit level fills 16 bits by repeating its byte: 0xFF80 was cut to 0xFF and returns as
    // 0xFFFF, 0x4000 returns as 0x4040. Alpha comes back opaque although 0x8000 and 0x1000 were
    // put in.
    EXPECT_EQ(p[1], (BMM_Color_64{0, 0xFFFF, 0, 0xFFFF}));
    copy->GetPixels(0, 1, 3, p);
    EXPECT_EQ(p[0], (BMM_Color_64{0x4040, 0x4040, 0x4040, 0xFFFF}));
    LocalFree(dib);
    copy->DeleteThis();
    bitmap->DeleteThis();
}

TEST_F(Dib, ReadsTopDownPixelsGivenApartAndPalettedRows)
{
    // A top-down 32-bit image whose pixels lie 44 bytes after the header's start.
    std::vector<BYTE> block(44 + 2 * 1 * 4, 0);
    auto* header = reinterpret_cast<BITMAPINFOHEADER*>(block.data());
    header->biSize = 40;
    header->biWidth = 1;
    header->biHeight = -2;
    header->biPlanes = 1;
    header->biBitCount = 32;
    const BYTE pixels[8] = {0x10, 0x20, 0x30, 0, 0x40, 0x50, 0x60, 0};
    std::memcpy(block.data() + 44, pixels, sizeof pixels);
    Bitmap* bitmap = Make(1, 2);
    // The pointer is needed because the pixels do not follow the header directly. With a negative
    // height the first stored row is the top line.
    ASSERT_TRUE(bitmap->FromDib(header, block.data() + 44));
    BMM_Color_64 p;
    bitmap->GetPixels(0, 0, 1, &p);
    EXPECT_EQ(p, (BMM_Color_64{0x3030, 0x2020, 0x1010, 0xFFFF}));

    std::vector<BYTE> paletted(40 + 2 * 4 + 2 * 4, 0);
    auto* h8 = reinterpret_cast<BITMAPINFOHEADER*>(paletted.data());
    *h8 = *header;
    h8->biBitCount = 8;
    h8->biHeight = 2;
    // Two 4-byte entries put the pixels at 40 + 8 = 48, where FromDib has to find them without a
    // pointer. Index 1 picks blue 0xFF, green 0x80, red 0.
    h8->biClrUsed = 2;
    const BYTE colours[8] = {0, 0, 0, 0, 0xFF, 0x80, 0x00, 0};
    std::memcpy(paletted.data() + 40, colours, sizeof colours);
    paletted[48] = 1;  // the bottom row
    ASSERT_TRUE(bitmap->FromDib(h8));
    bitmap->GetPixels(0, 1, 1, &p);
    EXPECT_EQ(p, (BMM_Color_64{0, 0x8080, 0xFFFF, 0xFFFF}));
    bitmap->GetPixels(0, 0, 1, &p);
    EXPECT_EQ(p, (BMM_Color_64{0, 0, 0, 0xFFFF}));

    header->biWidth = 2;
    EXPECT_FALSE(bitmap->FromDib(header, block.data() + 44));
    // The width is put back so that the compression alone causes the next refusal.
    header->biWidth = 1;
    header->biCompression = BI_BITFIELDS;
    EXPECT_FALSE(bitmap->FromDib(header, block.data() + 44));
    EXPECT_FALSE(bitmap->FromDib(nullptr));
    bitmap->DeleteThis();
}

}  // namespace
