// The vertex level's operations: break shared points apart, delete points, connect two points by
// a new section, and weld a moved point onto one near it.
#include <windows.h>

#include <string>

#include "hold.h"
#include "interface.h"
#include "talvuwall.h"
#include "wall_object.h"
#include "wall_restore.h"

namespace {

constexpr int VertexBreakLabel = 40191;
constexpr int VertexConnectLabel = 40192;
constexpr int VertexWeldLabel = 40194;
constexpr int WeldQuestion = 40197;
constexpr int WallCaption = 11;
// The host's message that a sub-object transform ended.
constexpr RefMessage TransformEndedMessage = 272;

bool AnySet(const BitArray& bits) {
    return bits.NumberSet() > 0;
}

}  // namespace

// The count is taken before the loop, so points added here are not visited. The first section
// found keeps the point and each later one gets a copy: with 6 points and three sections meeting
// at point 2, the sections end up at 2, 6 and 7.
void WallObject::BreakSelectedPoints() {
    const int count = static_cast<int>(points.size());
    for (int i = 0; i < count; ++i) {
        if (i >= vertexSel.GetSize() || !vertexSel[i] || CountSectionsAt(i) <= 1) continue;
        bool kept = false;
        for (auto& s : sections) {
            if (s->startPoint != i && s->endPoint != i) continue;
            if (!kept) {
                kept = true;
                continue;
            }
            AddPoint(points[i]);
            (s->startPoint == i ? s->startPoint : s->endPoint) = static_cast<int>(points.size()) - 1;
            s->built = 0;
            RemoveJoints(i, 1);
        }
    }
    WallCommand(WallCmdRebuild, -1, nullptr, Matrix3());
}

void WallObject::BreakVertices() {
    if (!AnySet(vertexSel)) return;
    HoldSnapshot();
    BreakSelectedPoints();
    AcceptOperation(VertexBreakLabel);
    FinishOperation(false, 8);
}

// Deletes the point with its sections and bridges the gap between its neighbours; -1 means the
// last point. Unless forced, a point where more than two sections meet is left alone. For sections
// 0-1, 1-2 and 2-3, deleting point 1 gives e = 0 and f = 2, and the bridge is added from 0 to 1
// because old point 2 has moved down.
void WallObject::DeletePoint(int a, bool force) {
    if (a == -1) a = static_cast<int>(points.size()) - 1;
    if (a < 0 || a >= static_cast<int>(points.size())) return;
    if (!force && CountSectionsAt(a) > 2) return;
    int incoming = -1, outgoing = -1;
    for (int i = static_cast<int>(sections.size()) - 1; i >= 0 && (incoming < 0 || outgoing < 0); --i) {
        if (incoming < 0 && sections[i]->endPoint == a) incoming = i;
        if (outgoing < 0 && sections[i]->startPoint == a) outgoing = i;
    }
    int e = -1, f = -1;
    // The bridge carries on the wall it replaces: the incoming section's sizes.
    struct {
        float width, height;
        int justification;
    } sizes{};
    // A chain has one section ending at the point and another starting there, so the bridge keeps
    // their direction.
    const bool chain = incoming >= 0 && outgoing >= 0;
    if (chain) {
        e = sections[incoming]->startPoint;
        f = sections[outgoing]->endPoint;
        sizes = {sections[incoming]->width, sections[incoming]->height, sections[incoming]->justification};
    }
    // Runs backwards so that removing a section does not shift the indices still to be visited.
    for (int i = static_cast<int>(sections.size()) - 1; i >= 0; --i) {
        const WallSection& s = *sections[i];
        if (s.startPoint != a && s.endPoint != a) continue;
        // Here the sections all start at the point or all end there, so the neighbours are
        // gathered as the sections go. A lone section sets only e, f stays -1 and no bridge is
        // made.
        if (!chain) {
            const int other = s.startPoint == a ? s.endPoint : s.startPoint;
            if (e < 0) {
                e = other;
                sizes = {s.width, s.height, s.justification};
            } else {
                f = other;
            }
        }
        RemoveSection(i);
    }
    RemovePoint(a);
    // RemovePoint has closed the gap at a, so neighbours above it are now one lower.
    if (e >= 0 && f >= 0 && AddSection(e > a ? e - 1 : e, f > a ? f - 1 : f)) {
        WallSection& bridge = *sections.back();
        bridge.width = sizes.width;
        bridge.height = sizes.height;
        bridge.justification = sizes.justification;
        JoinSection(-1);
    }
    RemoveRedundant();
}

// The index stays put after a deletion because the next point has moved into it. The deletion is
// forced because a refused point would stay selected at the same index and the loop would never
// end.
void WallObject::DeleteSelectedPoints() {
    for (int i = 0; i < static_cast<int>(points.size());) {
        if (i < vertexSel.GetSize() && vertexSel[i])
            DeletePoint(i, true);
        else
            ++i;
    }
}

void WallObject::DeleteVertices() {
    if (!AnySet(vertexSel) || points.size() < 3) return;
    HoldSnapshot();
    DeleteSelectedPoints();
    AcceptOperation(VertexBreakLabel);
    FinishOperation(false, 8);
}

void WallObject::ConnectPoints(int a, int b) {
    const int count = static_cast<int>(points.size());
    // Tested before the snapshot, so a refused pair leaves no operation open.
    if (a < 0 || a >= count || b < 0 || b >= count || !CanConnect(a, b)) return;
    HoldSnapshot();
    AddSection(a, b);
    JoinSection(-1);
    WallCommand(WallCmdRefitSection, -1, nullptr, Matrix3());
    AcceptOperation(VertexConnectLabel);
    FinishOperation(true, 8);
}

// The joints at the welded point go with it: the moved sections join again at the kept point.
void WallObject::WeldPoint(int from, int to) {
    const int count = static_cast<int>(points.size());
    if (from < 0 || from >= count || to < 0 || to >= count || from == to) return;
    // Done while the sections still refer to the old point, before the loop moves them to the kept
    // one.
    RemoveJoints(from, 1);
    for (int i = 0; i < static_cast<int>(sections.size()); ++i) {
        WallSection& s = *sections[i];
        if (s.startPoint == from)
            s.startPoint = to;
        else if (s.endPoint == from)
            s.endPoint = to;
        else
            continue;
        s.built = 0;
        JoinSection(i);
    }
    // The point goes only after no section uses it, since removing it renumbers the points above.
    RemovePoint(from);
    RemoveRedundant();
}

// Ends a vertex drag, asking about each selected point that has another near it. After a weld the
// index stays, as the next point has moved into it; after a No, or with no point near, it
// advances.
void WallObject::WeldMovedPoints() {
    bool welded = false;
    for (int i = 0; i < static_cast<int>(points.size());) {
        const int j = i < vertexSel.GetSize() && vertexSel[i] ? FindPointNear(points[i], i) : -1;
        const std::string question = LoadResText(WeldQuestion), caption = LoadResText(WallCaption);
        if (j < 0 || MessageBox(GetFocus(), question.c_str(), caption.c_str(), MB_YESNO) != IDYES) {
            ++i;
            continue;
        }
        // The snapshot waits for the first Yes, so all welds of one drag form a single operation
        // and a drag without welds opens none.
        if (!welded) HoldSnapshot();
        welded = true;
        WeldPoint(i, j);
    }
    if (welded) AcceptOperation(VertexWeldLabel);
    // Runs whether or not anything was welded, because the drag itself has moved points and
    // dependents wait for its end.
    WallCommand(WallCmdRebuild, -1, nullptr, Matrix3());
    NotifyDependents(ForeverInterval, 0, TransformEndedMessage, NOTIFY_ALL, 1);
    FinishOperation(false, 8);
}
