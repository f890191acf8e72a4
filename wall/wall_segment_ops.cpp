// The segment level's operations: refine, divide and break a section, delete sections, set the
// sizes of the selected ones, the justification of all, and straighten arcs.
#include "hold.h"
#include "interface.h"
#include "talvuwall.h"
#include "wall_object.h"
#include "wall_restore.h"

namespace {

constexpr int SectionRefineLabel = 40193;
constexpr int SectionDeleteLabel = 40195;
constexpr int SectionDivideLabel = 40201;
constexpr int SectionBreakLabel = 40202;
constexpr int SectionJustificationLabel = 40205;
constexpr int SectionStraightenLabel = 40208;

// An arc reduced to one piece is treated as straight, as RebuildPathSpline does.
bool IsArc(const WallSection& s) {
    return s.curved && s.pathSamples > 1;
}

// The new half carries on the section it was split from.
void CopySizes(WallSection& to, const WallSection& from) {
    to.width = from.width;
    to.height = from.height;
    to.justification = from.justification;
}

// The bits can be fewer than the sections; one beyond their end counts as not selected.
bool Selected(const BitArray& bits, int i) {
    return i < bits.GetSize() && bits[i];
}

}  // namespace

void WallObject::halveArc(int s, const Point3& p, Point3& first, Point3& second) {
    WallSection& section = *sections[s];
    const float t = section.NearestPathParameter(p.x, p.y, p.z);
    first = section.PathPointAt(t * 0.5, *this);
    second = section.PathPointAt(t + (1.0 - t) * 0.5, *this);
}

// Shortens section s to end at a new point and adds a second section from there to the old end.
// The refusals come before the wall is changed, so false means nothing was added. Undo is left to
// the caller. With strict a cut at an end is refused; without it the cut is moved slightly inside.
bool WallObject::SplitSection(int s, Point3 p, bool strict) {
    if (s < 0 || s >= static_cast<int>(sections.size())) return false;
    if (!sections[s]->ProjectOntoSection(p, *this)) return false;
    const Point3 start = points[sections[s]->startPoint], end = points[sections[s]->endPoint];
    const bool nearEnd = Length(p - start) < 0.01f || Length(p - end) < 0.01f;
    if (strict && nearEnd) return false;
    if (!strict && nearEnd) {
        // A shorter section has no room for a hundredth at each end.
        if (Length(end - start) < 0.02f) return false;
        // A hundredth inside from the end it is near, so that the new point can be dragged.
        const Point3 d = Normalize(end - start) * 0.01f;
        p = Length(p - start) < 0.01f ? start + d : end - d;
    }
    AddPoint(p);
    const int n = static_cast<int>(points.size()) - 1;
    // The old end is needed for the new section and is overwritten below.
    const int e = sections[s]->endPoint;
    // IsArc reads the flag and the piece count, and this call can change both.
    sections[s]->RebuildPathSpline(*this);
    if (IsArc(*sections[s])) {
        Point3 first, second;
        halveArc(s, p, first, second);
        WallSection& section = *sections[s];
        section.endPoint = n;
        section.built = 0;
        section.arcPoint = first;
        section.curved = 1;
        // Section s no longer reaches the old end, so the joints there go before the new section
        // takes its place.
        RemoveJoints(e, 1);
        JoinSection(s);
        AddSection(n, e);
        WallSection& added = *sections.back();
        added.arcPoint = second;
        added.curved = 1;
        CopySizes(added, *sections[s]);
    } else {
        const float r = Length(p - start) / Length(end - start);
        // Copied before the split, because SplitProfile alters the profile in place; the front
        // part stays with s and the rear part goes to the new section. A cut 30 along a length of
        // 100 splits both at 0.3.
        WallProfile rest = sections[s]->profile;
        WallSection& section = *sections[s];
        section.endPoint = n;
        section.built = 0;
        section.profile.SplitProfile(r, false);
        RemoveJoints(e, 1);
        JoinSection(s);
        AddSection(n, e);
        rest.SplitProfile(r, true);
        WallSection& added = *sections.back();
        added.profile = rest;
        // AddSection is given no sizes, so the new half takes over those of the section it came
        // from.
        CopySizes(added, *sections[s]);
    }
    JoinSection(-1);
    WallCommand(WallCmdRefitSection, -1, nullptr, Matrix3());
    WallCommand(WallCmdRefitSection, s, nullptr, Matrix3());
    WallCommand(WallCmdJointDirty, -1, nullptr, Matrix3());
    NotifyDependents(ForeverInterval, 0, WallMsgPlaceOpenings, NOTIFY_ALL, 1);
    return true;
}

// A strict cut is an undo step of its own, cancelled when the cut fails. Otherwise no hold is
// opened or closed here and that is up to the caller.
bool WallObject::RefineSection(int s, const Point3& p, bool strict) {
    if (!SingleNodeGuard(3333)) return false;
    if (strict) HoldSnapshot();
    const bool done = SplitSection(s, p, strict);
    if (strict && done) AcceptOperation(SectionRefineLabel);
    if (strict && !done) theHold.Cancel();
    FinishOperation(false, 8);
    return done;
}

bool WallObject::DivideSelectedSections(int n) {
    if (n <= 0) return false;
    // Makes n cuts and so n + 1 equal pieces of each selected section. The count is taken
    // beforehand, so that pieces added and selected on the way are not divided again.
    bool any = false;
    const int count = static_cast<int>(sections.size());
    for (int s = 0; s < count; ++s) {
        if (!Selected(segmentSel, s)) continue;
        std::vector<Point3> at;
        // The points are worked out on the whole section before the first cut, which shortens it.
        // With n = 2 they lie at 1/3 and 2/3.
        for (int i = 1; i <= n; ++i) at.push_back(sections[s]->PathPointAt(double(i) / (n + 1), *this));
        int target = s;
        for (const Point3& p : at) {
            if (!SplitSection(target, p, true)) continue;
            any = true;
            // The next point lies in the rear part, which SplitSection has just added at the end
            // of the list.
            target = static_cast<int>(sections.size()) - 1;
            segmentSel.Set(target);
        }
    }
    return any;
}

void WallObject::DivideSegments(int n) {
    if (!segmentSel.NumberSet() || sections.empty()) return;
    HoldSnapshot();
    if (DivideSelectedSections(n))
        AcceptOperation(SectionDivideLabel);
    else
        theHold.End();
    FinishOperation(false, 8);
}

// Like SplitSection, but with two points at the same place, one for each half. The halves share no
// point there and can be moved apart.
bool WallObject::BreakSectionAt(int s, Point3 p) {
    if (s < 0 || s >= static_cast<int>(sections.size())) return false;
    if (!sections[s]->ProjectOntoSection(p, *this)) return false;
    const Point3 start = points[sections[s]->startPoint], end = points[sections[s]->endPoint];
    AddPoint(p);
    AddPoint(p);
    const int m = static_cast<int>(points.size()) - 2;
    sections[s]->RebuildPathSpline(*this);
    const int e = sections[s]->endPoint;
    // Done while e still names the old end; section s is about to stop at the first of the two new
    // points.
    RemoveJoints(e, 1);
    if (IsArc(*sections[s])) {
        Point3 first, second;
        halveArc(s, p, first, second);
        sections[s]->endPoint = m;
        sections[s]->built = 0;
        sections[s]->arcPoint = first;
        AddSection(m + 1, e);
        sections.back()->arcPoint = second;
        sections.back()->curved = 1;
    } else {
        // A section without length would divide by zero; its share is taken as 0.
        const float r = Length(end - start) > 0.0f ? Length(p - start) / Length(end - start) : 0.0f;
        WallProfile rest = sections[s]->profile;
        sections[s]->endPoint = m;
        sections[s]->built = 0;
        sections[s]->profile.SplitProfile(r, false);
        AddSection(m + 1, e);
        rest.SplitProfile(r, true);
        sections.back()->profile = rest;
    }
    CopySizes(*sections.back(), *sections[s]);
    JoinSection(-1);
    return true;
}

bool WallObject::BreakSegment(int s, const Point3& p) {
    if (!SingleNodeGuard(4151)) return false;
    // The snapshot lets a refused break be cancelled without a trace.
    HoldSnapshot();
    const bool done = BreakSectionAt(s, p);
    if (done)
        AcceptOperation(SectionBreakLabel);
    else
        theHold.Cancel();
    FinishOperation(true, 8);
    return done;
}

void WallObject::DeleteSelectedSections() {
    // After a removal the next section moves into place i, so i stays. This needs the selection
    // bits to close up along with the list.
    for (int i = 0; i < static_cast<int>(sections.size());) {
        if (Selected(segmentSel, i))
            RemoveSection(i);
        else
            ++i;
    }
    RemoveRedundant();
}

void WallObject::DeleteSegments() {
    // A wall with a single section keeps it.
    if (!segmentSel.NumberSet() || sections.size() < 2) return;
    HoldSnapshot();
    DeleteSelectedSections();
    AcceptOperation(SectionDeleteLabel);
    FinishOperation(false, 8);
}

// The kind is 0 for width, 1 for height and 2 for the bottom offset. It also indexes the line
// table, so no other value may be passed. No undo step is opened here.
void WallObject::SetSelectedSize(int what, float value) {
    static const int lines[] = {4255, 4290, 4325};
    if (!SingleNodeGuard(lines[what])) return;
    for (int i = 0; i < static_cast<int>(sections.size()); ++i) {
        if (!Selected(segmentSel, i)) continue;
        WallSection& s = *sections[i];
        if (what == 0) s.width = value;
        if (what == 1) s.height = value;
        if (what == 2) s.profile.SetProfileBottomOffset(value);
        s.built = 0;
    }
    FinishOperation(true, 8);
}

void WallObject::SetSelectedWidth(float value) {
    SetSelectedSize(0, value);
}

void WallObject::SetSelectedHeight(float value) {
    SetSelectedSize(1, value);
}

void WallObject::SetSelectedBottomOffset(float value) {
    SetSelectedSize(2, value);
}

// Applies to all sections, selected or not. The creation defaults and the parameter block follow,
// so that sections drawn later match.
void WallObject::SetJustification(int j) {
    if (!SingleNodeGuard(4696)) return;
    HoldSnapshot();
    for (auto& s : sections) {
        s->justification = j;
        s->built = 0;
    }
    AcceptOperation(SectionJustificationLabel);
    wallCreationDefaults.justification = j;
    if (paramBlock) paramBlock->SetValue(WallParamJustification, 0, j);
    FinishOperation(true, 8);
}

void WallObject::StraightenSegments() {
    if (!SingleNodeGuard(4786)) return;
    if (!segmentSel.NumberSet() || sections.empty()) return;
    HoldSnapshot();
    for (int i = 0; i < static_cast<int>(sections.size()); ++i) {
        if (!Selected(segmentSel, i)) continue;
        WallSection& s = *sections[i];
        // With the flag cleared, the rebuild lays the straight path, and the arc point then goes
        // to its middle. A later drag of that point starts from the line.
        s.curved = 0;
        s.RebuildPathSpline(*this);
        s.arcPoint = s.path.InterpCurve3D(0.5f);
        s.built = 0;
    }
    AcceptOperation(SectionStraightenLabel);
    FinishOperation(true, 8);
}
