#include <gtest/gtest.h>

#include <random>

#include "KernelHarness.h"
#include "warp/ProcessorFeatures.h"

namespace warp::test {
namespace {

constexpr int Formats[] = {8, 15, 16, 24, 32};
constexpr KernelKind Qualities[] = {KernelKind::Nearest, KernelKind::Average, KernelKind::Bilinear};

int QualityOf(KernelKind k) {
    return k == KernelKind::Average ? 1 : k == KernelKind::Bilinear ? 2 : 0;
}

// A trapezoid-shaped quad somewhere over the source, often reaching past its edges: across the seam
// (columns at and beyond the width), above and below the rows, and slightly negative.
QuadCorners RandomCorners(std::mt19937& random, double width, double height) {
    std::uniform_real_distribution<double> u(-3.0, width + 3.0), v(-20.0, height + 20.0), d(-9.0, 9.0);
    const double s = u(random), t = v(random);
    return {s,
            t,
            s + 8 + d(random),
            t + d(random) * 0.3,
            s + d(random) * 0.5,
            t + 6 + d(random),
            s + 9 + d(random),
            t + 7 + d(random)};
}

struct KernelCase {
    const char* name;
    Band band;
    int32_t storedWidth;
    int32_t storedHeight;  // negative: top-down
};

// Full panoramas (columns wrap at the seam) and partial bands (columns clamp to the band).
const KernelCase Cases[] = {
    {"full bottom-up", {40, 20, 0, 0}, 40, 20},
    {"full top-down", {40, 20, 0, 0}, 40, -20},
    {"band", {90, 60, 30, 20}, 25, 15},
    {"top-down band", {90, 60, 30, 20}, 25, -15},
};

TEST(QuadKernel, EveryKernelMatchesTheNaiveSteppingOnRandomTrapezoids) {
    std::mt19937 random(12345);
    for (const KernelCase& c : Cases) {
        for (int format : Formats) {
            for (KernelKind kind : Qualities) {
                DibBuffer source(format, c.storedWidth, c.storedHeight);
                const PlainImage plain = RandomSource(source, c.band, random);
                for (int trial = 0; trial < 12; ++trial) {
                    const int32_t w = 1 + static_cast<int32_t>(random() % 11),
                                  h = 1 + static_cast<int32_t>(random() % 9);
                    DibBuffer destination(format, 16, 12);
                    const QuadCorners q = RandomCorners(random, c.band.fullWidth, c.band.fullHeight);
                    RunKernel(format, kind, destination, 2, 1, w, h, source, c.band, q);
                    ASSERT_EQ(ReadQuad(destination, 2, 1, w, h), NaiveQuad(format, QualityOf(kind), plain, w, h, q))
                        << c.name << " format " << format << " quality " << QualityOf(kind) << " trial " << trial;
                }
            }
        }
    }
}

TEST(QuadKernel, UniformSourceIsUnchangedAtEveryLevel) {
    const uint32_t colours[] = {0x6D, 0x5A5A, 0xA5A5, 0x123456, 0x89ABCDEF};
    for (int i = 0; i < 5; ++i) {
        const int format = Formats[i];
        DibBuffer source(format, 20, 10);
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 20; ++c) source.Set(c, r, colours[i]);
        for (KernelKind kind : Qualities) {
            DibBuffer destination(format, 8, 8);
            RunKernel(format, kind, destination, 0, 0, 8, 8, source, {20, 10, 0, 0},
                      {3.3, 2.7, 19.9, 1.1, 0.2, 9.9, 12.5, 8.0});
            for (uint32_t v : ReadQuad(destination, 0, 0, 8, 8)) {
                ASSERT_EQ(v, colours[i]) << "format " << format << " quality " << QualityOf(kind);
            }
        }
    }
}

TEST(QuadKernel, WorkedExamples) {
    // Averaging 0xFF and 0x00 halves each field of the 3-3-2 cube with truncation.
    DibBuffer source(8, 4, 2);
    source.Set(0, 0, 0xFF);
    DibBuffer destination(8, 1, 1);
    RunKernel(8, KernelKind::Average, destination, 0, 0, 1, 1, source, {4, 2, 0, 0}, {0.5, 0, 0.5, 0, 0.5, 0, 0.5, 0});
    EXPECT_EQ(destination.Get(0, 0), 0x6Du);
    // A fraction just below one half leaves the neighbour out.
    RunKernel(8, KernelKind::Average, destination, 0, 0, 1, 1, source, {4, 2, 0, 0},
              {0x7FFF / 65536.0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(destination.Get(0, 0), 0xFFu);
    // Bilinear at fractions 0 returns the pixel itself.
    DibBuffer wide(32, 4, 2);
    wide.Set(1, 1, 0x80FF4020);
    wide.Set(2, 1, 0xFFFFFFFF);
    DibBuffer out(32, 1, 1);
    RunKernel(32, KernelKind::Bilinear, out, 0, 0, 1, 1, wide, {4, 2, 0, 0}, {1, 1, 1, 1, 1, 1, 1, 1});
    EXPECT_EQ(out.Get(0, 0), 0x80FF4020u);
    // The fourth byte of a 32-bit pixel is averaged like the others.
    RunKernel(32, KernelKind::Average, out, 0, 0, 1, 1, wide, {4, 2, 0, 0}, {1.5, 1, 1.5, 1, 1.5, 1, 1.5, 1});
    EXPECT_EQ(out.Get(0, 0), 0xBFFF9F8Fu);
}

TEST(QuadKernel, ReadsStayInsideTheSourceAtTheSeamAndBeyondEveryEdge) {
    // The sanitizers watch these exact-size bitmaps; the results must follow the wrap and clamp rule.
    std::mt19937 random(99);
    for (int format : Formats) {
        DibBuffer source(format, 7, 3);
        const PlainImage plain = RandomSource(source, {7, 3, 0, 0}, random);
        const QuadCorners wild[] = {
            {7, 0, 8, 0, 7, 3, 8, 3},                    // exactly behind: column W
            {6.99, 2.9, 7.0, 2.9, 6.99, 4.1, 7.0, 4.1},  // last column and past the last row
            {-1e9, -1e9, 1e9, -1e9, -1e9, 1e9, 1e9, 1e9},
            {NAN, 0, 1, INFINITY, -INFINITY, 2, 3, NAN},
            {40000, 1, 70000, 1, 40000, 2, 70000, 2},  // beyond 16.16 range
        };
        for (const QuadCorners& q : wild) {
            for (KernelKind kind : Qualities) {
                DibBuffer destination(format, 5, 4);
                RunKernel(format, kind, destination, 0, 0, 5, 4, source, {7, 3, 0, 0}, q);
                EXPECT_EQ(ReadQuad(destination, 0, 0, 5, 4), NaiveQuad(format, QualityOf(kind), plain, 5, 4, q));
            }
        }
    }
}

TEST(QuadKernel, CoordinatesBeyond32768AddressTheRightColumns) {
    // A virtual panorama enlarged for a small pan range: the band starts at column 100000.
    std::mt19937 random(5);
    DibBuffer source(32, 64, 8);
    const Band band{200000, 8, 100000, 0};
    const PlainImage plain = RandomSource(source, band, random);
    DibBuffer destination(32, 32, 4);
    const QuadCorners q{100010.25, 1.5, 100042.75, 1.5, 100010.25, 5.5, 100042.75, 5.5};
    RunKernel(32, KernelKind::Nearest, destination, 0, 0, 32, 4, source, band, q);
    EXPECT_EQ(destination.Get(0, 0), plain.pixels[1 * 64 + 10]);
    EXPECT_EQ(ReadQuad(destination, 0, 0, 32, 4), NaiveQuad(32, 0, plain, 32, 4, q));
}

TEST(QuadKernel, QuadOutsideTheDestinationIsNotDrawn) {
    DibBuffer source(32, 4, 4);
    DibBuffer destination(32, 4, 4);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) source.Set(c, r, 0x11111111);
    RunKernel(32, KernelKind::Bilinear, destination, 2, 2, 3, 2, source, {4, 4, 0, 0}, {0, 0, 1, 0, 0, 1, 1, 1});
    RunKernel(32, KernelKind::Nearest, destination, -1, 0, 2, 2, source, {4, 4, 0, 0}, {0, 0, 1, 0, 0, 1, 1, 1});
    for (uint32_t v : ReadQuad(destination, 0, 0, 4, 4)) EXPECT_EQ(v, 0u);
}

TEST(QuadKernel, MmxKernelIsTheNarrowKernelForSmallQuads) {
    std::mt19937 random(3);
    for (int format : {15, 16}) {
        DibBuffer source(format, 80, 40);
        const PlainImage plain = RandomSource(source, {80, 40, 0, 0}, random);
        for (auto [w, h] : {std::pair{28, 8}, {34, 8}, {32, 3}}) {
            DibBuffer destination(format, 40, 10);
            const QuadCorners q{3.2, 4.1, 3.2 + w * 1.3, 5.0, 4.0, 4.1 + h * 1.2, 5.0 + w * 1.1, 6.0 + h};
            RunKernel(format, KernelKind::Mmx, destination, 0, 0, w, h, source, {80, 40, 0, 0}, q);
            EXPECT_EQ(ReadQuad(destination, 0, 0, w, h), NaiveQuad(format, 0, plain, w, h, q)) << w << "x" << h;
        }
    }
}

TEST(QuadKernel, MmxKernelSamplesTheFourPixelStepping) {
    std::mt19937 random(4);
    for (int format : {15, 16}) {
        DibBuffer source(format, 120, 80);
        const Band band{120, 80, 0, 0};
        const PlainImage plain = RandomSource(source, band, random);
        for (int trial = 0; trial < 20; ++trial) {
            std::uniform_real_distribution<double> u(-4.0, 124.0), v(-20.0, 100.0), d(-6.0, 6.0);
            const double s = u(random), t = v(random);
            const QuadCorners q{s,
                                t,
                                s + 32 + d(random),
                                t + d(random),
                                s + d(random),
                                t + 32 + d(random),
                                s + 30 + d(random),
                                t + 34 + d(random)};
            DibBuffer intrinsic(format, 32, 32), portable(format, 32, 32);
            RunKernel(format, KernelKind::Mmx, intrinsic, 0, 0, 32, 32, source, band, q);
            RunKernel(format, KernelKind::MmxPortable, portable, 0, 0, 32, 32, source, band, q);
            const std::vector<uint32_t> got = ReadQuad(intrinsic, 0, 0, 32, 32);
            ASSERT_EQ(got, ReadQuad(portable, 0, 0, 32, 32)) << "trial " << trial;
            ASSERT_EQ(got, NaiveMmxQuad(plain, 32, 32, q)) << "trial " << trial;
        }
    }
}

// Where a quad lies over its source, in source pixels: its left column and top row, and how far
// its corners wander from a plain w x h rectangle.
struct Placement {
    const char* name;
    double left, top;
    double wander;
    bool whole;  // corners on whole pixels: every fraction 0, each pixel's own weight 65536
};

struct IntrinsicCase {
    const char* name;
    Band band;
    int32_t storedWidth, storedHeight;  // negative height: top-down
    Placement placements[4];
};

// Quads inside the stored rows that the row table shows take the widest filler; those reading the
// rows repeated beyond them take the narrower one; those crossing the seam of a full circle are
// drawn pixel by pixel. Bands may reach past the table, and columns past 16 bits.
const IntrinsicCase IntrinsicCases[] = {
    {"full bottom-up",
     {150, 90, 0, 0},
     150,
     90,
     {{"inside", 5, 5, 4, false},
      {"whole pixels", 3, 2, 0, true},
      {"guard rows", 20, -12, 3, false},
      {"seam", 118, 40, 3, false}}},
    {"full top-down",
     {150, 90, 0, 0},
     150,
     -90,
     {{"inside", 5, 5, 4, false},
      {"whole pixels", 100, 60, 0, true},
      {"bottom guard rows", 20, 75, 3, false},
      {"up to the seam", 106, 10, 1, false}}},
    {"band",
     {400, 200, 60, 50},
     120,
     70,
     {{"inside", 70, 60, 4, false},
      {"whole pixels", 61, 51, 0, true},
      {"rows past the band", 80, 35, 3, false},
      {"rows past the band's foot", 90, 105, 3, false}}},
    {"band reaching past the table",
     {150, 40, 0, -30},
     150,
     80,
     {{"above the picture", 5, -14, 2, false},
      {"whole pixels", 3, -15, 0, true},
      {"inside", 20, 5, 4, false},
      {"below the picture", 10, 30, 2, false}}},
    {"wider than 65536",
     {66000, 30, 0, 0},
     66000,
     30,
     {{"straddling column 65536", 65510, 2, 3, false},
      {"beyond it", 65600, 2, 3, false},
      {"below it", 65480, 2, 2, false},
      {"whole pixels", 65530, 1, 0, true}}},
};

TEST(QuadKernel, IntrinsicBilinearEqualsThePortableKernel) {
    // Every vector width, eight pixels per step where AVX2 exists and four otherwise, over rows
    // that end at every point of a step.
    std::mt19937 random(8);
    for (const IntrinsicCase& c : IntrinsicCases) {
        DibBuffer source(32, c.storedWidth, c.storedHeight);
        const PlainImage plain = RandomSource(source, c.band, random);
        for (Avx2Test wide : {Avx2Test{nullptr}, Avx2Test{[] { return false; }}}) {
            SetAvx2Test(wide);
            for (const Placement& at : c.placements) {
                for (int trial = 0; trial < 24; ++trial) {
                    const int32_t w = 1 + static_cast<int32_t>(random() % 40);
                    const int32_t h = 1 + static_cast<int32_t>(random() % 20);
                    std::uniform_real_distribution<double> d(-at.wander, at.wander);
                    const double s = at.left, t = at.top;
                    const QuadCorners q = at.whole ? QuadCorners{s, t, s + w, t, s, t + h, s + w, t + h}
                                                   : QuadCorners{s,
                                                                 t,
                                                                 s + w * 0.9 + d(random),
                                                                 t + d(random),
                                                                 s + d(random),
                                                                 t + h + d(random),
                                                                 s + w + d(random),
                                                                 t + h * 1.2 + d(random)};
                    DibBuffer intrinsic(32, 40, 20), portable(32, 40, 20);
                    RunKernel(32, KernelKind::Bilinear, intrinsic, 0, 0, w, h, source, c.band, q);
                    RunKernel(32, KernelKind::BilinearPortable, portable, 0, 0, w, h, source, c.band, q);
                    const std::vector<uint32_t> got = ReadQuad(intrinsic, 0, 0, w, h);
                    ASSERT_EQ(got, ReadQuad(portable, 0, 0, w, h)) << c.name << ", " << at.name << ", trial " << trial;
                    ASSERT_EQ(got, NaiveQuad(32, 2, plain, w, h, q))
                        << c.name << ", " << at.name << ", trial " << trial;
                }
            }
        }
    }
    SetAvx2Test(nullptr);
    EXPECT_EQ(Avx2Available(), ProcessorReportsAvx2());
}

TEST(QuadKernel, MmxSteppingFollowsTheNearestPositionsUpToTheLastBits) {
    // With a source whose pixel names its own column, the four-pixel stepping may differ from the
    // one-pixel stepping by at most one column where a position falls within a few fixed-point
    // units of a pixel edge.
    DibBuffer source(16, 200, 64);
    for (int r = 0; r < 64; ++r)
        for (int c = 0; c < 200; ++c) source.Set(c, r, static_cast<uint32_t>(c));
    const QuadCorners q{10.3, 3.7, 70.9, 5.2, 12.1, 40.3, 80.4, 44.8};
    DibBuffer mmx(16, 32, 32), plain(16, 32, 32);
    RunKernel(16, KernelKind::Mmx, mmx, 0, 0, 32, 32, source, {200, 64, 0, 0}, q);
    RunKernel(16, KernelKind::Nearest, plain, 0, 0, 32, 32, source, {200, 64, 0, 0}, q);
    int differing = 0;
    for (int j = 0; j < 32; ++j) {
        for (int i = 0; i < 32; ++i) {
            const int a = static_cast<int>(mmx.Get(i, j)), b = static_cast<int>(plain.Get(i, j));
            EXPECT_LE(std::abs(a - b), 1);
            differing += a != b;
        }
    }
    EXPECT_LT(differing, 32);
}

}  // namespace
}  // namespace warp::test
