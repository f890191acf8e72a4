/*
 * Turns mouse input into wall edits while one of the wall's command modes is current. WallModes
 * owns the modes, and Press and ToggleMode enter or leave them through the host, which gets the
 * mouse proc from the mode. The create mode's proc is written out here; it keeps its chain in the
 * shared wallCreation, which the mode resets on entry and reads on exit to decide whether the undo
 * hold is accepted or cancelled. A mode that pushes a level on the wall when entered must pop it
 * when left.
 */
#include "wall_command_modes.h"

#include "custcont.h"
#include "hold.h"
#include "inode.h"
#include "talvuwall.h"
#include "viewport.h"
#include "wall_creation.h"
#include "wall_mouse_procs.h"
#include "wall_mouse_tools.h"
#include "wall_object.h"
#include "wall_restore.h"
#include "windows.h"

namespace {

constexpr int CreateWallModeId = 0x15312;
constexpr int ConnectModeId = 0x15313;
constexpr int RefineModeId = 0x15314;
constexpr int InsertModeId = 0x15315;
constexpr int SegmentBreakModeId = 0x15316;
constexpr int ProfileInsertModeId = 0x15317;
constexpr int CreateWallButton = 1056;
constexpr int ConnectButton = 1050;
constexpr int VertexRefineButton = 1042;
constexpr int SegmentBreakButton = 1051;
constexpr int ProfileInsertButton = 1010;
// The level at which the sections show their axes, for picking a place on one.
constexpr int AxisLevel = 6;
constexpr int WallCreatedLabel = 40190;
constexpr RefMessage ForegroundMessage = 0x70;
constexpr DWORD ModeRedraw = 8;

void Redraw(Interface* ip) {
    ip->RedrawViewports(ip->GetTime(), ModeRedraw);
}

class CreateWallMouseProc : public MouseCallBack {
public:
    explicit CreateWallMouseProc(WallObject* wall) : wall(wall) {}
    int proc(HWND, int msg, int point, int flags, IPoint2 m) override {
        Interface* ip = GetCOREInterface();
        ViewExp* vpt = ip ? ip->ActiveViewport() : nullptr;
        if (!vpt) return 0;
        const int result = handle(*ip, vpt, msg, point, flags, m);
        // Keeping the message handling in a separate method means this one release covers all of
        // its returns.
        ip->ReleaseViewport(vpt);
        return result;
    }
    int override(int) override { return CLICK_DRAG_CLICK; }

private:
    int handle(Interface& ip, ViewExp* vpt, int msg, int point, int flags, IPoint2 m);
    int abort();
    void firstClick(ViewExp* vpt, const Point3& p, const Matrix3& objectTM);

    WallObject* wall;
};

// Ends the chain being drawn. The wall's last point only trails the cursor, so a count of 3 means
// one section has been clicked into place. Clicks at A and B bring the count to 2, then 3: the
// trailing point goes, A to B stays, and chainMade tells ExitMode to keep it. After A alone the
// count is 2 and no chain is finished.
int CreateWallMouseProc::abort() {
    wallCreation.Stop();
    WallObject& w = *wall;
    int& count = wallCreation.chainPointCount;
    if (count >= 3) {
        wallCreation.chainMade = true;
        count = 0;
        w.DeletePoint(-1, false);
        w.JoinSection(-1);
        w.WallCommand(WallCmdRebuild, -1, nullptr, Matrix3());
        w.NotifyDependents(ForeverInterval, PART_GEOM, REFMSG_CHANGE, NOTIFY_ALL, 1);
        return 1;
    }
    if (count > 0 && wallCreation.chainMade) w.DeletePoint(-1, false);
    // With no finished chain, cancelling brings back the wall as firstClick recorded it. Once one
    // is finished the hold stays open, or the earlier chains would be lost too.
    if (!wallCreation.chainMade && theHold.Holding()) theHold.Cancel();
    count = 0;
    w.WallCommand(WallCmdRebuild, -1, nullptr, Matrix3());
    NotifyAndRedraw(w, ModeRedraw);
    return 0;
}

void CreateWallMouseProc::firstClick(ViewExp* vpt, const Point3& p, const Matrix3& objectTM) {
    WallObject& w = *wall;
    wallCreation.chainPointCount = 1;
    // An abort may have cancelled the hold that EnterMode opened, so the next chain opens a new
    // one.
    if (!theHold.Holding()) {
        theHold.Begin();
        wallCreation.modeHoldOpen = true;
    }
    // Recorded before any point is added. Later chains need no second record, since an abort
    // leaves the hold open after a finished chain and this one already holds the state before them
    // all.
    if (theHold.Holding() && !wallCreation.chainMade) theHold.Put(new WallRestore(wall));
    wallCreation.Start(wall);
    const int k = w.FindScreenPoint(vpt, p, &objectTM);
    const TimeValue t = GetCOREInterface()->GetTime();
    // A start on an existing point, other than the last, can share it if the user agrees; then
    // only the trailing point is added. Otherwise two equal points go in, the start and the one
    // that trails the cursor. Both ways leave the count at 2.
    if (k >= 0 && k < static_cast<int>(w.points.size()) - 1 && UserWantsWeld()) {
        w.AddPoint(p);
        w.AddSection(k, -1, t);
        ++wallCreation.chainPointCount;
        return;
    }
    w.AddPoint(p);
    w.AddPoint(p);
    w.AddSection(-2, -1, t);
    ++wallCreation.chainPointCount;
}

int CreateWallMouseProc::handle(Interface& ip, ViewExp* vpt, int msg, int point, int flags, IPoint2 m) {
    WallObject& w = *wall;
    const Matrix3 objectTM = EditedObjectTransform(ip);
    switch (msg) {
    case MOUSE_ABORT:
        return abort();
    case MOUSE_POINT:
    case MOUSE_SNAPCLICK: {
        const Point3 p = SnappedObjectPoint(vpt, m, objectTM);
        // A click on the spot of the previous one is swallowed, so letting the button go where it
        // was pressed makes no section of zero length. The comparison is exact, on snapped points
        // in object space.
        if (point != 0 && p == wallCreation.lastCreationPoint) return 1;
        wallCreation.lastCreationPoint = p;
        if (point == 0) {
            firstClick(vpt, p, objectTM);
        } else {
            PlaceFollowingPoint(w, vpt, p, &objectTM);
            ++wallCreation.chainPointCount;
        }
        RebuildEnds(w);
        NotifyAndRedraw(w, ModeRedraw);
        return 1;
    }
    case MOUSE_MOVE: {
        // Before the first click there is no trailing point, and index -1 below would move a point
        // that already belongs to the wall.
        if (point == 0) return 1;
        const Point3 p = SnappedObjectPoint(vpt, m, objectTM);
        if (!(flags & MOUSE_LBUTTON) && p == wallCreation.lastCreationPoint) return 1;
        w.WallCommand(WallCmdSetPoint, -1, &p, Matrix3());
        w.WallCommand(WallCmdRefitSection, -1, nullptr, Matrix3());
        NotifyAndRedraw(w, ModeRedraw);
        return 1;
    }
    case MOUSE_FREEMOVE:
        vpt->ShowSnapPreview(m, m, nullptr, 1);
        break;
    // Without a finished chain nothing is accepted here: a hold that the mode opened is left for
    // ExitMode to cancel.
    case MOUSE_PROPCLICK:
        if (wallCreation.chainMade) {
            // The centre is in object space; the node moves by it in the world, turned and
            // scaled as the wall is.
            const Point3 centre = w.CentrePoints();
            ip.MoveSceneNode(ip.GetTime(), Matrix3(), VectorTransform(objectTM, centre), 0, 1, 0, 0);
            theHold.Accept(LoadResText(WallCreatedLabel));
        }
        wallCreation.chainPointCount = 0;
        wallCreation.chainMade = false;
        ip.ExitToStandardMode(1);
        return 0;
    default:
        break;
    }
    Redraw(&ip);
    return 1;
}

}  // namespace

void WallForegroundCallback::callback(TimeValue t, IObjParam*) {
    if (wall) wall->NotifyDependents(Interval(t, t), PART_TOPO, ForegroundMessage, NOTIFY_ALL, 1);
}

WallCommandMode::WallCommandMode(WallObject* wall, int id, int pointsPerCycle, int button,
                                 std::unique_ptr<MouseCallBack> proc)
    : button(button), wall(wall), id(id), pointsPerCycle(pointsPerCycle), foreground(wall), proc(std::move(proc)) {}

// The mode keeps ownership of the proc; the caller must not delete it.
MouseCallBack* WallCommandMode::MouseProc(int* numPoints) {
    if (numPoints) *numPoints = pointsPerCycle;
    return proc.get();
}

// Compares addresses, so another mode's callback counts as a change of foreground even if it
// serves the same wall.
BOOL WallCommandMode::ChangeFG(CommandMode* oldMode) {
    return !oldMode || oldMode->ChangeFGProc() != &foreground;
}

void WallCommandMode::PressButton(int on) {
    // A negative id stands for no button, as in InsertMode until Press gives it one.
    if (!window || button < 0) return;
    if (ICustButton* b = GetICustButton(GetDlgItem(window, button))) {
        b->SetPressed(on);
        ReleaseICustButton(b);
    }
}

CreateWallMode::CreateWallMode(WallObject* wall)
    : WallCommandMode(wall, CreateWallModeId, WallOpenCycle, CreateWallButton,
                      std::make_unique<CreateWallMouseProc>(wall)) {}

void CreateWallMode::EnterMode() {
    PressButton(1);
    wallCreation.chainPointCount = 0;
    wallCreation.chainMade = false;
    // A hold that is already open belongs to someone else; modeHoldOpen stays unset for it, so
    // that ExitMode leaves it alone.
    if (!theHold.Holding()) {
        theHold.Begin();
        wallCreation.modeHoldOpen = true;
    }
}

void CreateWallMode::ExitMode() {
    PressButton(0);
    wallCreation.Stop();
    // Accepting makes all the chains of one visit a single undo step. Without a finished chain the
    // cancel also takes away the points of one still being drawn.
    if (wallCreation.modeHoldOpen && theHold.Holding()) {
        if (wallCreation.chainMade)
            theHold.Accept(LoadResText(WallCreatedLabel));
        else
            theHold.Cancel();
    }
    wallCreation.modeHoldOpen = false;
    wallCreation.chainPointCount = 0;
    wallCreation.chainMade = false;
}

ConnectMode::ConnectMode(WallObject* wall)
    : WallCommandMode(wall, ConnectModeId, 2, ConnectButton, std::make_unique<ConnectMouseProc>(wall)) {}

RefineMode::RefineMode(WallObject* wall)
    : WallCommandMode(wall, RefineModeId, 1, VertexRefineButton, std::make_unique<RefineMouseProc>(wall)) {}

void RefineMode::EnterMode() {
    PressButton(1);
    // Paired with the PopLevel in ExitMode; a missing pop would leave the wall at the axis level.
    wall->PushLevel(AxisLevel);
    if (Interface* ip = GetCOREInterface()) ip->ForceFullRedraw(1);
}

void RefineMode::ExitMode() {
    PressButton(0);
    wall->PopLevel();
    if (Interface* ip = GetCOREInterface()) ip->ForceFullRedraw(1);
}

InsertMode::InsertMode(WallObject* wall)
    : WallCommandMode(wall, InsertModeId, WallOpenCycle, -1, std::make_unique<InsertMouseProc>(wall)) {}

InsertMouseProc& InsertMode::Proc() const {
    // The cast relies on the constructor above passing an InsertMouseProc; change the two
    // together.
    return static_cast<InsertMouseProc&>(*OwnProc());
}

void InsertMode::EnterMode() {
    PressButton(1);
    wall->PushLevel(AxisLevel);
    if (Interface* ip = GetCOREInterface()) Redraw(ip);
    if (!theHold.Holding()) {
        theHold.Begin();
        // Set only when the hold was opened here, so the proc can tell its own hold from one that
        // was already open.
        Proc().ownsHold = true;
    }
}

void InsertMode::ExitMode() {
    PressButton(0);
    Proc().finish();
    wall->PopLevel();
    if (Interface* ip = GetCOREInterface()) Redraw(ip);
}

SegmentBreakMode::SegmentBreakMode(WallObject* wall)
    : WallCommandMode(wall, SegmentBreakModeId, 1, SegmentBreakButton, std::make_unique<SegmentBreakMouseProc>(wall)) {}

ProfileInsertMode::ProfileInsertMode(WallObject* wall)
    : WallCommandMode(wall, ProfileInsertModeId, WallOpenCycle, ProfileInsertButton,
                      std::make_unique<ProfileInsertMouseProc>(wall)) {}

ProfileInsertMouseProc& ProfileInsertMode::Proc() const {
    return static_cast<ProfileInsertMouseProc&>(*OwnProc());
}

void ProfileInsertMode::ExitMode() {
    PressButton(0);
    Proc().finish();
}

void ToggleMode(CommandMode* mode) {
    Interface* ip = GetCOREInterface();
    if (!ip || !mode) return;
    // Pressing the button of the current mode a second time leaves it.
    if (ip->CurrentCommandMode() == mode)
        ip->ExitToStandardMode(1);
    else
        ip->EnterCommandMode(mode);
}

WallModes::WallModes(WallObject* wall)
    : createWall(std::make_unique<CreateWallMode>(wall)), connect(std::make_unique<ConnectMode>(wall)),
      refine(std::make_unique<RefineMode>(wall)), insert(std::make_unique<InsertMode>(wall)),
      segmentBreak(std::make_unique<SegmentBreakMode>(wall)), profileInsert(std::make_unique<ProfileInsertMode>(wall)) {
}

WallModes::~WallModes() {
    if (Interface* ip = GetCOREInterface()) {
        // The host works with plain pointers to the modes, so they are taken from it before the
        // members are destroyed.
        for (WallCommandMode* mode : all()) ip->RemoveCommandMode(mode);
    }
}

void WallModes::ShowOn(HWND page, std::initializer_list<WallCommandMode*> shown) {
    // The page is where PressButton looks for the mode's button; without one it does nothing.
    for (WallCommandMode* mode : shown) mode->window = page;
}

// A mode leaves the host while its page is still there, so that its button is released.
void WallModes::PageGone(HWND page) {
    Interface* ip = GetCOREInterface();
    for (WallCommandMode* mode : all()) {
        if (mode->window != page) continue;
        if (ip) ip->RemoveCommandMode(mode);
        // Cleared only after the removal, because ExitMode needs the window to release the button.
        mode->window = nullptr;
    }
}

void WallModes::Press(WallCommandMode* mode, int button) {
    Interface* ip = GetCOREInterface();
    if (!ip || !mode) return;
    // Set before the toggle, since EnterMode presses this button. A mode that is already current
    // keeps its id, so that leaving it releases the button that was pressed on entry, even if
    // another one was used to leave.
    if (ip->CurrentCommandMode() != mode) mode->button = button;
    ToggleMode(mode);
}
