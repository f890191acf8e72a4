// The wall's sub-object selection as the host drives it: the hits of a hit test taken into the
// vertex, segment or profile selection, clear, all and invert, each with its undo record, and the
// centres and axis matrices of what is selected for the host's transform tools.
#include <functional>

#include "direction_frame.h"
#include "generic_wall_restore.h"
#include "hitlist.h"
#include "hold.h"
#include "inode.h"
#include "subobjaxis.h"
#include "wall_editing.h"
#include "wall_level_rollups.h"
#include "wall_object.h"
#include "wall_selection_change.h"

namespace {

// A hit at or above this index is a section's arc handle (segments) or a profile knot.
constexpr DWORD HandleHitBase = 10000;

bool IsSet(const BitArray& bits, int i) {
    return i >= 0 && i < bits.GetSize() && bits[i];
}

// The change of one level's selection as one record, put while the host holds; a selection
// changed outside a hold is a step of its own.
class SelectionRecord {
public:
    SelectionRecord(WallObject& wall, int level) : wall(wall), level(level), before(*WallSelection(wall, level)) {
        began = !theHold.Holding();
        if (began) theHold.Begin();
    }
    ~SelectionRecord() {
        theHold.Put(new GenericWallRestore(&wall, new SelectionSwapChange(level, before, *WallSelection(wall, level))));
        if (began) theHold.Accept("Select");
    }
    SelectionRecord(const SelectionRecord&) = delete;
    SelectionRecord& operator=(const SelectionRecord&) = delete;

private:
    WallObject& wall;
    int level;
    BitArray before;
    bool began;
};

void RefreshSegmentPage(const WallObject& wall) {
    if (wall.level == 2 && wallEditing.levelRollup)
        SendMessage(wallEditing.levelRollup, WallSegmentSelectionMessage, 0, 0);
}

void SelectionChanged(WallObject& wall) {
    wall.NotifyDependents(ForeverInterval, PART_SELECT, REFMSG_CHANGE, NOTIFY_ALL, 1);
}

}  // namespace

void WallObject::SelectSubObjects(SubObjHitList& hits, BOOL select, BOOL all, BOOL invert) {
    HitRecord* first = hits.First();
    if (!first) return;
    if (level == 1 || level == 2) {
        BitArray& bits = *WallSelection(*this, level);
        bits.SetSize(level == 1 ? static_cast<int>(points.size()) : static_cast<int>(sections.size()), true);
        {
            SelectionRecord record(*this, level);
            if (level == 2) {
                handleHit = first->hitInfo >= HandleHitBase ? 1 : 0;
                // Every handle hit names its section, not only the first.
                for (HitRecord* h = first; h; h = h->Next())
                    if (h->hitInfo >= HandleHitBase) h->hitInfo -= HandleHitBase;
            }
            for (HitRecord* h = first; h; h = all ? h->Next() : nullptr) {
                const int i = static_cast<int>(h->hitInfo);
                if (i >= bits.GetSize()) continue;
                if (all && invert)
                    bits.Set(i, !bits[i]);
                else
                    bits.Set(i, select != 0);
            }
            if (level == 2)
                for (int s = 0; s < static_cast<int>(sections.size()); ++s)
                    sections[s]->handleSelected = IsSet(segmentSel, s) && handleHit;
        }
        RefreshSegmentPage(*this);
    } else if (level == 3) {
        bool taken = false;
        for (int s = 0; s < static_cast<int>(sections.size()) && !taken; ++s)
            if (IsSet(profileSel, s))
                taken = sections[s]->profile.SelectProfileKnotsFromHits(hits, select, all, invert, this, s);
        if (!taken) {
            profileSel.SetSize(static_cast<int>(sections.size()));
            SelectionRecord record(*this, 3);
            profileSel.ClearAll();
            const int s = static_cast<int>(first->hitInfo);
            const bool chosen = select && s < profileSel.GetSize();
            if (chosen) profileSel.Set(s);
            // The grid shows only while a profile is selected.
            FollowGrid(chosen ? s : -1);
        }
    }
    SelectionChanged(*this);
}

namespace {

// At levels 1 and 2 the level's selection changes by the function, as one record; at level 3
// every selected profile's knot selection by the other.
void ChangeSelection(WallObject& wall, int level, const std::function<void(BitArray&)>& bits,
                     const std::function<void(WallProfile&, int)>& knots) {
    if (level == 1 || level == 2) {
        BitArray& selection = *WallSelection(wall, level);
        selection.SetSize(level == 1 ? static_cast<int>(wall.points.size()) : static_cast<int>(wall.sections.size()),
                          true);
        {
            SelectionRecord record(wall, level);
            bits(selection);
        }
    } else if (level == 3) {
        for (int s = 0; s < static_cast<int>(wall.sections.size()); ++s)
            if (IsSet(wall.profileSel, s)) knots(wall.sections[s]->profile, s);
    }
    SelectionChanged(wall);
}

}  // namespace

void WallObject::ClearSubObjectSelection(int lvl) {
    ChangeSelection(
        *this, lvl, [](BitArray& b) { b.ClearAll(); },
        [this](WallProfile& p, int s) { p.ClearProfileSelection(this, s); });
}

void WallObject::SelectAllSubObjects(int lvl) {
    ChangeSelection(
        *this, lvl, [](BitArray& b) { b.SetAll(); },
        [this](WallProfile& p, int s) { p.SelectAllProfileKnots(this, s); });
}

void WallObject::InvertSubObjectSelection(int lvl) {
    ChangeSelection(
        *this, lvl, [](BitArray& b) { b = ~b; }, [this](WallProfile& p, int s) { p.InvertProfileSelection(this, s); });
    if (lvl == 2) RefreshSegmentPage(*this);
}

namespace {

Point3 Midpoint(const WallObject& wall, const WallSection& s) {
    return (wall.points[s.startPoint] + wall.points[s.endPoint]) * 0.5f;
}

// Every selected sub-object's centre in the wall's object space, with its index; at level 3 a
// profile reports its own knots first (knots returns whether it reported any).
void ForEachCentre(WallObject& wall, const std::function<void(const Point3&, int)>& report,
                   const std::function<bool(WallProfile&)>& knots) {
    const int count = static_cast<int>(wall.sections.size());
    if (wall.level == 1) {
        for (int i = 0; i < static_cast<int>(wall.points.size()); ++i)
            if (IsSet(wall.vertexSel, i)) report(wall.points[i], i);
    } else if (wall.level == 2) {
        for (int s = 0; s < count; ++s)
            if (IsSet(wall.segmentSel, s)) report(Midpoint(wall, *wall.sections[s]), s);
    } else if (wall.level == 3) {
        for (int s = 0; s < count; ++s)
            if (IsSet(wall.profileSel, s) && !knots(wall.sections[s]->profile))
                report(Midpoint(wall, *wall.sections[s]), s);
    }
}

}  // namespace

void WallObject::GetSubObjectCenters(SubObjAxisCallback* cb, TimeValue t, INode* node, ModContext*) {
    if (!cb || !node) return;
    const Matrix3 tm = node->GetObjectTransform(t);
    ForEachCentre(
        *this, [&](const Point3& p, int id) { cb->Center(p * tm, id); },
        [&](WallProfile& profile) { return profile.ForEachSelectedKnot(cb, t, node) != 0; });
}

void WallObject::GetSubObjectTMs(SubObjAxisCallback* cb, TimeValue t, INode* node, ModContext*) {
    if (!cb || !node) return;
    const Matrix3 tm = node->GetObjectTransform(t);
    Matrix3 frame;
    DirectionFrame(Normalize(VectorTransform(tm, Point3(0, 0, 1))), frame);
    ForEachCentre(
        *this,
        [&](const Point3& p, int id) {
            Matrix3 placed = frame;
            placed.SetTrans(p * tm);
            cb->TM(placed, id);
        },
        [&](WallProfile& profile) { return profile.ForEachSelectedKnotTM(cb, t, node) != 0; });
}
