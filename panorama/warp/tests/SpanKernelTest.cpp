/*
 * Checks the trapezoid fill of WarpObject against NaiveSpan, a plain reference fill, over the
 * listed depth pairings and key flags. Both start from identical random targets, so the comparison
 * covers the pixels that must stay untouched as well as those drawn. Two smaller tests pin the
 * edge rules: degenerate trapezoids draw nothing, and the last row is left alone.
 */
#include <gtest/gtest.h>

#include <random>

#include "DibBuffer.h"
#include "NaiveKernels.h"
#include "warp/WarpDriver.h"

namespace warp::test {
namespace {

// Converts the palette to target pixel values, indexed like the palette itself, for the reference
// fill to look up.
std::vector<uint32_t> ViewPixelsOf(int target, const std::vector<RGBQUAD>& colours) {
    std::vector<uint32_t> lookup;
    for (const RGBQUAD& q : colours) {
        const uint32_t b = q.rgbBlue, g = q.rgbGreen, r = q.rgbRed;
        switch (target) {
        case 15: lookup.push_back((r >> 3) << 10 | (g >> 3) << 5 | b >> 3); break;
        // Green keeps six bits here and five in the case above. Red 255, green 128, blue 8 packs
        // to 31 << 11 | 32 << 5 | 1 = 0xFC01.
        case 16: lookup.push_back((r >> 3) << 11 | (g >> 2) << 5 | b >> 3); break;
        case 24: lookup.push_back(b | g << 8 | r << 16); break;
        // Only the 32-bit form carries the reserved byte into the pixel.
        default: lookup.push_back(b | g << 8 | r << 16 | uint32_t{q.rgbReserved} << 24); break;
        }
    }
    return lookup;
}

// Coordinates deliberately stray outside 0 to 1 so that clipping on the target and out-of-range
// source positions are exercised. The draws happen in a fixed order, because braced initialisers
// are evaluated left to right, which keeps a seeded run repeatable.
SpanTrapezoid RandomTrapezoid(std::mt19937& random) {
    std::uniform_real_distribution<double> x(-0.3, 1.3), s(-0.2, 1.2);
    // The added term ranges from -0.18 to 0.78, so the bottom can lie above the top and such
    // inverted shapes are tested too.
    const double top = x(random) * 0.8, bottom = top + x(random) * 0.6;
    return {x(random), s(random), s(random), x(random), s(random), s(random), top,
            x(random), s(random), s(random), x(random), s(random), s(random), bottom};
}

struct Pairing {
    int source, target;
};
// Only 8-bit sources are paired with other depths; the rest are drawn to their own depth.
const Pairing Pairings[] = {{8, 8}, {8, 15}, {8, 16}, {8, 24}, {8, 32}, {15, 15}, {16, 16}, {24, 24}, {32, 32}};

TEST(SpanKernel, EveryKernelMatchesTheNaiveFill) {
    std::mt19937 random(77);
    for (const Pairing& p : Pairings) {
        for (int32_t flags : {0, WarpKeyed, WarpPaletteKeyed, WarpKeyed | WarpPaletteKeyed}) {
            std::vector<RGBQUAD> colours(256);
            for (RGBQUAD& q : colours) {
                // The reserved byte is forced to 0xFF in about a third of the entries; purely
                // random bytes would give it only about once in 256.
                q = {static_cast<BYTE>(random()), static_cast<BYTE>(random()), static_cast<BYTE>(random()),
                     static_cast<BYTE>(random() % 3 == 0 ? 0xFF : random())};
            }
            DibBuffer source(p.source, 13, 9);
            PlainImage plain;
            plain.width = plain.storedWidth = 13;
            plain.height = plain.storedHeight = 9;
            for (int r = 0; r < 9; ++r) {
                for (int c = 0; c < 13; ++c) {
                    // About a quarter of the source pixels are zero, a value that random 32-bit
                    // pixels would almost never take.
                    source.Set(c, r, random() % 4 == 0 ? 0u : static_cast<uint32_t>(random()));
                    // Reading the pixel back gives the reference the value as the buffer holds it
                    // at this depth, not the raw random number.
                    plain.pixels.push_back(source.Get(c, r));
                }
            }
            // WarpKeyed wins when both flags are set. The palette key counts only when an 8-bit
            // source is converted to another depth, so 8 to 8 with that flag alone is expected to
            // be opaque.
            const SpanRule rule = (flags & WarpKeyed) ? SpanRule::Keyed
                                  : (flags & WarpPaletteKeyed) && p.source == 8 && p.target != 8 ? SpanRule::PaletteKeyed
                                                                                                 : SpanRule::Opaque;
            const std::vector<uint32_t> lookup = p.source == 8 && p.target != 8 ? ViewPixelsOf(p.target, colours)
                                                                                : std::vector<uint32_t>{};
            for (int trial = 0; trial < 15; ++trial) {
                DibBuffer target(p.target, 17, 11);
                std::vector<uint32_t> expected;
                for (int r = 0; r < 11; ++r) {
                    for (int c = 0; c < 17; ++c) {
                        target.Set(c, r, static_cast<uint32_t>(random()));
                        expected.push_back(target.Get(c, r));
                    }
                }
                const SpanTrapezoid z = RandomTrapezoid(random);
                // The reference draws into expected in place, so this must come after the copy of
                // the target's starting pixels.
                NaiveSpan(p.source, rule, expected, 17, 11, plain, z, lookup, colours.data());
                const int32_t result = WarpObject({17, 11, p.target, target.Pixels(), nullptr},
                                                  {13, 9, p.source, source.Pixels(), colours.data()}, &z, 1, flags);
                ASSERT_EQ(result, 1);
                std::vector<uint32_t> got;
                for (int r = 0; r < 11; ++r)
                    for (int c = 0; c < 17; ++c) got.push_back(target.Get(c, r));
                ASSERT_EQ(got, expected) << p.source << " -> " << p.target << " flags " << flags << " trial " << trial;
            }
        }
    }
}

TEST(SpanKernel, TrapezoidsOfNoHeightOrWidthDrawNothing) {
    DibBuffer source(32, 4, 4), target(32, 8, 8);
    source.Bytes().assign(source.Bytes().size(), 0x77);
    // The first seven numbers describe the top edge: left x with its source position, right x with
    // its source position, then the height. The next seven do the same for the bottom. Here both
    // heights are 0.5.
    const SpanTrapezoid flat{0, 0, 0, 1, 1, 0, 0.5, 0, 0, 1, 1, 1, 1, 0.5};
    // On a target 8 wide, the edges fall at 4.0 and 4.08, too narrow to yield a pixel.
    const SpanTrapezoid thin{0.5, 0, 0, 0.51, 1, 0, 0, 0.5, 0, 1, 0.51, 1, 1, 1};
    const SpanTrapezoid both[] = {flat, thin};
    // Drawing nothing still counts as success, so the result is 1.
    EXPECT_EQ(WarpObject({8, 8, 32, target.Pixels(), nullptr}, {4, 4, 32, source.Pixels(), nullptr}, both, 2, 0), 1);
    for (uint8_t b : target.Bytes()) EXPECT_EQ(b, 0);
}

TEST(SpanKernel, BottomRowIsNeverDrawn) {
    DibBuffer source(8, 2, 2), target(8, 4, 4);
    source.Bytes().assign(source.Bytes().size(), 9);
    // This covers the whole target, yet row 3 of 4 must keep its zero while row 0 is filled.
    const SpanTrapezoid all{0, 0, 0, 1, 1, 0, 0, 0, 0, 1, 1, 1, 1, 1};
    WarpObject({4, 4, 8, target.Pixels(), nullptr}, {2, 2, 8, source.Pixels(), nullptr}, &all, 1, 0);
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(target.Get(c, 0), 9u);
        EXPECT_EQ(target.Get(c, 3), 0u);
    }
}

}  // namespace
}  // namespace warp::test
