/*
 * Turns mouse messages into edits of a wall's point and section lists, then redraws. The first
 * click seeds two coincident points with a section between them; later clicks go through
 * PlaceFollowingPoint, which fixes that section and starts the next, while a move shifts the last
 * point alone. Backspace edits the same lists through wallCreation.backspaceUser, registered at
 * the first click and taken off on abort or when the wall is released. Negative indices count from
 * the end of a list.
 */
#include "wall_creation.h"

#include <string>

#include "interface.h"
#include "talvuwall.h"
#include "viewport.h"
#include "wall_object.h"
#include "windows.h"

WallCreationState wallCreation;
WallCreateCallback wallCreateCallback;

namespace {

constexpr int WeldPromptText = 40197;
constexpr int WallCaption = 3;
constexpr DWORD CreationRedraw = 2;
constexpr DWORD ModeRedraw = 8;

int SectionCount(const WallObject& wall) {
    return static_cast<int>(wall.sections.size());
}

int PointCount(const WallObject& wall) {
    return static_cast<int>(wall.points.size());
}

TimeValue Now() {
    Interface* ip = GetCOREInterface();
    return ip ? ip->GetTime() : 0;
}

}  // namespace

bool UserWantsWeld() {
    // The two texts share the module's one text buffer.
    const TCHAR* prompt = LoadResText(WeldPromptText);
    const std::string text = prompt ? prompt : "";
    const TCHAR* caption = LoadResText(WallCaption);
    return MessageBox(GetActiveWindow(), text.c_str(), caption ? caption : "", MB_YESNO) == IDYES;
}

void WallCreationState::Start(WallObject* wall) {
    backspaceUser.wall = wall;
    backspaceRouter.Register(&backspaceUser);
}

void WallCreationState::Stop() {
    backspaceRouter.UnRegister(&backspaceUser);
}

void RebuildEnds(WallObject& wall) {
    wall.WallCommand(WallCmdRefitSection, -1, nullptr, Matrix3());
    wall.WallCommand(WallCmdRefitSection, -2, nullptr, Matrix3());
    wall.WallCommand(WallCmdJointDirty, -1, nullptr, Matrix3());
}

void NotifyAndRedraw(WallObject& wall, DWORD redrawFlags) {
    wall.NotifyDependents(ForeverInterval, PART_GEOM, REFMSG_CHANGE, NOTIFY_ALL, 1);
    if (Interface* ip = GetCOREInterface()) ip->RedrawViewports(ip->GetTime(), redrawFlags);
}

// The following point moves to the click before the weld question rather than going: the box
// pumps messages, and the last section must not end at a point that is not there meanwhile.
void PlaceFollowingPoint(WallObject& wall, ViewExp* vpt, const Point3& p, const Matrix3* space) {
    wall.WallCommand(WallCmdSetPoint, -1, &p, Matrix3());
    const int k = wall.FindScreenPoint(vpt, p, space);
    // With points 0 to 4, 4 follows the cursor and 3 is where the band starts, so 0 to 2 are the
    // possible weld targets; welding onto 3 would give a section from a point to itself.
    const int lastPlaced = PointCount(wall) - 2;
    if (k >= 0 && k < lastPlaced && SectionCount(wall) > 0 && UserWantsWeld()) {
        const int start = wall.sections.back()->startPoint;
        wall.RemoveSection(-1);
        wall.AddSection(start, k, Now());
        wall.JoinSection(-1);
        // No point is added here: the welded section no longer uses the following point, so the
        // new band takes it over as its end.
        wall.AddSection(k, -1, Now());
        return;
    }
    wall.JoinSection(-1);
    wall.AddPoint(p);
    wall.AddSection(-2, -1, Now());
}

void WallBackspaceUser::Notify() {
    if (!wall) return;
    WallObject& w = *wall;
    if (PointCount(w) >= 3 && SectionCount(w) > 0) {
        // Saved because the point at the cursor may be removed below; whichever point ends up last
        // is moved back here, so the band still ends at the cursor.
        const Point3 following = w.points.back();
        if (w.CountSectionsAt(w.sections.back()->endPoint) < 2) w.RemovePoint(-1);
        w.RemoveSection(-1);
        if (SectionCount(w) > 0) {
            const int start = w.sections.back()->startPoint;
            const int end = w.sections.back()->endPoint;
            w.RemoveSection(-1);
            // With sections 0-1 and 1-2, point 2 goes and point 1 becomes the following point. If
            // the section before the band was welded to an earlier point, as in 3-0, that point
            // must stay put, so a new last point is added to follow the cursor.
            if (end != PointCount(w) - 1) w.AddPoint(w.points.back());
            w.AddSection(start, -1, Now());
        }
        w.WallCommand(WallCmdSetPoint, -1, &following, Matrix3());
    }
    RebuildEnds(w);
    NotifyAndRedraw(w, ModeRedraw);
    --wallCreation.chainPointCount;
    if (!w.points.empty()) wallCreation.lastCreationPoint = w.points.back();
}

// A wall other than the one being drawn changes nothing; after a match proc finds no wall and
// aborts.
void WallCreateCallback::Release(WallObject* w) {
    if (wall != w) return;
    wall = nullptr;
    if (wallCreation.backspaceUser.wall == w) {
        wallCreation.Stop();
        wallCreation.backspaceUser.wall = nullptr;
    }
}

int WallCreateCallback::proc(ViewExp* vpt, int msg, int point, int flags, IPoint2 m, Matrix3& mat) {
    if (!wall || !vpt) return CREATE_ABORT;
    WallObject& w = *wall;
    switch (msg) {
    case MOUSE_ABORT: {
        wallCreation.lastCreationPoint = Point3(0, 0, 0);
        wallCreation.Stop();
        if (PointCount(w) < 3) return CREATE_ABORT;
        w.DeletePoint(-1, false);
        w.JoinSection(-1);
        const Point3 centre = w.CentrePoints();
        // The centre is in the node's space and has to pass through mat before it replaces mat's
        // translation: an unrotated, unscaled mat at (10, 0, 0) and a centre of (5, 0, 0) give
        // (15, 0, 0).
        mat.SetTrans(centre * mat);
        w.WallCommand(WallCmdRebuild, -1, nullptr, Matrix3());
        w.NotifyDependents(ForeverInterval, PART_GEOM, REFMSG_CHANGE, NOTIFY_ALL, 1);
        return CREATE_STOP;
    }
    case MOUSE_POINT:
    case MOUSE_SNAPCLICK: {
        const Point3 p = vpt->SnapScreenPoint(m, 1);
        // The first click is exempt, since lastCreationPoint may hold a point of an earlier wall
        // or the zero set on abort; a later repeat would add a section without length.
        if (point != 0 && p == wallCreation.lastCreationPoint) return CREATE_CONTINUE;
        wallCreation.lastCreationPoint = p;
        if (point == 0) {
            wallCreation.Start(&w);
            w.RemoveAllPoints();
            w.RemoveAllSections();
            w.AddPoint(p);
            w.AddPoint(p);
            w.AddSection(-2, -1, Now());
            Interface* ip = GetCOREInterface();
            if (ip && w.insertManager) w.insertManager->BindNode(ip->GetSelectedNode(0), false);
        } else {
            PlaceFollowingPoint(w, vpt, p);
        }
        RebuildEnds(w);
        NotifyAndRedraw(w, CreationRedraw);
        return CREATE_CONTINUE;
    }
    case MOUSE_MOVE: {
        if (point == 0) return CREATE_STOP;
        const Point3 p = vpt->SnapScreenPoint(m, 1);
        if (!(flags & MOUSE_LBUTTON) && p == wallCreation.lastCreationPoint) return CREATE_CONTINUE;
        w.WallCommand(WallCmdSetPoint, -1, &p, Matrix3());
        w.WallCommand(WallCmdRefitSection, -1, nullptr, Matrix3());
        w.WallCommand(WallCmdJointDirty, -1, nullptr, Matrix3());
        NotifyAndRedraw(w, CreationRedraw);
        return CREATE_CONTINUE;
    }
    case MOUSE_FREEMOVE:
        vpt->ShowSnapPreview(m, m, nullptr, 1);
        break;
    default:
        break;
    }
    if (Interface* ip = GetCOREInterface()) ip->RedrawViewports(ip->GetTime(), CreationRedraw);
    return CREATE_CONTINUE;
}
