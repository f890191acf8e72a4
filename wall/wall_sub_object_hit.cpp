// The wall's sub-object hit test: each level draws its elements under hit testing, one at a time,
// and logs what the region hit in the viewport.
#include "graphicswindow.h"
#include "hitlist.h"
#include "inode.h"
#include "object.h"
#include "viewport.h"
#include "wall_object.h"

namespace {

constexpr DWORD VertexLimitsOff = GW_WIREFRAME;
constexpr DWORD VertexLimitsOn = GW_PICK | GW_Z_BUFFER | GW_FLAT | GW_ILLUM;
constexpr DWORD SectionLimitsOff = GW_Z_BUFFER | GW_FLAT | GW_ILLUM;
constexpr DWORD SectionLimitsOn = GW_PICK | GW_WIREFRAME;
constexpr DWORD TestLimitsOff = GW_BACKCULL | GW_ILLUM;

// Collects the hits of one level in the order found.
class LevelTest {
public:
    LevelTest(WallObject& wall, GraphicsWindow* gw, int flags) : wall(wall), gw(gw), flags(flags) {}

    // Whether anything was hit; with stop-at-first-hit the test ends at the first. The level's
    // render limits are made from the ones the window had before the test.
    bool run(int level, DWORD saved);
    SubObjHitList hits;

private:
    bool passes(const BitArray& selection, int i) const {
        const bool selected = i < selection.GetSize() && selection[i];
        if ((flags & HIT_SELONLY) && !selected) return false;
        if ((flags & HIT_UNSELONLY) && selected) return false;
        return true;
    }
    bool selected(const BitArray& selection, int i) const { return i < selection.GetSize() && selection[i]; }
    // True when the test is to stop.
    bool collect(int index) {
        hits.AddHit(static_cast<DWORD>(gw->HitDistance()), static_cast<DWORD>(index));
        return (flags & HIT_ABORTONHIT) != 0;
    }
    bool outline(int s);
    bool vertices();
    bool sections();
    bool profiles();
    bool unselectedProfiles();
    bool selectedProfiles();
    bool axes();

    WallObject& wall;
    GraphicsWindow* gw;
    int flags;
};

// A curved section shows no profile, so it has none to hit.
bool LevelTest::outline(int s) {
    WallSection& section = *wall.sections[s];
    section.RebuildPathSpline(wall);
    if (section.curved) return false;
    gw->ClearHitCode();
    return section.profile.HitTestProfileOutline(gw) && collect(s);
}

bool LevelTest::vertices() {
    for (int i = 0; i < static_cast<int>(wall.points.size()); ++i) {
        if (!passes(wall.vertexSel, i)) continue;
        gw->ClearHitCode();
        gw->DrawMarker(&wall.points[i], PLUS_SIGN_MRKR);
        if (gw->CheckHitCode() && collect(i)) return true;
    }
    return false;
}

bool LevelTest::sections() {
    for (int s = 0; s < static_cast<int>(wall.sections.size()); ++s) {
        if (!passes(wall.segmentSel, s)) continue;
        gw->ClearHitCode();
        if (wall.sections[s]->HitTestSection(gw, wall, 2) && collect(s)) return true;
    }
    return false;
}

// A selected profile offers its knots first (their indices past 10000), its outline only when
// no knot is hit.
bool LevelTest::profiles() {
    for (int s = 0; s < static_cast<int>(wall.sections.size()); ++s) {
        if (!passes(wall.profileSel, s)) continue;
        if (selected(wall.profileSel, s)) {
            gw->ClearHitCode();
            if (wall.sections[s]->profile.HitTestProfileKnots(gw, hits, flags)) {
                if (flags & HIT_ABORTONHIT) return true;
                continue;
            }
        }
        if (outline(s)) return true;
    }
    return false;
}

bool LevelTest::unselectedProfiles() {
    for (int s = 0; s < static_cast<int>(wall.sections.size()); ++s) {
        if (passes(wall.profileSel, s) && outline(s)) return true;
    }
    return false;
}

bool LevelTest::selectedProfiles() {
    for (int s = 0; s < static_cast<int>(wall.sections.size()); ++s) {
        if (selected(wall.profileSel, s) && outline(s)) return true;
    }
    return false;
}

bool LevelTest::axes() {
    for (int s = 0; s < static_cast<int>(wall.sections.size()); ++s) {
        gw->ClearHitCode();
        wall.sections[s]->DrawSectionAxis(gw);
        if (gw->CheckHitCode() && collect(s)) return true;
    }
    return false;
}

bool LevelTest::run(int level, DWORD saved) {
    if (level == 1)
        gw->SetRenderLimits((saved & ~VertexLimitsOff) | VertexLimitsOn);
    else
        gw->SetRenderLimits((saved & ~SectionLimitsOff) | SectionLimitsOn);
    switch (level) {
    case 1:
        vertices();
        break;
    case 2:
        sections();
        break;
    case 3:
        profiles();
        break;
    case 4:
        unselectedProfiles();
        break;
    case 5:
        selectedProfiles();
        break;
    case 6:
        axes();
        break;
    default:
        break;
    }
    return hits.Count() > 0;
}

}  // namespace

int WallObject::HitTest(TimeValue t, INode* node, int type, int crossing, int flags, IPoint2* p, ViewExp* vpt,
                        ModContext* mc) {
    if (!p || !vpt) return 0;
    GraphicsWindow* gw = vpt->getGW();
    HitRegion region;
    MakeHitRegion(region, type, crossing, 4, p);
    gw->SetGraphicsHitRegion(&region);
    gw->SetGraphicsTransform(node ? node->GetObjectTransform(t) : Matrix3());
    const DWORD saved = gw->GetRenderLimits();
    gw->SetRenderLimits((saved & ~TestLimitsOff) | GW_PICK);
    gw->ClearHitCode();
    LevelTest test(*this, gw, flags);
    const bool hit = test.run(level, saved);
    // The most recent hit is logged first.
    for (auto h = test.hits.hits.rbegin(); h != test.hits.hits.rend(); ++h)
        vpt->LogSubObjectHit(node, mc, h->distance, h->hitInfo, nullptr);
    gw->SetRenderLimits(saved);
    return hit ? 1 : 0;
}
