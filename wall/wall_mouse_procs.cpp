/*
 * Turns viewport mouse messages into edits of one wall: connecting vertices, adding or splitting
 * at a clicked section, and inserting profile knots. Messages enter through proc, which finds the
 * viewport and passes them to the mode's handle. Clicks are resolved to an element by hit testing
 * and the cursor is converted to object or profile space before the wall is changed. The two
 * inserting modes keep state between messages and record a WallRestore in the undo hold before
 * their first change; their finish must run to close that hold and reset the state.
 */
#include "wall_mouse_procs.h"

#include <cmath>

#include "assert1.h"
#include "graphicswindow.h"
#include "hold.h"
#include "inode.h"
#include "object.h"
#include "talvuwall.h"
#include "viewport.h"
#include "wall_creation.h"
#include "wall_editing.h"
#include "wall_mouse_tools.h"
#include "wall_object.h"
#include "wall_restore.h"

namespace {

constexpr DWORD ModeRedraw = 8;
// SetModeCursor loads these ids as cursor resources of the module, so they must match its
// resources.
constexpr int VertexCursor = 101;
constexpr int BreakCursor = 104;
constexpr int ConnectCursor = 106;
constexpr int InsertCursor = 1057;
constexpr int RefineCursor = 1058;
constexpr int SectionRefineLabel = 40193;
constexpr int InsertProfileVertexLabel = 40207;
constexpr int InvalidViewText = 40212;
constexpr int ProfileTestLevel = 5;
constexpr int PromptMilliseconds = 1000;

// Whether an element is under the cursor, for the cursor's shape.
bool Over(WallObject& wall, ViewExp* vpt, IPoint2 m, int level = 0) {
    // The test may stop at its first hit because only the presence of an element matters here, not
    // which one is closest.
    return ClosestSubObjectHit(wall, vpt, m, HIT_ABORTONHIT, level) >= 0;
}

// Where the cursor meets the section's path, in the wall's object space.
Point3 PathPointAt(ViewExp* vpt, const WallSection& section, IPoint2 m, const Matrix3& objectTM) {
    GraphicsWindow* gw = vpt->getGW();
    HitRegion region;
    // The region and the transform belong to the graphics window and must be set before the pick.
    // Setting the object transform there lets the section test its path in the wall's own
    // coordinates.
    MakeHitRegion(region, HITTYPE_POINT, 1, 4, &m);
    gw->SetGraphicsHitRegion(&region);
    gw->SetGraphicsTransform(objectTM);
    return section.PickPathParameter(gw, region);
}

}  // namespace

int WallMouseProc::proc(HWND hwnd, int msg, int point, int flags, IPoint2 m) {
    Interface* ip = GetCOREInterface();
    if (!ip || !edited) return 0;
    // The guard holds the viewport for the whole of handle and releases it on every return.
    ModeViewport vpt(*ip, hwnd);
    if (!vpt.get()) return 0;
    return handle(*ip, vpt.get(), hwnd, msg, point, flags, m);
}

// Drawing is by XOR, so a second call with the same ends erases the band. bandShown records
// whether it is on screen, and the ends must not change while it is.
void ConnectMouseProc::band(HWND hwnd) const {
    DrawXorLine(hwnd, bandStart, bandEnd);
}

int ConnectMouseProc::handle(Interface& ip, ViewExp* vpt, HWND hwnd, int msg, int point, int flags, IPoint2 m) {
    WallObject& wall = w();
    int result = 1;
    switch (msg) {
    case MOUSE_ABORT:
        if (bandShown) band(hwnd);
        bandShown = false;
        result = 0;
        break;
    case MOUSE_POINT:
    case MOUSE_SNAPCLICK:
        if (point == 0) {
            // A miss gives -1 and result 0. The band starts with both ends at the click and is
            // stretched by later moves.
            first = ClosestSubObjectHit(wall, vpt, m, 0);
            bandStart = bandEnd = m;
            bandShown = first >= 0;
            if (bandShown) band(hwnd);
            result = first >= 0 ? 1 : 0;
            break;
        }
        if (point != 1) assert1(902, "MouseCallbacks");
        // The band is erased before the wall is changed, while its ends are still those it was
        // drawn with.
        if (bandShown) band(hwnd);
        bandShown = false;
        if (point == 1) {
            const int second = ClosestSubObjectHit(wall, vpt, m, 0);
            // CanConnect refuses the first vertex itself and a pair already joined in either
            // direction, so such a click ends the cycle without a new section.
            if (first >= 0 && second >= 0 && wall.CanConnect(first, second)) wall.ConnectPoints(first, second);
        }
        result = 0;
        break;
    case MOUSE_MOVE:
        // While the button is held the band is left as it is and only the cursor shape is updated.
        if (flags & MOUSE_LBUTTON) {
            SetModeCursor(Over(wall, vpt, m) ? VertexCursor : 0);
            break;
        }
        // The old line has to be erased before bandEnd changes; otherwise its XOR copy would stay
        // on screen.
        if (bandShown) band(hwnd);
        bandEnd = m;
        band(hwnd);
        bandShown = true;
        {
            // A vertex the first one cannot join shows the arrow, like no vertex at all.
            const int over = ClosestSubObjectHit(wall, vpt, m, HIT_ABORTONHIT);
            SetModeCursor(over >= 0 && wall.CanConnect(first, over) ? ConnectCursor : 0);
        }
        break;
    case MOUSE_FREEMOVE:
        vpt->ShowSnapPreview(m, m, nullptr, 1);
        SetModeCursor(Over(wall, vpt, m) ? VertexCursor : 0);
        break;
    case MOUSE_PROPCLICK:
        ip.ExitToStandardMode(1);
        return 0;
    default:
        break;
    }
    NotifyAndRedraw(wall, ModeRedraw);
    return result;
}

int RefineMouseProc::handle(Interface& ip, ViewExp* vpt, HWND, int msg, int, int, IPoint2 m) {
    WallObject& wall = w();
    switch (msg) {
    case MOUSE_POINT:
    case MOUSE_SNAPCLICK: {
        const int s = ClosestSubObjectHit(wall, vpt, m, 0);
        // A miss gives -1, so the section is looked up and tested before anything is done with it.
        if (const WallSection* section = wall.SectionAt(s)) {
            // activeView is set only for the duration of the call and cleared straight after, so
            // the wall does not keep a viewport that proc is about to release.
            wall.activeView = vpt;
            const Point3 p = PathPointAt(vpt, *section, m, EditedObjectTransform(ip));
            if (!wall.RefineSection(s, p, true)) ReportTooCloseToEnd(ip);
            wall.activeView = nullptr;
        }
        return 0;
    }
    case MOUSE_FREEMOVE:
        vpt->ShowSnapPreview(m, m, nullptr, 1);
        SetModeCursor(Over(wall, vpt, m) ? RefineCursor : 0);
        return 1;
    case MOUSE_PROPCLICK:
        ip.ExitToStandardMode(1);
        return 0;
    default:
        return 1;
    }
}

int SegmentBreakMouseProc::handle(Interface& ip, ViewExp* vpt, HWND, int msg, int, int, IPoint2 m) {
    WallObject& wall = w();
    switch (msg) {
    case MOUSE_POINT:
    case MOUSE_SNAPCLICK: {
        const int s = ClosestSubObjectHit(wall, vpt, m, 0);
        if (!wall.SectionAt(s)) return 0;
        wall.activeView = vpt;
        // Unlike refining, which picks a point on the path, the break uses the cursor snapped on
        // the construction plane and brought into object space.
        const bool done = wall.BreakSegment(s, SnappedObjectPoint(vpt, m, EditedObjectTransform(ip)));
        wall.activeView = nullptr;
        if (done) return 0;
        ReportTooCloseToEnd(ip);
        return 1;
    }
    case MOUSE_FREEMOVE:
        vpt->ShowSnapPreview(m, m, nullptr, 1);
        SetModeCursor(Over(wall, vpt, m) ? BreakCursor : 0);
        return 1;
    case MOUSE_PROPCLICK:
        ip.ExitToStandardMode(1);
        return 1;
    default:
        return 1;
    }
}

// The chosen section is refitted first, then the command is repeated with -1, and the joints are
// marked last, once the sections have their new shape.
void InsertMouseProc::rebuild() {
    WallObject& wall = w();
    wall.WallCommand(WallCmdRefitSection, section, nullptr, Matrix3());
    wall.WallCommand(WallCmdRefitSection, -1, nullptr, Matrix3());
    wall.WallCommand(WallCmdJointDirty, -1, nullptr, Matrix3());
}

// The point set is the one at index -1, the vertex added by the latest insertion, which floats
// until the next click.
void InsertMouseProc::followCursor(ViewExp* vpt, IPoint2 m, const Matrix3& objectTM) {
    const Point3 p = SnappedObjectPoint(vpt, m, objectTM);
    w().WallCommand(WallCmdSetPoint, -1, &p, Matrix3());
    rebuild();
}

// Two insertions or more keep all but the one still following the cursor; one is taken back
// with the hold, and so is a hold the mode opened for a cycle that inserted nothing.
void InsertMouseProc::finish() {
    WallObject& wall = w();
    // The state is reset on every path, so a second call, for instance when the mode is left after
    // a right click, finds no insertions and no hold of its own and does nothing.
    section = -1;
    inserting = false;
    // Three clicks have inserted three vertices, of which the last is still floating: two stay.
    // The removal and the rebuild come before Accept so that they belong to the same undo step.
    if (count >= 2) {
        wall.RemoveLastSectionAndPoint(-1, -1);
        wall.WallCommand(WallCmdRebuild, -1, nullptr, Matrix3());
        if (theHold.Holding()) theHold.Accept(LoadResText(SectionRefineLabel));
    } else if ((count == 1 || ownsHold) && theHold.Holding()) {
        theHold.Cancel();
    }
    ownsHold = false;
    count = 0;
}

int InsertMouseProc::handle(Interface& ip, ViewExp* vpt, HWND, int msg, int point, int, IPoint2 m) {
    WallObject& wall = w();
    const Matrix3 objectTM = EditedObjectTransform(ip);
    int result = 1;
    switch (msg) {
    case MOUSE_POINT:
    case MOUSE_SNAPCLICK: {
        // The section is picked only at the start of a cycle; later clicks go on with the same
        // index, wherever the cursor is.
        if (!inserting) section = ClosestSubObjectHit(wall, vpt, m, 0);
        const WallSection* target = wall.SectionAt(section);
        if (!target) {
            section = -1;
            result = 0;
            break;
        }
        // The restore record is put in before the first insertion, so cancelling the hold brings
        // back the wall as it was before the cycle. Later clicks add no record. A hold that is
        // already open is used and not marked as owned.
        if (point == 0) {
            if (!theHold.Holding()) {
                theHold.Begin();
                ownsHold = true;
            }
            theHold.Put(new WallRestore(edited));
        }
        wall.activeView = vpt;
        // The path point is worked out as an argument, before RefineSection changes the section
        // that target points to.
        const bool done = wall.RefineSection(section, PathPointAt(vpt, *target, m, objectTM), false);
        wall.activeView = nullptr;
        if (!done) {
            // The cycle ends here, so it ends as an abort would: nothing is left floating.
            ReportTooCloseToEnd(ip);
            finish();
            result = 0;
            break;
        }
        inserting = true;
        ++count;
        rebuild();
        break;
    }
    case MOUSE_MOVE:
        // Before the first click there is no floating vertex, and following the cursor would drag
        // an existing point.
        if (point == 0) return 1;
        followCursor(vpt, m, objectTM);
        break;
    case MOUSE_FREEMOVE:
        vpt->ShowSnapPreview(m, m, nullptr, 1);
        if (inserting)
            followCursor(vpt, m, objectTM);
        else
            SetModeCursor(Over(wall, vpt, m) ? InsertCursor : 0);
        break;
    case MOUSE_ABORT:
        finish();
        result = 0;
        break;
    case MOUSE_PROPCLICK:
        // The cycle is closed before the mode is left, so its hold is settled while the counts are
        // still known.
        finish();
        ip.ExitToStandardMode(1);
        return 0;
    default:
        break;
    }
    NotifyAndRedraw(wall, ModeRedraw);
    return result;
}

// The view must look at the profile plane (the construction grid's) within 60 degrees of its
// normal; without the grid there is nothing to look along.
bool ProfileInsertMouseProc::viewFaces(Interface&, ViewExp* vpt) const {
    INode* grid = wallEditing.gridNode;
    if (!grid) return true;
    // The hold is suspended while the grid's transform is evaluated, so that a mere query records
    // nothing for undo.
    theHold.Suspend();
    const Point3 normal = grid->GetObjectTransform(0).GetRow(2);
    theHold.Resume();
    // Row 2 of the inverted view transform is the view's depth axis in world space, the space of
    // the grid's normal.
    const Point3 view = Inverse(vpt->GetViewTransform()).GetRow(2);
    if (Length(normal) == 0.0f || Length(view) == 0.0f) return false;
    // The cosine of 60 degrees is 0.5. A view tilted 45 degrees gives about 0.71 and passes, one
    // tilted 80 degrees gives about 0.17 and fails. The absolute value lets the plane be seen from
    // behind as well.
    return std::fabs(DotProd(Normalize(view), Normalize(normal))) >= 0.5f;
}

// The cursor is snapped in the plane of the section's own profile, so that the knot lies on the
// outline it is inserted into whatever plane the grid shows.
bool ProfileInsertMouseProc::planePoint(Interface& ip, ViewExp* vpt, IPoint2 m, Point3& p) const {
    const WallSection* s = edited->SectionAt(section);
    if (!s) return false;
    // The profile plane is given in the wall's object space, so the node's transform is applied
    // after it to place it in the world.
    Matrix3 plane = s->profile.planeMatrix * EditedObjectTransform(ip);
    p = vpt->SnapScreenPoint(m, 1, &plane);
    p.z = 0.0f;
    return true;
}

void ProfileInsertMouseProc::follow(Interface& ip, ViewExp* vpt, IPoint2 m) {
    Point3 p;
    if (knot < 0 || !planePoint(ip, vpt, m, p)) return;
    WallSection& s = *edited->SectionAt(section);
    // knot holds the segment that was clicked; the inserted knot sits one place after it, hence
    // knot + 1 here as at the insertion.
    s.profile.MoveProfileKnot(p.x, p.y, knot + 1);
    // Both flags are needed: the first makes BuildParts extrude the section again, the second
    // makes UpdateMesh leave the cached wall mesh.
    s.built = 0;
    edited->meshValid.SetEmpty();
}

// The section index is deliberately left set: the abort branch still needs it to refit the profile
// and clears it afterwards.
void ProfileInsertMouseProc::finish() {
    if (inserting && section >= 0 && knot >= 0) {
        if (theHold.Holding()) theHold.Accept(LoadResText(InsertProfileVertexLabel));
    } else if (ownsHold && theHold.Holding()) {
        theHold.Cancel();
    }
    ownsHold = false;
    inserting = false;
    knot = -1;
}

int ProfileInsertMouseProc::handle(Interface& ip, ViewExp* vpt, HWND, int msg, int, int, IPoint2 m) {
    WallObject& wall = w();
    // Abort and right click skip the view test, because they have to close the insertion whatever
    // the view shows.
    if (msg != MOUSE_ABORT && msg != MOUSE_PROPCLICK && !viewFaces(ip, vpt)) {
        ip.ShowTimedPrompt(LoadResText(InvalidViewText), PromptMilliseconds);
        return 0;
    }
    int result = 1;
    switch (msg) {
    case MOUSE_POINT:
    case MOUSE_SNAPCLICK: {
        // The second click only ends the drag: the knot stays where the last move put it, and no
        // new one is inserted.
        if (inserting) {
            finish();
            result = 0;
            break;
        }
        const int hit = ClosestSubObjectHit(wall, vpt, m, 0, ProfileTestLevel);
        if (!wall.SectionAt(hit)) {
            result = 0;
            break;
        }
        if (!theHold.Holding()) {
            theHold.Begin();
            ownsHold = true;
        }
        // The record must hold the profile as it was, so it is put in before InsertProfileKnot.
        theHold.Put(new WallRestore(edited));
        section = hit;
        WallSection& s = *wall.SectionAt(hit);
        knot = s.profile.NearestProfileSegment(vpt, m, EditedObjectTransform(ip));
        if (knot < 0) {
            assert1(1764, "MouseCallbacks");
            result = 0;
            break;
        }
        Point3 p;
        if (planePoint(ip, vpt, m, p) && s.profile.InsertProfileKnot(p, knot + 1, true)) {
            s.built = 0;
            wall.meshValid.SetEmpty();
            // Only a successful insertion sets this, and finish relies on it to choose between
            // keeping the hold and cancelling one the mode opened.
            inserting = true;
        }
        break;
    }
    case MOUSE_MOVE:
        if (inserting) follow(ip, vpt, m);
        break;
    case MOUSE_FREEMOVE:
        vpt->ShowSnapPreview(m, m, nullptr, 1);
        if (inserting)
            follow(ip, vpt, m);
        else
            SetModeCursor(Over(wall, vpt, m, ProfileTestLevel) ? InsertCursor : 0);
        break;
    case MOUSE_ABORT:
        finish();
        if (WallSection* s = wall.SectionAt(section)) s->RefitSectionProfile(wall);
        section = -1;
        break;
    case MOUSE_PROPCLICK:
        finish();
        section = -1;
        ip.ExitToStandardMode(1);
        return -1;
    default:
        break;
    }
    NotifyAndRedraw(wall, ModeRedraw);
    return result;
}
