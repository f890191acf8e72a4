/*
 * Checks the conversion between UYVY video lines and 16-bit RGB pixels in both directions. Reading
 * is tested with known colours, odd counts and a comparison of the portable and AVX2 kernels over
 * all byte combinations of luma and chroma. Writing is tested for its dither sequence, its two
 * chroma modes and the fractions carried along a line. The expected bytes pin the exact integer
 * arithmetic, so a change of rounding or of a coefficient can fail here.
 */
#include <gtest/gtest.h>

#include <vector>

#include "uyvy.h"

namespace {

// One four-byte group in stream order, u, y1, v, y2, with the two pixels it must give; both share
// the chroma.
struct PairCase {
    const char* name;
    uint8_t u, y1, v, y2;
    BMM_Color_64 first;
    BMM_Color_64 second;
};

TEST(UyvyToRgb64, ConvertsPairsWithStudioLevelsAndClamps)
{
    // In the saturated row v is 127 above neutral: green is 219 * 76310 - 53294 * 127 = 9943552,
    // which is level 151 or 0x97, while red passes 255 and is clamped. In the last row v is -128,
    // so green is 53294 * 128 >> 16 = 104 or 0x68, and red is negative and becomes 0.
    const PairCase cases[] = {
        {"black", 128, 16, 128, 16, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {"white", 128, 235, 128, 235, {0xFF00, 0xFF00, 0xFF00, 0}, {0xFF00, 0xFF00, 0xFF00, 0}},
        {"below black counts as black", 128, 3, 128, 15, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {"each pixel its own luma", 128, 16, 128, 235, {0, 0, 0, 0}, {0xFF00, 0xFF00, 0xFF00, 0}},
        {"saturated red clamps",
         128,
         235,
         255,
         235,
         {0xFF00, 0x9700, 0xFF00, 0},
         {0xFF00, 0x9700, 0xFF00, 0}},
        {"negative sums are black", 128, 16, 0, 16, {0, 0x6800, 0, 0}, {0, 0x6800, 0, 0}},
    };
    for (const PairCase& c : cases) {
        const uint8_t quad[4] = {c.u, c.y1, c.v, c.y2};
        // The output starts at 1 so that a channel left unwritten, alpha included, is noticed.
        BMM_Color_64 out[2] = {{1, 1, 1, 1}, {1, 1, 1, 1}};
        UyvyToRgb64(out, quad, 2);
        EXPECT_EQ(out[0], c.first) << c.name;
        EXPECT_EQ(out[1], c.second) << c.name;
    }
}

TEST(UyvyToRgb64, ConvertsWholePairsOnly)
{
    const BMM_Color_64 untouched{7, 7, 7, 7};
    std::vector<uint8_t> line(2 * 722, 128);
    std::vector<BMM_Color_64> pixels(722, untouched);

    UyvyToRgb64(pixels.data(), line.data(), 1);
    EXPECT_EQ(pixels[0], untouched);

    // 721 pixels hold 360 whole pairs, so pixel 719 is the last one written.
    UyvyToRgb64(pixels.data(), line.data(), 721);
    EXPECT_NE(pixels[719], untouched);
    EXPECT_EQ(pixels[720], untouched);
}

// One line per Cb: every Cr, and every luma in pairs (2k, 2k + 1).
std::vector<uint8_t> EveryPairWithCb(int u)
{
    // 256 Cr values times 128 luma pairs make 32768 groups, or 65536 pixels.
    std::vector<uint8_t> line;
    for (int v = 0; v < 256; ++v) {
        for (int y = 0; y < 256; y += 2) {
            line.insert(line.end(), {static_cast<uint8_t>(u), static_cast<uint8_t>(y),
                                     static_cast<uint8_t>(v), static_cast<uint8_t>(y + 1)});
        }
    }
    return line;
}

// Takes in each 16-bit channel as a whole instead of byte by byte, so its results match only this
// variant. The hash so far is passed in, which lets one value cover many lines in order.
uint64_t Fnv1a(uint64_t hash, const std::vector<BMM_Color_64>& pixels)
{
    for (const BMM_Color_64& p : pixels) {
        for (const uint16_t c : {p.r, p.g, p.b, p.a}) {
            hash = (hash ^ c) * 0x100000001B3ull;
        }
    }
    return hash;
}

TEST(UyvyToRgb64, EveryKernelGivesThePinnedBitsForEveryLumaAndChroma)
{
    const UyvyKernel kernels[] = {UyvyKernel::Portable, UyvyKernel::Avx2};
    uint64_t hashes[2] = {0xCBF29CE484222325ull, 0xCBF29CE484222325ull};
    for (int u = 0; u < 256; ++u) {
        const std::vector<uint8_t> line = EveryPairWithCb(u);
        const int count = static_cast<int>(line.size() / 2);
        std::vector<BMM_Color_64> out[2];
        for (int k = 0; k < 2; ++k) {
            out[k].assign(count, BMM_Color_64{1, 1, 1, 1});
            UyvyToRgb64(out[k].data(), line.data(), count, kernels[k]);
            hashes[k] = Fnv1a(hashes[k], out[k]);
        }
        // Comparing line by line names the first Cb at which the kernels part. The pinned hash
        // below also catches both changing together. Where AVX2 is missing, the converter runs the
        // portable loop for both.
        ASSERT_TRUE(out[0] == out[1]) << "Cb " << u;
    }
    EXPECT_EQ(hashes[0], 9670500584482946597ull);
    EXPECT_EQ(hashes[1], hashes[0]);
}

TEST(UyvyToRgb64, EveryKernelStopsAtTheLastWholePair)
{
    std::vector<uint8_t> line(2 * 40);
    for (size_t i = 0; i < line.size(); ++i) {
        // 89 is odd, so the 80 bytes of the line all differ and a misplaced read changes the
        // result.
        line[i] = static_cast<uint8_t>(i * 89 + 7);
    }
    const BMM_Color_64 untouched{7, 7, 7, 7};
    // Going through consecutive counts covers a vector kernel's possible leftovers. The buffers
    // hold 40 pixels, so the element checked after the last pair, at most number 36, exists.
    for (int count = 0; count <= 37; ++count) {
        std::vector<BMM_Color_64> portable(40, untouched), vector(40, untouched);
        UyvyToRgb64(portable.data(), line.data(), count, UyvyKernel::Portable);
        UyvyToRgb64(vector.data(), line.data(), count, UyvyKernel::Avx2);
        EXPECT_TRUE(portable == vector) << "count " << count;
        EXPECT_EQ(vector[count / 2 * 2], untouched) << "count " << count;
    }
}

TEST(DitherRandom, FollowsTheLinearCongruentialSequenceFrom1234)
{
    DitherRandom dither;
    // 1234 * 1103515245 + 12345 leaves 233191843 in 32 bits, and its upper half is 3558.
    EXPECT_EQ(dither.Next(), 3558);
    EXPECT_EQ(dither.Next(), 1960);
    EXPECT_EQ(dither.Next(), 1307);
}

std::vector<uint8_t> Convert(const std::vector<BMM_Color_64>& line, int filter, DitherRandom& d)
{
    std::vector<uint8_t> out(2 * line.size(), 0xAA);
    Rgb64ToUyvy(line.data(), out.data(), static_cast<int>(line.size()), filter, d);
    return out;
}

TEST(Rgb64ToUyvy, BlackGivesNeutralChromaAndBlackLumaWhateverTheDither)
{
    const std::vector<BMM_Color_64> black(64);
    DitherRandom dither;
    // Dither adds at most 255 to a 16-bit channel, so zero stays below the first level of 256.
    const std::vector<uint8_t> out = Convert(black, 0, dither);
    for (size_t i = 0; i < out.size(); i += 4) {
        EXPECT_EQ(out[i], 128);
        EXPECT_EQ(out[i + 1], 16);
        EXPECT_EQ(out[i + 2], 128);
        EXPECT_EQ(out[i + 3], 16);
    }
}

TEST(Rgb64ToUyvy, UnfilteredTakesUFromTheFirstPixelAndVFromTheSecond)
{
    const BMM_Color_64 blue{0, 0, 0xFF00, 0};
    const BMM_Color_64 red{0xFF00, 0, 0, 0};
    DitherRandom dither;
    // 0xFF00 plus at most 255 still gives level 255, so the dither cannot change these bytes. The
    // first is 111 + 128 = 239.
    const std::vector<uint8_t> out = Convert({blue, red}, 0, dither);
    EXPECT_EQ(out[0], ((28654 * 255) >> 16) + 128);
    EXPECT_EQ(out[1], ((6420 * 255) >> 16) + 16);
    EXPECT_EQ(out[2], ((28661 * 255) >> 16) + 128);
    EXPECT_EQ(out[3], ((16840 * 255) >> 16) + 16);

    const std::vector<uint8_t> swapped = Convert({red, blue}, 0, dither);
    // The shift rounds negative values down: -9668 * 255 / 65536 is -37.6, which becomes -38 and
    // gives 90.
    EXPECT_EQ(swapped[0], ((-9668 * 255) >> 16) + 128);
    EXPECT_EQ(swapped[2], ((-4662 * 255) >> 16) + 128);
}

TEST(Rgb64ToUyvy, FilteredCarriesLumaAndChromaFractions)
{
    DitherRandom dither;
    const std::vector<uint8_t> grey =
        Convert(std::vector<BMM_Color_64>(4, {0x8000, 0x8000, 0x8000, 0}), 1, dither);
    EXPECT_EQ(grey[0], 128);
    // Grey is level 128, so luma is 56284 * 128 = 7204352: whole part 109, remainder 60928. The
    // remainder goes to the second pixel and lifts it to 110, hence 125 and then 126.
    EXPECT_EQ(grey[1], 125);
    EXPECT_EQ(grey[2], 128);
    EXPECT_EQ(grey[3], 126);

    const std::vector<uint8_t> blue =
        Convert(std::vector<BMM_Color_64>(6, {0, 0, 0xFF00, 0}), 1, dither);
    EXPECT_EQ(blue[0], 211);  // no half term from a pair before the first
    EXPECT_EQ(blue[4], 240);
    EXPECT_EQ(blue[8], 240);
}

TEST(Rgb64ToUyvy, EachLineStartsAFreshFilterButTheDitherRunsOn)
{
    std::vector<BMM_Color_64> line(10);
    for (size_t i = 0; i < line.size(); ++i) {
        line[i] = {static_cast<uint16_t>(0x1111 * i), static_cast<uint16_t>(0xFFFF - 0x1234 * i),
                   static_cast<uint16_t>(0x0F0F * i), 0};
    }
    DitherRandom running;
    Convert(line, 1, running);
    const std::vector<uint8_t> second = Convert(line, 1, running);

    DitherRandom fresh;
    // A line uses one dither value per pixel, so skipping ten brings the new generator to where
    // the second line began.
    for (size_t i = 0; i < line.size(); ++i) {
        fresh.Next();
    }
    EXPECT_EQ(second, Convert(line, 1, fresh));

    DitherRandom restarted;
    EXPECT_NE(second, Convert(line, 1, restarted));
}

TEST(Rgb64ToUyvy, ConvertsWholePairsOnlyAndDrawsFromTheModuleGenerator)
{
    std::vector<uint8_t> out(4, 0xAA);
    const BMM_Color_64 white[3] = {{0xFFFF, 0xFFFF, 0xFFFF, 0}, {0xFFFF, 0xFFFF, 0xFFFF, 0}, {}};
    Rgb64ToUyvy(white, out.data(), 1, 0);
    EXPECT_EQ(out, std::vector<uint8_t>(4, 0xAA));
    // The buffer has room for one pair, and the third pixel must not be written. White at 0xFFFF
    // may reach 256 with dither and must be held at 255, which gives luma 219 + 16 = 235.
    Rgb64ToUyvy(white, out.data(), 3, 0);
    EXPECT_EQ(out[1], 235);
    EXPECT_EQ(out[3], 235);
}

}  // namespace
