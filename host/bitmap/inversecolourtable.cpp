/*
 * Answers nearest-colour questions from a table filled one cell at a time. Follow has Rebuild
 * empty the table when the palette changes, and a lookup that meets an unasked cell fills it
 * through ClosestInNewCell. Follow must run before the first lookup, since cells_ has no elements
 * until then. Lookups can change the table, so two threads cannot share one without a lock.
 */
#include "inversecolourtable.h"

#include <algorithm>
#include <cstring>

namespace {

int Squared(int v)
{
    return v * v;
}

// Squared distances from level v to the nearest and the farthest level of [lo, lo + 7].
int NearestSquared(int v, int lo)
{
    const int hi = lo + 7;
    // For lo = 8 the cell ends at 15, so v = 20 gives 25 here and 12 * 12 = 144 in
    // FarthestSquared.
    return v < lo ? Squared(lo - v) : v > hi ? Squared(v - hi) : 0;
}

int FarthestSquared(int v, int lo)
{
    return Squared(std::max(v - lo, lo + 7 - v));
}

}  // namespace

void InverseColourTable::Follow(const BMM_Color_48* palette)
{
    // Compares all 16 bits, so a change below the 8-bit levels also rebuilds.
    if (!built_ || std::memcmp(palette_.data(), palette, sizeof(palette_)) != 0) {
        Rebuild(palette);
    }
}

void InverseColourTable::Rebuild(const BMM_Color_48* palette)
{
    std::memcpy(palette_.data(), palette, sizeof(palette_));
    distinct_.clear();
    for (int i = 0; i < 256; ++i) {
        const Entry e{static_cast<uint8_t>(palette[i].r >> 8),
                      static_cast<uint8_t>(palette[i].g >> 8),
                      static_cast<uint8_t>(palette[i].b >> 8), static_cast<uint8_t>(i)};
        const bool seen = std::any_of(distinct_.begin(), distinct_.end(), [&](const Entry& d) {
            return d.r == e.r && d.g == e.g && d.b == e.b;
        });
        if (!seen) {
            distinct_.push_back(e);
        }
    }
    cells_.assign(CellsPerSide * CellsPerSide * CellsPerSide, 0);
    answers_.clear();
    built_ = true;
}

int InverseColourTable::ClosestInNewCell(int key, int r, int g, int b)
{
    // Undoes CellOf to get the cell's lowest corner: key 12480 is 12, 6, 0 and gives levels 96,
    // 48, 0.
    const int lr = (key >> (2 * (8 - CellBits))) << CellBits;
    const int lg = ((key >> (8 - CellBits)) & (CellsPerSide - 1)) << CellBits;
    const int lb = (key & (CellsPerSide - 1)) << CellBits;
    int bound = INT32_MAX;
    for (const Entry& e : distinct_) {
        bound = std::min(bound, FarthestSquared(e.r, lr) + FarthestSquared(e.g, lg) +
                                    FarthestSquared(e.b, lb));
    }
    candidates_.clear();
    for (const Entry& e : distinct_) {
        // The entry that set the bound always passes, so candidates_ is never empty. Equality must
        // pass too, or a tied entry with a lower index could be lost.
        if (NearestSquared(e.r, lr) + NearestSquared(e.g, lg) + NearestSquared(e.b, lb) <= bound) {
            candidates_.push_back(e);
        }
    }
    const uint32_t start = static_cast<uint32_t>(answers_.size());
    answers_.resize(start + CellColours);
    // Taken after the resize, which may move the answers. The loops below run in PlaceInCell's
    // order, blue fastest.
    uint8_t* answer = answers_.data() + start;
    for (int cr = lr; cr < lr + (1 << CellBits); ++cr) {
        for (int cg = lg; cg < lg + (1 << CellBits); ++cg) {
            for (int cb = lb; cb < lb + (1 << CellBits); ++cb) {
                int best = candidates_[0].index;
                int bestDistance = INT32_MAX;
                for (const Entry& c : candidates_) {
                    const int distance = Squared(cr - c.r) + Squared(cg - c.g) + Squared(cb - c.b);
                    // Strictly less, so the lowest index wins a tie.
                    if (distance < bestDistance) {
                        best = c.index;
                        bestDistance = distance;
                    }
                }
                *answer++ = static_cast<uint8_t>(best);
            }
        }
    }
    // One is added because the first cell starts at 0, which means unasked. It must be stored
    // before Closest runs, or the two would call each other without end.
    cells_[key] = start + 1;
    return Closest(r, g, b);
}

void InverseColourTable::ClosestOfRun(const BMM_Color_64* pixels, int count, uint8_t* indices)
{
    // The tables' addresses in locals: the stores of indices could otherwise alias them, and every
    // pixel would load them anew. Filling a cell may move the answers.
    const uint32_t* cells = cells_.data();
    const uint8_t* answers = answers_.data();
    int index = 0;
    // No packed level is negative, so the first pixel is always looked up.
    int lastLevels = -1;
    for (int i = 0; i < count; ++i) {
        // Neighbours often differ below the 8-bit levels only, which give the same answer.
        const int r = pixels[i].r >> 8, g = pixels[i].g >> 8, b = pixels[i].b >> 8;
        const int levels = (r << 16) | (g << 8) | b;
        if (levels != lastLevels) {
            lastLevels = levels;
            const int key = CellOf(r, g, b);
            const uint32_t cell = cells[key];
            if (cell == 0) [[unlikely]] {
                index = ClosestInNewCell(key, r, g, b);
                // cells needs no such refresh: filling writes one element and leaves the vector's
                // size alone.
                answers = answers_.data();
            } else {
                index = answers[cell - 1 + PlaceInCell(r, g, b)];
            }
        }
        indices[i] = static_cast<uint8_t>(index);
    }
}
