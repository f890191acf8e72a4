#include <gtest/gtest.h>

#include <vector>

#include "warp/PixelConversion.h"

namespace warp {
namespace {

DWORD Bgr(int b, int g, int r) { return static_cast<DWORD>(b | (g << 8) | (r << 16) | (0x5A << 24)); }

TEST(PixelConversion, ChannelsKeepTheirTopBits) {
    struct Case {
        DWORD in;
        WORD out555, out565;
    } cases[] = {
        {Bgr(255, 255, 255), 0x7FFF, 0xFFFF},
        {Bgr(8, 4, 8), 0x401, 0x821},
        {Bgr(7, 3, 7), 0, 0},
        {Bgr(0, 7, 0), 0, 0x20},  // green 7 is below the 5-bit step, not below the 6-bit one
        {Bgr(0x10, 0x20, 0x40), (0x40 >> 3) << 10 | (0x20 >> 3) << 5 | 0x10 >> 3, (0x40 >> 3) << 11 | (0x20 >> 2) << 5 | 0x10 >> 3},
    };
    for (const Case& c : cases) {
        const DWORD in[2] = {c.in, Bgr(0, 0, 0)};
        WORD out[2] = {1, 1};
        const DWORD* src = in;
        WORD* dst = out;
        ConvertImage32To15(&dst, &src, 2, 1);
        EXPECT_EQ(out[0], c.out555) << std::hex << c.in;
        ConvertImage32To16(&dst, &src, 2, 1);
        EXPECT_EQ(out[0], c.out565) << std::hex << c.in;
    }
}

TEST(PixelConversion, ConvertsAWholeColourTableAndOddWidths) {
    std::vector<DWORD> table(256);
    for (int i = 0; i < 256; ++i) table[i] = Bgr(i, 255 - i, i / 2);
    std::vector<WORD> view(256);
    const DWORD* src = table.data();
    WORD* dst = view.data();
    ConvertImage32To16(&dst, &src, 256, 1);
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(view[i], ((i / 2) >> 3) << 11 | ((255 - i) >> 2) << 5 | i >> 3) << i;
    }
    // An odd width converts its last pixel alone; the exact-size rows let the sanitizers check
    // that nothing past them is touched.
    std::vector<DWORD> three = {Bgr(255, 0, 0), Bgr(0, 255, 0), Bgr(0, 0, 255)};
    std::vector<WORD> out(3);
    src = three.data();
    dst = out.data();
    ConvertImage32To15(&dst, &src, 3, 1);
    EXPECT_EQ(out, (std::vector<WORD>{0x1F, 0x3E0, 0x7C00}));
}

}  // namespace
}  // namespace warp
