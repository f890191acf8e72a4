/*
 * Holds the storage's colour search to a plain search over all 256 entries: however ClosestColor
 * works, it has to return the same index. Palettes full of ties, gaps and clusters are written
 * into a storage, then thousands of repeatable random colours are put to both searches. The last
 * test also changes the palette between queries, which catches answers taken from an old one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

#include "test_storage.h"

namespace {

using Palette = std::vector<BMM_Color_48>;

// The documented rule: least squared distance of the 8-bit levels, the first entry on a tie.
int NearestByFullSearch(const Palette& palette, WORD r, WORD g, WORD b)
{
    int best = 0;
    // -1 means no entry yet. The strict comparison below keeps the lower index when distances are
    // equal, and the sum peaks at 3 * 255 * 255 = 195075, well inside an int.
    int bestDistance = -1;
    for (int i = 0; i < 256; ++i) {
        const int dr = (r >> 8) - (palette[i].r >> 8);
        const int dg = (g >> 8) - (palette[i].g >> 8);
        const int db = (b >> 8) - (palette[i].b >> 8);
        const int distance = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

WORD Level(std::mt19937& random, int lo = 0, int hi = 0xFFFF)
{
    return static_cast<WORD>(std::uniform_int_distribution<int>(lo, hi)(random));
}

Palette Generated(const std::function<BMM_Color_48(int, std::mt19937&)>& entry)
{
    // The fixed seed repeats the same palette, so a failing pick can be reproduced.
    std::mt19937 random(11);
    Palette palette(256);
    for (int i = 0; i < 256; ++i) {
        palette[i] = entry(i, random);
    }
    return palette;
}

struct PaletteCase {
    const char* name;
    Palette palette;
};

std::vector<PaletteCase> Palettes()
{
    return {
        {"random", Generated([](int, std::mt19937& r) {
             return BMM_Color_48{Level(r), Level(r), Level(r)};
         })},
        {"cube and greys", Generated([](int i, std::mt19937&) {
             // Entry 100 has the steps 100 / 36 = 2, 100 / 6 % 6 = 4 and 100 % 6 = 4, or (0x6666,
             // 0xCCCC, 0xCCCC). The greys start at entry 216 with black again, a tie that entry 0
             // has to win.
             if (i < 216) {
                 return BMM_Color_48{static_cast<WORD>(i / 36 * 0x3333),
                                     static_cast<WORD>(i / 6 % 6 * 0x3333),
                                     static_cast<WORD>(i % 6 * 0x3333)};
             }
             const WORD grey = static_cast<WORD>((i - 216) * 0x0600);
             return BMM_Color_48{grey, grey, grey};
         })},
        {"all black", Palette(256)},
        {"sixteen colours repeated", Generated([](int i, std::mt19937&) {
             // Entries 16 apart are equal, so the right index is below 16.
             const int k = i % 16;
             return BMM_Color_48{static_cast<WORD>(k * 0x1100),
                                 static_cast<WORD>((15 - k) * 0x1000),
                                 static_cast<WORD>((k * 7 % 16) * 0x1000)};
         })},
        {"equal levels, other low bytes", Generated([](int i, std::mt19937& r) {
             // Each group of four entries shares its high bytes and differs just in red's low
             // byte, which the distance ignores, so the first of a group must be picked.
             const WORD high = static_cast<WORD>((i / 4) << 10);
             return BMM_Color_48{static_cast<WORD>(high | Level(r, 0, 255)), high,
                                 static_cast<WORD>(0xFFFF - high)};
         })},
        {"clustered in one corner", Generated([](int, std::mt19937& r) {
             return BMM_Color_48{Level(r, 0xE000), Level(r, 0xE000), Level(r, 0, 0x1FFF)};
         })},
    };
}

// Exposes the palette and the run to the test, as a storage writing lines sees them.
class PaletteStorage : public TestStorage {
public:
    // Bypasses WritePalette, so no call tells the storage of the change.
    void SetEntry(int i, BMM_Color_48 c) { palette[i] = c; }
    using TestStorage::PaletteRun;
};

// The palette must equal what the storage holds. A failed ASSERT ends just this function, so the
// caller carries on with its next step.
void ExpectSamePicks(PaletteStorage& storage, const Palette& palette, const char* name)
{
    std::mt19937 random(5);
    for (int k = 0; k < 40000; ++k) {
        // Every eighth query sits on a cell's edge level, where a neighbour cell's entries compete.
        const bool edge = k % 8 == 0;
        auto level = [&] {
            // Cells are 8 levels wide: cell 3 gives level 24 or 24 + 7 = 31, its two ends.
            return edge ? static_cast<WORD>((Level(random, 0, 31) * 8 + 7 * Level(random, 0, 1))
                                            << 8)
                        : Level(random);
        };
        const WORD r = level(), g = level(), b = level();
        ASSERT_EQ(storage.ClosestColor(r, g, b), NearestByFullSearch(palette, r, g, b))
            << name << " colour " << r << " " << g << " " << b;
    }
}

TEST(ClosestColor, PicksAsTheFullSearchOverEveryKindOfPalette)
{
    for (const PaletteCase& c : Palettes()) {
        PaletteStorage storage;
        storage.WritePalette(0, 256, c.palette.data());
        ExpectSamePicks(storage, c.palette, c.name);
    }
}

TEST(ClosestColor, FollowsThePaletteWhenItChanges)
{
    const std::vector<PaletteCase> palettes = Palettes();
    PaletteStorage storage;
    for (const PaletteCase& c : palettes) {
        storage.WritePalette(0, 256, c.palette.data());
        ExpectSamePicks(storage, c.palette, c.name);
    }

    Palette changed = palettes[0].palette;
    storage.WritePalette(0, 256, changed.data());
    // Querying first makes the storage answer from the old palette before the entry changes.
    ASSERT_EQ(storage.ClosestColor(0x1234, 0x5678, 0x9ABC),
              NearestByFullSearch(changed, 0x1234, 0x5678, 0x9ABC));
    changed[200] = {0x1234, 0x5678, 0x9ABC};
    storage.SetEntry(200, changed[200]);
    EXPECT_EQ(storage.ClosestColor(0x1234, 0x5678, 0x9ABC), 200) << "an entry written directly";
    {
        const PaletteStorage::PaletteRun run(storage);
        EXPECT_EQ(storage.ClosestColor(0x1200, 0x5600, 0x9A00), 200) << "inside a run";
    }
    // Entry 100 now has the same 8-bit levels as entry 200, and the lower index wins the tie. It
    // changes only after the run's scope has closed.
    changed[100] = {0x1200, 0x5600, 0x9A00};
    storage.SetEntry(100, changed[100]);
    EXPECT_EQ(storage.ClosestColor(0x1234, 0x5678, 0x9ABC), 100) << "after the run";
    ExpectSamePicks(storage, changed, "changed entries");
}

}  // namespace
