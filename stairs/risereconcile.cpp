/*
 * Restores H = n x r on a copy of the values and flags those it sets. A derived count is settled
 * first, because the height or riser height is then computed from it.
 */
#include "risereconcile.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int MaxDerivedRisers = 512;

void SetCount(RiseChange& c, int n) {
    c.rise.n = n;
    c.setN = true;
}
void SetHeight(RiseChange& c) {
    c.rise.H = c.rise.n * c.rise.r;
    c.setH = true;
}
void SetRiser(RiseChange& c) {
    c.rise.r = c.rise.H / c.rise.n;
    c.setR = true;
}
}  // namespace

int DeriveRiserCount(float H, float r, int n, int minRisers) {
    // Clamping as a double, before the cast, keeps the huge quotient of a tiny r from overflowing
    // int.
    double derived = r != 0.0f ? std::floor(static_cast<double>(H) / r + 0.5) : n;
    return static_cast<int>(std::clamp(derived, static_cast<double>(minRisers),
                                       static_cast<double>(MaxDerivedRisers)));
}

RiseChange ReconcileRise(int heightType, RiseEdit edited, Rise rise, int minRisers) {
    RiseChange c{rise};
    if (c.rise.n == 0) c.rise.n = minRisers;
    switch (heightType) {
    case 0:
        // The typed riser height only picks the count: H 100 and r 7 give 14 risers, then r
        // becomes 100 / 14, about 7.14.
        if (edited == RiseEdit::RiserHeight) SetCount(c, DeriveRiserCount(rise.H, rise.r, rise.n, minRisers));
        SetRiser(c);
        break;
    case 1:
        // Here H snaps to whole risers: 100 at r 7 becomes 98.
        if (edited == RiseEdit::Overall) SetCount(c, DeriveRiserCount(rise.H, rise.r, rise.n, minRisers));
        SetHeight(c);
        break;
    default:
        if (edited == RiseEdit::RiserHeight)
            SetHeight(c);
        else
            SetRiser(c);
        break;
    }
    return c;
}

RiseChange ReconcilePin(int previousType, int newType, Rise rise, int minRisers, bool absoluteHeight) {
    RiseChange c{rise};
    if (absoluteHeight) c.rise.H = std::fabs(rise.H);
    if (c.rise.n == 0) c.rise.n = minRisers;
    if (c.rise.H == c.rise.n * c.rise.r) return c;
    // Pinning the count keeps whichever value was pinned before: H after type 0, otherwise r.
    if (newType == 0)
        SetRiser(c);
    else if (newType == 1 || previousType != 0)
        SetHeight(c);
    else
        SetRiser(c);
    return c;
}
