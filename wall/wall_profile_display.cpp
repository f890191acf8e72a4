// Drawing, hit testing and knot selection of a section's profile.
#include <algorithm>

#include "generic_wall_restore.h"
#include "graphicswindow.h"
#include "hitlist.h"
#include "hold.h"
#include "knot_selection_change.h"
#include "viewport.h"
#include "wall_profile.h"

namespace {

// Segments in one polyline; a full piece holds one point more.
constexpr int PieceLength = 30;
constexpr DWORD KnotHitBase = 10000;

}  // namespace

bool WallProfile::isSelectable(int i) const {
    return i > 0 && i < LastKnot() && !isCorner(i);
}

// The selection can be shorter than the outline; knots past its end count as unselected.
bool WallProfile::isSelected(int i) const {
    return i < knotSel.GetSize() && knotSel[i];
}

// Gives the bottom and top chains in wall-object space, without the two end edges, in pieces of at
// most 31 points. Each further piece starts on the last point of the one before, so the line has
// no gap: a chain of knots 0 to 40 gives 0 to 30 and 30 to 40. Under four knots there are no
// pieces.
std::vector<std::vector<Point3>> WallProfile::outlinePieces() const {
    std::vector<std::vector<Point3>> pieces;
    if (KnotCount() < 4) return pieces;
    auto chain = [&](int first, int last) {
        std::vector<Point3> piece{Knot(first) * planeMatrix};
        for (int i = first + 1; i <= last; ++i) {
            piece.push_back(Knot(i) * planeMatrix);
            if (static_cast<int>(piece.size()) == PieceLength + 1 || i == last) {
                pieces.push_back(piece);
                piece = {piece.back()};
            }
        }
    };
    chain(0, endBottomKnot);
    chain(EndTopKnot(), LastKnot());
    return pieces;
}

int WallProfile::NearestProfileSegment(ViewExp* view, const IPoint2& screen, const Matrix3& objectTM) const {
    Matrix3 plane = planeMatrix * objectTM;
    const Point3 q = view->SnapScreenPoint(screen, 0, &plane);
    const int count = KnotCount();
    int best = -1;
    float bestDistance = 1e8f;
    for (int i = 0; count >= 2 && i < count; ++i) {
        const Point3 a = Knot(i), b = Knot((i + 1) % count);
        auto distance = [&](double t) { return Length(a + (b - a) * static_cast<float>(t) - q); };
        // Distance along a line is symmetric about its nearest point, so the half at the farther
        // end can be dropped each time; 24 halvings bring the interval under 1e-7. When the
        // nearest point lies outside the segment, the search closes in on the nearer knot.
        double lo = 0.0, hi = 1.0;
        while (hi - lo > 1e-7) {
            if (distance(hi) > distance(lo))
                hi -= (hi - lo) / 2;
            else
                lo += (hi - lo) / 2;
        }
        const float d = distance(lo);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

void WallProfile::DrawProfile(GraphicsWindow* gw, int mode) const {
    if (mode == 0) {
        for (const auto& piece : outlinePieces()) gw->polyline(static_cast<int>(piece.size()), piece.data(), 0);
    }
    if (mode == 0 || mode == 1) {
        for (int i = 1; i < KnotCount() - 1; ++i) {
            if (!isSelectable(i)) continue;
            gw->setColor(GetUIColor(isSelected(i) ? 1 : 0));
            const Point3 p = Knot(i) * planeMatrix;
            gw->marker(&p, PLUS_SIGN_MRKR);
        }
    }
    gw->setColor(GetUIColor(0));
}

int WallProfile::HitTestProfileOutline(GraphicsWindow* gw) const {
    for (const auto& piece : outlinePieces()) {
        // Cleared for each piece, so that the code read after drawing tells of this piece alone.
        gw->clearHitCode();
        gw->polyline(static_cast<int>(piece.size()), piece.data(), 0);
        if (gw->checkHitCode()) return 1;
    }
    return 0;
}

int WallProfile::HitTestProfileKnots(GraphicsWindow* gw, SubObjHitList& hits, int flags) const {
    int any = 0;
    for (int i = 1; i < KnotCount() - 1; ++i) {
        if (!isSelectable(i)) continue;
        gw->clearHitCode();
        const Point3 p = Knot(i) * planeMatrix;
        gw->marker(&p, PLUS_SIGN_MRKR);
        if (!gw->checkHitCode()) continue;
        hits.AddHit(static_cast<DWORD>(gw->getHitDistance()), KnotHitBase + i);
        any = 1;
        if (flags & 8) return 1;
    }
    return any;
}

// Call it after the change: knotSel is recorded as the new state beside the old one in before.
// Without a wall or an open hold nothing is recorded.
void WallProfile::recordSelection(WallObject* wall, int section, const BitArray& before) {
    if (wall == nullptr || !theHold.Holding()) return;
    theHold.Put(new GenericWallRestore(wall, new KnotSelectionChange(section, before, knotSel)));
}

// Hits are decoded in place: 10005 becomes knot 5, so a second pass over the same list would skip
// it as below the base. Without all, only the first usable hit counts and invert is ignored. With
// invert, a selectable knot listed twice is toggled twice and ends as it was.
bool WallProfile::SelectProfileKnotsFromHits(SubObjHitList& hits, bool select, bool all, bool invert, WallObject* wall,
                                             int section) {
    const BitArray before = knotSel;
    knotSel.SetSize(KnotCount(), true);
    bool taken = false;
    for (HitRecord& h : hits.hits) {
        if (h.hitInfo < KnotHitBase) continue;
        h.hitInfo -= KnotHitBase;
        const int i = static_cast<int>(h.hitInfo);
        if (i >= KnotCount()) continue;
        if (!all) {
            if (!select)
                knotSel.Clear(i);
            else if (i != 0 && i != LastKnot())
                knotSel.Set(i);
            taken = true;
            break;
        }
        if (invert) {
            if (knotSel[i])
                knotSel.Clear(i);
            else if (isSelectable(i))
                knotSel.Set(i);
        } else if (!select) {
            knotSel.Clear(i);
        } else if (i != 0 && i != LastKnot()) {
            knotSel.Set(i);
        }
        taken = true;
    }
    if (taken) recordSelection(wall, section, before);
    return taken;
}

// Returns true when nothing was selected beforehand; while holding, a record is put either way.
bool WallProfile::ClearProfileSelection(WallObject* wall, int section) {
    const BitArray before = knotSel;
    const bool none = !knotSel.AnyBitSet();
    knotSel.SetSize(KnotCount());
    recordSelection(wall, section, before);
    return none;
}

void WallProfile::clearCornerBits() {
    for (int i : {0, endBottomKnot, EndTopKnot(), LastKnot()}) {
        if (i >= 0 && i < knotSel.GetSize()) knotSel.Clear(i);
    }
}

void WallProfile::SelectAllProfileKnots(WallObject* wall, int section) {
    const BitArray before = knotSel;
    knotSel.SetSize(KnotCount());
    knotSel.SetAll();
    clearCornerBits();
    recordSelection(wall, section, before);
}

// The corners are taken out before the new state is recorded. Returns true when no knot is left
// selected.
bool WallProfile::InvertProfileSelection(WallObject* wall, int section) {
    const BitArray before = knotSel;
    knotSel.SetSize(KnotCount(), true);
    for (int i = 0; i < KnotCount(); ++i) knotSel.Set(i, !knotSel[i]);
    clearCornerBits();
    recordSelection(wall, section, before);
    return !knotSel.AnyBitSet();
}

void WallProfile::DeleteSelectedKnots() {
    knotSel.SetSize(KnotCount(), true);
    // After a deletion i stays, since the next knot and its bit have moved into that index: with 1
    // and 2 selected, index 1 is deleted twice. An unchanged count means a refused corner, where i
    // must advance or the loop would never end.
    for (int i = 1; i < KnotCount() - 1;) {
        if (!knotSel[i]) {
            ++i;
            continue;
        }
        const int before = KnotCount();
        DeleteProfileKnot(i);
        if (KnotCount() == before) ++i;  // a corner: passed over
    }
}
