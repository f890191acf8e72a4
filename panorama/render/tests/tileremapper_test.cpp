/*
 * Checks the remapping of cube faces into an equirectangular panorama and the sampler that writes
 * the pixels. The remapper works in tiles of 16 by 16 pixels, interpolating source points between
 * exactly mapped corners, and maps the remaining pixels one by one. RecordingSampler and
 * PickedView stand in for the sampler and the source, so coverage and source points can be tested
 * apart from colours. The BlendSampler tests then hold its row and tile loops to the results of
 * Apply, and the last tests run real faces through the whole path.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "blendsampler.h"
#include "cubefaceview.h"
#include "sphericalview.h"
#include "tileremapper.h"

namespace {

// Remembers the source point of every pixel the remapper hands over.
class RecordingSampler : public PixelSampler {
public:
    // The other two vectors take their size from count, which works because count is declared
    // first and members are initialised in declaration order.
    RecordingSampler(ViewImage* target, PerspectiveView* source)
        : PixelSampler(target, source), count(size_t(target->width) * size_t(target->height)), us(count.size()),
          vs(count.size()) {}
    // Pixels inside tiles must arrive here as well, once each, for the counts to mean anything. A
    // position outside the target fails the test and returns before the vectors are indexed.
    void Apply() override {
        ASSERT_TRUE(x >= 0 && x < target->width && y >= 0 && y < target->height) << x << ", " << y;
        const size_t at = size_t(y) * size_t(target->width) + size_t(x);
        ++count[at];
        us[at] = u;
        vs[at] = v;
    }
    std::vector<int> count;
    std::vector<int32_t> us;
    std::vector<int32_t> vs;
};

// A source that sees a chosen set of target pixels, at source point (x, y).
class PickedView : public PerspectiveView {
public:
    explicit PickedView(std::set<std::pair<int32_t, int32_t>> seen)
        : PerspectiveView(4, 4, 1, 0, 0, 0), seen(std::move(seen)) {}
    // Maps each target pixel to the source point of the same numbers, which makes the mapping
    // linear. The point is written even when the pixel is reported as unseen.
    bool MapTargetPixel(int32_t x, int32_t y, double& u, double& v) override {
        u = x;
        v = y;
        return all || seen.count({x, y}) != 0;
    }
    // When set, every pixel counts as seen and the set is ignored.
    bool all = false;
    std::set<std::pair<int32_t, int32_t>> seen;
};

// True if the pixel's tile has its far corner, 16 further on, still inside the target. At a width
// of 64, x = 47 belongs to the tile from 32 to 48 and passes; x = 48 would need a corner at 64,
// past the last pixel 63.
bool InInterpolatedArea(int32_t x, int32_t y, int32_t width, int32_t height) {
    return x / 16 * 16 + 16 <= width - 1 && y / 16 * 16 + 16 <= height - 1;
}

// Compares the remapper with mapping every target pixel exactly; returns the largest distance
// in source pixels between an interpolated point and the exact one.
double CompareWithReference(int32_t targetWidth, int32_t targetHeight, int32_t faceSize, int32_t face) {
    EquirectView target(targetWidth, targetHeight);
    CubeFaceView source(faceSize, faceSize, face);
    RecordingSampler sampler(&target, &source);
    source.RemapInto(target, sampler);
    double worst = 0;
    for (int32_t y = 0; y < targetHeight; ++y)
        for (int32_t x = 0; x < targetWidth; ++x) {
            const size_t at = size_t(y) * size_t(targetWidth) + size_t(x);
            double u;
            double v;
            // The point is used below only if the pixel is seen.
            const bool seen = source.MapTargetPixel(x, y, u, v);
            // Tiles and single pixels must not overlap. Zero is allowed inside the tiled area,
            // where a tile with no seen corner is skipped even if the face shows within it.
            EXPECT_LE(sampler.count[at], 1) << x << ", " << y;
            if (!InInterpolatedArea(x, y, targetWidth, targetHeight)) {
                EXPECT_EQ(sampler.count[at], seen ? 1 : 0) << x << ", " << y;
                if (seen && sampler.count[at] == 1) {
                    // Outside the tiles the match must be exact, down to the last bit of the 16.16
                    // fixed-point value.
                    EXPECT_EQ(sampler.us[at], ToFixed(u)) << x << ", " << y;
                    EXPECT_EQ(sampler.vs[at], ToFixed(v)) << x << ", " << y;
                }
                continue;
            }
            // A tile may skip a pixel the face sees or fill one it does not, so only pixels that
            // are both seen and written are measured.
            if (seen && sampler.count[at] == 1)
                worst =
                    std::max({worst, std::abs(sampler.us[at] / 65536.0 - u), std::abs(sampler.vs[at] / 65536.0 - v)});
        }
    return worst;
}

// Inside a tile the source point is interpolated: it strays from the exact point by less than
// three quarters of a target pixel; outside the tiles it is the exact point.
TEST(TileRemapper, MatchesTheExactPerPixelMappingWithinTolerance) {
    struct Case {
        int32_t width, height, face, faceSize;
    };
    // The face number comes before the face size here, the reverse of the order
    // CompareWithReference takes. The first three targets are too small for any tile, and 17 by 17
    // has room for exactly one.
    const Case cases[] = {{16, 16, 0, 8},      {16, 8, 2, 8},       {7, 5, 4, 3},        {17, 17, 1, 8},
                          {1024, 512, 0, 256}, {1024, 512, 4, 256}, {1024, 512, 5, 256}, {1000, 400, 3, 250},
                          {400, 600, 1, 300},  {2048, 1024, 2, 512}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " face " << c.face);
        // Source pixels per target pixel, across or down, whichever is larger.
        const double scale = std::max(4.0 * c.faceSize / c.width, 2.0 * c.faceSize / c.height);
        // For 1000 by 400 with faces of 250 the scale is the larger of 1.0 and 1.25, so the limit
        // is 0.9375 source pixels.
        EXPECT_LT(CompareWithReference(c.width, c.height, c.faceSize, c.face), 0.75 * scale);
    }
}

TEST(TileRemapper, SmallTargetsAreMappedPixelByPixel) {
    // A tile needs its far corner at pixel 16, so 17 is the smallest size that has one; up to 16
    // each pixel must be applied singly, exactly once.
    for (int32_t size = 1; size <= 16; ++size) {
        EquirectView target(size, size);
        PickedView source({});
        source.all = true;
        RecordingSampler sampler(&target, &source);
        source.RemapInto(target, sampler);
        for (size_t at = 0; at < sampler.count.size(); ++at) EXPECT_EQ(sampler.count[at], 1) << size << ": " << at;
    }
}

TEST(TileRemapper, TilesReachOnlyWhereTheirFarCornerIsATargetPixel) {
    // In 40 rows, tiles start at rows 0 and 16, and rows 32 to 39 are left over; across, the last
    // tile starts at 992 and columns from 1008 on are left over. A count of one everywhere shows
    // that the two ways meet without gap or overlap.
    EquirectView target(1024, 40);
    PickedView source({});
    source.all = true;
    RecordingSampler sampler(&target, &source);
    source.RemapInto(target, sampler);
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 0; x < 1024; ++x) {
            const size_t at = size_t(y) * 1024 + size_t(x);
            ASSERT_EQ(sampler.count[at], 1) << x << ", " << y;
            // A linear mapping is interpolated without error.
            EXPECT_EQ(sampler.us[at], x << 16);
            EXPECT_EQ(sampler.vs[at], y << 16);
        }
}

TEST(TileRemapper, TileWithNoCornerSeenIsSkipped) {
    EquirectView target(64, 64);
    // (37, 5) and (5, 37) lie in tiles with no corner seen; the corner (16, 16) makes its four
    // tiles mapped pixel by pixel; rows 48 to 63 lie below the last tile row.
    PickedView source({{37, 5}, {5, 37}, {16, 16}, {20, 20}, {40, 60}});
    RecordingSampler sampler(&target, &source);
    source.RemapInto(target, sampler);
    std::set<std::pair<int32_t, int32_t>> applied;
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 64; ++x)
            if (sampler.count[size_t(y) * 64 + size_t(x)] != 0) applied.insert({x, y});
    // The source sees (37, 5), yet it is absent: its tile has corners (32, 0), (48, 0), (32, 16)
    // and (48, 16), and none of them is seen.
    const std::set<std::pair<int32_t, int32_t>> expected = {{16, 16}, {20, 20}, {40, 60}};
    EXPECT_EQ(applied, expected);
}

// Packs blue into the lowest byte and alpha into the highest, so Pixel(10, 20, 30, 255) is
// 0xFF1E140A. Values must stay within 0 to 255, because nothing is masked.
uint32_t Pixel(uint32_t blue, uint32_t green, uint32_t red, uint32_t alpha) {
    return blue | green << 8 | red << 16 | alpha << 24;
}

TEST(BlendSampler, WritesFirstAndBlendsLaterFacesByTheirAlpha) {
    struct Case {
        uint32_t before, sample, after;
    };
    // A target with alpha 0 takes the sample as it is, and the result is opaque whatever the
    // sample's alpha. The painted rows agree with before + ((sample - before) * alpha >> 8),
    // rounded down: blue from 0 to 255 at alpha 255 gives 65025 >> 8 = 254, and 0 to 200 at alpha
    // 128 gives 100.
    const Case cases[] = {
        {0, Pixel(10, 20, 30, 0), Pixel(10, 20, 30, 255)},
        {Pixel(1, 2, 3, 0), Pixel(10, 20, 30, 77), Pixel(10, 20, 30, 255)},
        {Pixel(100, 50, 200, 255), Pixel(10, 20, 30, 0), Pixel(100, 50, 200, 255)},
        {Pixel(100, 50, 200, 9), Pixel(10, 20, 30, 255), Pixel(10, 20, 30, 255)},
        {Pixel(0, 255, 100, 255), Pixel(255, 0, 100, 255), Pixel(254, 0, 100, 255)},
        {Pixel(0, 200, 100, 255), Pixel(200, 0, 100, 128), Pixel(100, 100, 100, 255)},
    };
    for (const Case& c : cases) {
        ViewImage target(1, 1);
        CubeFaceView source(1, 1, 0);
        target.Row(0)[0] = c.before;
        source.Row(0)[0] = c.sample;
        BlendSampler sampler(&target, &source);
        // No position is set, so this relies on a new sampler starting at target pixel (0, 0).
        sampler.Apply();
        EXPECT_EQ(target.Row(0)[0], c.after) << std::hex << c.before << " " << c.sample;
    }
}

TEST(BlendSampler, SamplesBilinearlyAndKeepsToTheFace) {
    CubeFaceView source(2, 2, 0);
    source.Row(0)[0] = Pixel(0, 0, 0, 255);
    source.Row(0)[1] = Pixel(200, 0, 0, 255);
    source.Row(1)[0] = Pixel(0, 100, 0, 255);
    source.Row(1)[1] = Pixel(200, 100, 0, 255);
    struct Case {
        int32_t u, v;
        uint32_t expected;
    };
    // Source points have 16 fraction bits, so 1 << 15 is half a pixel: midway between blue 0 and
    // 200 gives 100, and halfway down as well gives green 50.
    const Case cases[] = {
        {0, 0, Pixel(0, 0, 0, 255)},
        {1 << 15, 0, Pixel(100, 0, 0, 255)},
        {1 << 15, 1 << 15, Pixel(100, 50, 0, 255)},
        {1 << 16, 1 << 16, Pixel(200, 100, 0, 255)},
        // Off the face: the edge repeats.
        {-(1 << 14), -(1 << 14), Pixel(0, 0, 0, 255)},
        {(2 << 16) + 5, (1 << 16) + (1 << 15), Pixel(200, 100, 0, 255)},
        {-(3 << 16), 3 << 16, Pixel(0, 100, 0, 255)},
    };
    for (const Case& c : cases) {
        // A new target has alpha 0, so the sample is written unblended and can be compared
        // directly.
        ViewImage target(1, 1);
        BlendSampler sampler(&target, &source);
        sampler.u = c.u;
        sampler.v = c.v;
        sampler.Apply();
        EXPECT_EQ(target.Row(0)[0], c.expected) << c.u << ", " << c.v;
    }
}

// The row loop that tiles use gives what pixel-by-pixel application gives, blending included.
TEST(BlendSampler, RowsMatchPixelByPixel) {
    CubeFaceView source(37, 29, 0);
    // The unsigned products wrap around, which is well defined and gives varied values in all four
    // bytes, alpha included.
    for (int32_t y = 0; y < 29; ++y)
        for (int32_t x = 0; x < 37; ++x) source.Row(y)[x] = uint32_t(x * 0x01070B0Du + y * 0x0D0B0701u);
    // Starts and steps in 16.16 form: whole pixels, fractions, backwards, mostly downwards, and
    // standing still. Several rows begin or run off the face, so the repeated edge is covered too.
    const struct {
        int32_t u, v, du, dv;
    } rows[] = {{0, 0, 1 << 16, 0},
                {-(1 << 15), 3 << 16, 40000, 12345},
                {36 << 16, 28 << 16, -70001, -33333},
                {5 << 16, -(2 << 16), 7, 99999},
                {17 << 16, 9 << 16, 0, 0}};
    for (const auto& row : rows) {
        ViewImage byRow(64, 2);
        ViewImage byPixel(64, 2);
        for (int32_t x = 0; x < 64; x += 3) byRow.Row(1)[x] = byPixel.Row(1)[x] = 0xFF336699u;
        for (int32_t line = 0; line < 2; ++line) {
            BlendSampler rowSampler(&byRow, &source);
            rowSampler.y = line;
            rowSampler.u = row.u;
            rowSampler.v = row.v;
            rowSampler.ApplyRow(64, row.du, row.dv);
            EXPECT_EQ(rowSampler.x, 64);
            // ApplyRow leaves the sampler one past its last pixel, with the source point moved by
            // all 64 steps.
            EXPECT_EQ(rowSampler.u, row.u + 64 * row.du);
            BlendSampler pixelSampler(&byPixel, &source);
            pixelSampler.y = line;
            for (int32_t x = 0; x < 64; ++x) {
                pixelSampler.x = x;
                // Computed afresh from the start of the row, so a drift in the row loop's own
                // stepping would show.
                pixelSampler.u = row.u + x * row.du;
                pixelSampler.v = row.v + x * row.dv;
                pixelSampler.Apply();
            }
            for (int32_t x = 0; x < 64; ++x)
                ASSERT_EQ(byRow.Row(line)[x], byPixel.Row(line)[x]) << row.u << ", " << row.v << " at " << x;
        }
    }
}

// A whole tile at once gives what pixel-by-pixel application gives, over painted and unpainted
// pixels, with rows that step off the face; the sampler ends past the tile.
TEST(BlendSampler, TilesMatchPixelByPixel) {
    CubeFaceView source(37, 29, 0);
    for (int32_t y = 0; y < 29; ++y)
        for (int32_t x = 0; x < 37; ++x) source.Row(y)[x] = uint32_t(x * 0x01070B0Du + y * 0x0D0B0701u);
    // The fixed seed repeats the same trials on every run with the same standard library.
    std::mt19937 random(16);
    auto between = [&](int32_t low, int32_t high) { return std::uniform_int_distribution<int32_t>(low, high)(random); };
    for (int trial = 0; trial < 200; ++trial) {
        // Each of the 16 rows has its own start and step, up to 3 source pixels per target pixel.
        // Starts reach about 2 pixels beyond the 37 by 29 face, so rows can enter it, leave it or
        // miss it.
        TileRow rows[16];
        for (TileRow& row : rows)
            row = {between(-(2 << 16), 39 << 16), between(-(2 << 16), 31 << 16), between(-(3 << 16), 3 << 16),
                   between(-(3 << 16), 3 << 16)};
        // The tile at (5, 3) covers columns 5 to 20 and rows 3 to 18, which leaves a margin on all
        // four sides where a stray write would be noticed.
        ViewImage byTile(24, 20);
        ViewImage byPixel(24, 20);
        for (int32_t y = 0; y < 20; ++y)
            for (int32_t x = 0; x < 24; ++x)
                if (between(0, 1) == 1) byTile.Row(y)[x] = byPixel.Row(y)[x] = uint32_t(random());
        BlendSampler tileSampler(&byTile, &source);
        tileSampler.x = 5;
        tileSampler.y = 3;
        tileSampler.ApplyTile(rows);
        // After the tile the sampler stands 16 further on both axes, and its source point is the
        // last row's after 16 steps.
        EXPECT_EQ(tileSampler.x, 21);
        EXPECT_EQ(tileSampler.y, 19);
        EXPECT_EQ(tileSampler.u, rows[15].u + 16 * rows[15].du);
        EXPECT_EQ(tileSampler.v, rows[15].v + 16 * rows[15].dv);
        BlendSampler pixelSampler(&byPixel, &source);
        for (int32_t r = 0; r < 16; ++r)
            for (int32_t i = 0; i < 16; ++i) {
                pixelSampler.x = 5 + i;
                pixelSampler.y = 3 + r;
                pixelSampler.u = rows[r].u + i * rows[r].du;
                pixelSampler.v = rows[r].v + i * rows[r].dv;
                pixelSampler.Apply();
            }
        // Compares the whole images, margin included.
        for (int32_t y = 0; y < 20; ++y)
            for (int32_t x = 0; x < 24; ++x)
                ASSERT_EQ(byTile.Row(y)[x], byPixel.Row(y)[x]) << "trial " << trial << " at " << x << ", " << y;
    }
}

// Six patterned faces seamed into panoramas whose last rows and columns, and partly seen tiles,
// are mapped pixel by pixel: the pixels are pinned by their hash.
TEST(TileRemapper, SeamsSixFacesIntoThePinnedPixels) {
    struct Case {
        int32_t face, width, height;
        uint64_t hash;
    } cases[] = {{64, 256, 128, 16757799645839147801ull},
                 {100, 300, 150, 12399923905204212021ull},
                 {37, 161, 83, 1266580661139503196ull}};
    for (const Case& c : cases) {
        std::vector<std::unique_ptr<CubeFaceView>> faces;
        EquirectView panorama(c.width, c.height);
        // The order of the faces is part of the result, since the first to reach a pixel writes it
        // and later ones blend over it.
        for (int32_t face = 0; face < 6; ++face) {
            faces.push_back(std::make_unique<CubeFaceView>(c.face, c.face, face));
            for (int32_t y = 0; y < c.face; ++y)
                for (int32_t x = 0; x < c.face; ++x)
                    faces.back()->Row(y)[x] = uint32_t(0xC0 + face * 7) << 24 | uint32_t(x * 5 & 255) |
                                              uint32_t(y * 3 & 255) << 8 | uint32_t(face * 40) << 16;
            TileRemapper(&panorama, faces.back().get());
        }
        uint64_t hash = 0xCBF29CE484222325ull;
        // Folds in whole pixels row by row, so the hash depends on both values and positions.
        for (int32_t y = 0; y < c.height; ++y)
            for (int32_t x = 0; x < c.width; ++x) hash = (hash ^ panorama.Row(y)[x]) * 0x100000001B3ull;
        EXPECT_EQ(hash, c.hash) << c.face << " faces into " << c.width << " x " << c.height;
    }
}

// A missing target, a missing source and a face of size 0 must each return without touching the
// target, whose pixels start at zero.
TEST(TileRemapper, MissingViewsDoNothing) {
    EquirectView target(32, 16);
    CubeFaceView source(8, 8, 0);
    TileRemapper(nullptr, &source);
    TileRemapper(&target, nullptr);
    CubeFaceView empty(0, 0, 0);
    TileRemapper(&target, &empty);
    for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 32; ++x) EXPECT_EQ(target.Row(y)[x], 0u);
}

// Every size, face and target, under the sanitizers: no read or write outside either image.
TEST(TileRemapper, RandomSizesStayInsideBothImages) {
    // There are no expectations on purpose: 40 rounds of six faces fail only through a crash or a
    // sanitizer report. Sizes start at 1 to include targets without tiles and faces of a single
    // pixel.
    std::mt19937 random(23);
    std::uniform_int_distribution<int32_t> faceSizes(1, 80);
    std::uniform_int_distribution<int32_t> targetSizes(1, 400);
    for (int round = 0; round < 40; ++round) {
        EquirectView target(targetSizes(random), targetSizes(random));
        const int32_t faceSize = faceSizes(random);
        for (int32_t face = 0; face < 6; ++face) {
            CubeFaceView source(faceSize, faceSize, face);
            for (int32_t y = 0; y < faceSize; ++y)
                for (int32_t x = 0; x < faceSize; ++x) source.Row(y)[x] = 0xFF000000u | uint32_t(face + 1);
            TileRemapper(&target, &source);
        }
    }
}

}  // namespace
