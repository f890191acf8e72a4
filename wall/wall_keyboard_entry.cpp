/*
 * Dialog messages arrive in DlgProc, while redraws arrive in proc and lead to followView, which
 * alone records the plane and the axes the fields stand for. addPoint opens the wall: it makes the
 * node inside a super hold, and each later point adds a section as a step of its own. finish,
 * close, end and a changed view all go through complete, which places the node and accepts the
 * super hold; giveUp cancels it instead. The flag wallEditing.keyboardEntryInProgress tells these
 * paths whether such a wall is open, so it must be tested before either of them.
 */
#include "wall_keyboard_entry.h"

#include <cmath>

#include "custcont.h"
#include "hold.h"
#include "inode.h"
#include "talvuwall.h"
#include "viewport.h"
#include "wall_editing.h"
#include "wall_object.h"
#include "wall_restore.h"
#include "wall_rollup_controls.h"

namespace {

enum KeyboardEntryControl {
    XEdit = 3019,
    XSpinner = 3020,
    YEdit = 3021,
    YSpinner = 3022,
    ZEdit = 3024,
    ZSpinner = 3025,
    AddPointButton = 3061,
    CloseButton = 3026,
    FinishButton = 3027,
    PickSplineButton = 3023,
};

// One bit for each axis, so the two axes of a plane can be or'ed into one number and tested
// singly.
constexpr int AxisX = 1;
constexpr int AxisY = 2;
constexpr int AxisZ = 4;

constexpr int TooFewPointsText = 40188;
constexpr int RepeatedPointText = 40189;
constexpr int TooFewToCloseText = 40213;
constexpr int PromptMilliseconds = 1000;
constexpr DWORD CreationRedraw = 2;
constexpr float ViewTolerance = 0.00001f;
constexpr float FieldLimit = 999999999.0f;
constexpr const char* CreateLabel = "Create";

struct Field {
    int edit;
    int spinner;
    int axis;
};
constexpr Field fields[] = {{XEdit, XSpinner, AxisX}, {YEdit, YSpinner, AxisY}, {ZEdit, ZSpinner, AxisZ}};

// The axis along which a row lies, or the fallback.
int RowAxis(const Point3& row, int fallback) {
    // Only a component of exactly 1 or -1 counts, whatever its sign. A row turned within the
    // plane, such as (0.7, 0.7, 0), gets the fallback.
    const int axes[] = {AxisX, AxisY, AxisZ};
    for (int i = 0; i < 3; ++i)
        if (std::fabs(row[i]) == 1.0f) return axes[i];
    return fallback;
}

// Row 3, the translation, is compared too, so a plane that only moved counts as another view.
bool SameView(const Matrix3& a, const Matrix3& b) {
    for (int r = 0; r < 4; ++r)
        if (Length(a.GetRow(r) - b.GetRow(r)) > ViewTolerance) return false;
    return true;
}

void Redraw(Interface* ip) {
    ip->RedrawViewports(ip->GetTime(), CreationRedraw);
}

void Focus(HWND page, int edit) {
    SetFocus(GetDlgItem(page, edit));
}

// One change of the typed wall, under the super hold.
class PointStep {
public:
    // Must be constructed before the wall is changed, so that the restore object is already in the
    // hold.
    explicit PointStep(WallObject* wall) {
        theHold.Begin();
        theHold.Put(new WallRestore(wall));
    }
    ~PointStep() { theHold.Accept(CreateLabel); }
};

}  // namespace

// For rows (1,0,0) and (0,1,0) the result is 1 | 2 = 3; for (1,0,0) and (0,0,1) it is 1 | 4 = 5;
// for (0,1,0) and (0,0,1) it is 2 | 4 = 6.
int ViewAxisBits(const Matrix3& construction) {
    return RowAxis(construction.GetRow(0), AxisX) | RowAxis(construction.GetRow(1), AxisY);
}

WallKeyboardEntryProc::WallKeyboardEntryProc() = default;

WallKeyboardEntryProc::~WallKeyboardEntryProc() = default;

// Null until DlgProc has stored a map, and when the map's block is not a wall.
WallObject* WallKeyboardEntryProc::wall() const {
    return map ? dynamic_cast<WallObject*>(map->GetParamBlock()) : nullptr;
}

float WallKeyboardEntryProc::field(int spinner) const {
    return SpinnerValue(page, spinner);
}

void WallKeyboardEntryProc::resetFields() {
    for (const Field& f : fields) ShowSpinnerValue(page, f.spinner, 0.0f);
}

void WallKeyboardEntryProc::enableFields() {
    for (const Field& f : fields)
        if (ISpinnerControl* spin = GetISpinner(GetDlgItem(page, f.spinner))) {
            spin->Enable((axisBits & f.axis) ? 1 : 0);
            ReleaseISpinner(spin);
        }
}

void WallKeyboardEntryProc::start(HWND window) {
    page = window;
    pickSpline.page = page;
    SetUpCheckButton(page, PickSplineButton, 0);
    for (const Field& f : fields) SetUpSpinner(page, f.edit, f.spinner, WallEditFloat, -FieldLimit, FieldLimit, 0.0f);
    if (Interface* ip = GetCOREInterface()) {
        ip->RegisterRedrawCallback(this);
        // Called at once so that the right fields are enabled before any redraw; seenView is still
        // false the first time, so that view is always taken.
        followView(ip);
    }
}

void WallKeyboardEntryProc::proc(Interface* ip) {
    followView(ip);
}

void WallKeyboardEntryProc::followView(Interface* ip) {
    ViewExp* view = ip->ActiveViewport();
    if (!view) return;
    const Matrix3 tm = view->GetConstructionTransform();
    // This runs after every redraw, so an unchanged view must cost little and leave the typed
    // values alone.
    if (seenView && SameView(tm, construction)) {
        ip->ReleaseViewport(view);
        return;
    }
    // The new plane is stored before the open wall is dealt with. complete and giveUp can cause
    // redraws, and a call coming back through proc then finds the view unchanged and returns. The
    // old plane is kept aside because the points were typed in it.
    const Matrix3 typedPlane = construction;
    construction = tm;
    seenView = true;
    WallObject* w = wall();
    if (w && wallEditing.keyboardEntryInProgress) {
        if (w->points.size() < 2) {
            giveUp();
            ip->ForceFullRedraw(1);
        } else {
            complete(typedPlane);
        }
        resetFields();
    }
    axisBits = ViewAxisBits(tm);
    enableFields();
    ip->ReleaseViewport(view);
}

void WallKeyboardEntryProc::giveUp() {
    WallObject* w = wall();
    // end calls this without testing anything, so the flag keeps SuperCancel from running when no
    // typed wall is open.
    if (!w || !wallEditing.keyboardEntryInProgress) return;
    w->ResetAndRebuild();
    theHold.SuperCancel();
}

BOOL WallKeyboardEntryProc::refuse(int text, DWORD frequency) {
    Interface* ip = GetCOREInterface();
    ip->ShowTimedPrompt(LoadResText(text), PromptMilliseconds);
    Beep(frequency, 100);
    return FALSE;
}

void WallKeyboardEntryProc::addPoint() {
    WallObject* w = wall();
    Interface* ip = GetCOREInterface();
    if (!w || !ip) return;
    // Before the first point the active view is taken again, so the fields read below belong to
    // the plane the wall will lie in.
    if (w->points.empty() && !wallEditing.keyboardEntryInProgress) followView(ip);
    const bool alongX = axisBits & AxisX;
    Focus(page, alongX ? XEdit : YEdit);
    // u and v are coordinates in the plane, hence the zero z. With axis bits 3 they come from X
    // and Y, with 5 from X and Z, with 6 from Y and Z.
    const float u = field(alongX ? XSpinner : YSpinner);
    const float v = field((axisBits & AxisX) && (axisBits & AxisY) ? YSpinner : ZSpinner);
    const Point3 p(u, v, 0.0f);
    if (wallEditing.keyboardEntryInProgress) {
        // Only the point entered last is compared, and exactly; the test comes before the step, so
        // a refused point leaves nothing to undo.
        if (p == lastEntered) {
            refuse(RepeatedPointText, 800);
            return;
        }
        lastEntered = p;
        PointStep step(w);
        w->AddPoint(p);
        w->AddSection(-2, -1, ip->GetTime());
        w->JoinSection(-1);
        w->WallCommand(WallCmdRefitSection, -1, nullptr, Matrix3());
        w->WallCommand(WallCmdJointDirty, -1, nullptr, Matrix3());
        w->NotifyDependents(ForeverInterval, PART_TOPO | PART_GEOM, REFMSG_CHANGE, NOTIFY_ALL, 1);
    } else {
        // The node is part of the typed wall's step; nothing is being created without one.
        theHold.SuperBegin();
        // The flag is set only after this test. If no node was made for this wall, the super hold
        // is cancelled and the next press starts again with a first point.
        if (ip->CreateNodeAtTransform(Matrix3()) != w) {
            theHold.SuperCancel();
            return;
        }
        lastEntered = p;
        PointStep step(w);
        w->AddPoint(p);
        wallEditing.keyboardEntryInProgress = 1;
        w->SetAFlag(A_OBJ_CREATING);
    }
    Redraw(ip);
}

// Needs a wall and an open super hold; the callers check both. typedPlane is the plane of the
// points, which after a change of view is no longer the active one.
void WallKeyboardEntryProc::complete(const Matrix3& typedPlane) {
    WallObject* w = wall();
    Interface* ip = GetCOREInterface();
    const Point3 c = w->CentrePoints();
    ViewExp* active = ip->ActiveViewport();
    const Matrix3 activePlane = active ? active->GetConstructionTransform() : Matrix3();
    if (active) ip->ReleaseViewport(active);
    // The leftmost matrix applies first: the centre is moved out of the typed plane, then
    // expressed in the active one. When both planes are the same they cancel and only the shift to
    // the centre remains.
    ip->SetNodeTransformInPlane(TransMatrix(c) * typedPlane * Inverse(activePlane));
    if (INode* node = NodeShowing(ip, w)) w->insertManager->BindNode(node, false);
    w->WallCommand(WallCmdRebuild, -1, nullptr, Matrix3());
    w->NotifyDependents(ForeverInterval, PART_TOPO | PART_GEOM, REFMSG_CHANGE, NOTIFY_ALL, 1);
    Redraw(ip);
    w->ResetAndRebuild();
    // Accepted last, so that placing the node and the rebuilds belong to the same undo entry as
    // the points.
    theHold.SuperAccept(CreateLabel);
}

BOOL WallKeyboardEntryProc::finish(bool reset) {
    WallObject* w = wall();
    if (!w || !wallEditing.keyboardEntryInProgress || w->points.size() < 2) {
        refuse(TooFewPointsText, 500);
        Redraw(GetCOREInterface());
        return FALSE;
    }
    // While a wall is open, construction is still the plane it was typed in, since followView
    // completes the wall when the plane changes.
    complete(construction);
    if (reset) resetFields();
    return TRUE;
}

// A closing section needs three points: with two it would lie back over the first.
BOOL WallKeyboardEntryProc::close() {
    Focus(page, XEdit);
    WallObject* w = wall();
    // Exactly two points get their own message; with fewer, or with no open wall, finish below
    // refuses.
    if (w && wallEditing.keyboardEntryInProgress && w->points.size() == 2) {
        refuse(TooFewToCloseText, 500);
        Redraw(GetCOREInterface());
        return FALSE;
    }
    if (w && wallEditing.keyboardEntryInProgress && w->points.size() > 2) {
        // The step ends with this block, before finish accepts the super hold around it.
        PointStep step(w);
        w->AddSection(-1, 0, GetCOREInterface()->GetTime());
        w->JoinSection(-1);
    }
    return finish(true);
}

// From the creation command the pick starts; pressed again it ends and creation goes on.
void WallKeyboardEntryProc::pickSplinePressed() {
    Interface* ip = GetCOREInterface();
    // In a command mode other than creation, with no pick running, the press does nothing.
    CommandMode* mode = ip->CurrentCommandMode();
    if (pickSpline.current)
        ip->EndPickMode();
    else if (mode && mode->Class() == CREATE_COMMAND)
        ip->StartPickMode(&pickSpline);
}

void WallKeyboardEntryProc::end() {
    Interface* ip = GetCOREInterface();
    if (pickSpline.current && ip) ip->EndPickMode();
    pickSpline.page = nullptr;
    WallObject* w = wall();
    // With two points or more there is a wall to keep; otherwise giveUp cancels a lone point, or
    // returns if nothing is open.
    if (w && wallEditing.keyboardEntryInProgress && w->points.size() >= 2)
        complete(construction);
    else
        giveUp();
    if (w) w->ResetAndRebuild();
    if (ip) {
        ip->UnregisterRedrawCallback(this);
        Redraw(ip);
    }
    // Cleared last, as the sign to DeleteThis that the page has already been ended.
    page = nullptr;
}

void WallKeyboardEntryProc::DeleteThis() {
    // A page still set here means WM_DESTROY has not come, so the open wall is settled now.
    if (page) end();
    if (Interface* ip = GetCOREInterface()) ip->UnregisterRedrawCallback(this);
    delete this;
}

BOOL WallKeyboardEntryProc::DlgProc(TimeValue, IParamMap* owner, HWND window, UINT msg, WPARAM wParam, LPARAM) {
    // Stored before the message is handled, because wall() finds the wall through it.
    map = owner;
    switch (msg) {
    case WM_INITDIALOG:
        start(window);
        return TRUE;
    case WM_DESTROY:
        end();
        return FALSE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case AddPointButton:
            addPoint();
            return TRUE;
        case CloseButton:
            return close();
        case FinishButton:
            return finish(true);
        case PickSplineButton:
            pickSplinePressed();
            return TRUE;
        default:
            return FALSE;
        }
    default:
        return FALSE;
    }
}
