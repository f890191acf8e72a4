// The Edit Object, Edit Vertex and Edit Profile pages, and the wall's showing of the page of its
// level. The pages' buttons that start command modes are only set up here: the modes start them.
#include "wall_level_rollups.h"

#include <memory>

#include "assert1.h"
#include "custcont.h"
#include "hold.h"
#include "inode.h"
#include "interface.h"
#include "talvuwall.h"
#include "wall_command_modes.h"
#include "wall_editing.h"
#include "wall_object.h"
#include "wall_rollup_controls.h"

// Outlives the page, so a gable height typed once is shown again when the page is next opened.
ProfileRollupState profileRollupState;

namespace {

// Control ids hold only within their own dialog: 1002 is the left radio button here and the grid
// spacing edit on the profile page.
enum EditObjectControl {
    AttachButton = 1052,
    CreateWallButton = 1056,
    LeftRadio = 1002,
    CenterRadio = 1003,
    RightRadio = 1006,
    MappingCheck = 1028,
};
enum EditVertexControl {
    ConnectButton = 1050,
    VertexBreakButton = 1043,
    VertexRefineButton = 1042,
    VertexInsertButton = 1062,
    VertexDeleteButton = 1063
};
enum EditProfileControl {
    ProfileInsertButton = 1010,
    ProfileDeleteButton = 1012,
    GableButton = 1013,
    StepButton = 1014,
    GableHeightEdit = 1021,
    GableHeightSpinner = 1020,
    GridWidthEdit = 1017,
    GridWidthSpinner = 1019,
    GridLengthEdit = 1018,
    GridLengthSpinner = 1015,
    GridSpacingEdit = 1002,
    GridSpacingSpinner = 1016,
};

void Redraw() {
    if (Interface* ip = GetCOREInterface()) ip->RedrawViewports(ip->GetTime(), 8);
}

// Keeps Edit Object's mapping check box in step with the wall after every redraw.
class MappingRefresher : public RedrawCallback {
public:
    MappingRefresher(HWND page, WallObject* wall) : page(page), wall(wall) {}
    void proc(Interface*) override { CheckDlgButton(page, MappingCheck, wall->HasMappingCoords() ? 1 : 0); }

private:
    // Both are plain pointers or handles that are used at each redraw, so the refresher must be
    // unregistered before the page or the wall goes.
    HWND page;
    WallObject* wall;
};
// Owned here because the interface is handed only a raw pointer. It lives from the page's
// WM_INITDIALOG to its WM_DESTROY.
std::unique_ptr<MappingRefresher> mappingRefresher;

void InitEditObject(HWND page, WallObject* wall) {
    SetUpCheckButton(page, AttachButton, 624);
    SetUpCheckButton(page, CreateWallButton, 631);
    const int j = wallCreationDefaults.justification;
    // 0 checks left, 1 centre and any other value right, the numbering the page passes to
    // SetJustification. The value comes from the creation defaults.
    CheckDlgButton(page, j == 0 ? LeftRadio : j == 1 ? CenterRadio : RightRadio, 1);
    CheckDlgButton(page, MappingCheck, wall->HasMappingCoords() ? 1 : 0);
    mappingRefresher = std::make_unique<MappingRefresher>(page, wall);
    GetCOREInterface()->RegisterRedrawCallback(mappingRefresher.get());
}

// Profile page: the grid's three sizes, read and written by number.
void ReadGridSizes() {
    // Suspend and Resume must stay paired, so both branches run on to the end. Without a grid
    // block the state keeps the sizes it had.
    theHold.Suspend();
    if (IParamBlock* block = ConstructionGridBlock()) {
        profileRollupState.gridWidth = block->GetFloat(0, 0);
        profileRollupState.gridLength = block->GetFloat(1, 0);
        profileRollupState.gridSpacing = block->GetFloat(2, 0);
    } else {
        assert1(1211, "DlgProcs");
    }
    theHold.Resume();
}

// Moving one spinner writes all three sizes, so the state and the grid block stay equal. The hold
// is suspended meanwhile, so a change of the grid is not recorded for undo; it is resumed before
// the redraw.
void WriteGridSizes(HWND page) {
    theHold.Suspend();
    if (IParamBlock* block = ConstructionGridBlock()) {
        profileRollupState.gridWidth = SpinnerValue(page, GridWidthSpinner);
        profileRollupState.gridLength = SpinnerValue(page, GridLengthSpinner);
        profileRollupState.gridSpacing = SpinnerValue(page, GridSpacingSpinner);
        // The indices 0, 1 and 2 are width, length and spacing, in the same order as ReadGridSizes
        // reads them.
        block->SetValue(0, 0, profileRollupState.gridWidth);
        block->SetValue(1, 0, profileRollupState.gridLength);
        block->SetValue(2, 0, profileRollupState.gridSpacing);
    } else {
        assert1(1305, "DlgProcs");
    }
    theHold.Resume();
    Redraw();
}

void InitEditProfile(HWND page) {
    SetUpCheckButton(page, ProfileInsertButton, 1346);
    // Must come before the spinners are set up, since they take their starting values from the
    // state this fills.
    ReadGridSizes();
    const ProfileRollupState& s = profileRollupState;
    SetUpSpinner(page, GableHeightEdit, GableHeightSpinner, WallEditUniverse, 0, 10000, s.gableHeight);
    // The lower limits, 1 for width and length and 0.1 for spacing, keep the grid from being typed
    // down to zero; the gable height may be 0.
    SetUpSpinner(page, GridWidthEdit, GridWidthSpinner, WallEditUniverse, 1, 10000, s.gridWidth);
    SetUpSpinner(page, GridLengthEdit, GridLengthSpinner, WallEditUniverse, 1, 10000, s.gridLength);
    SetUpSpinner(page, GridSpacingEdit, GridSpacingSpinner, WallEditUniverse, 0.1f, 1000, s.gridSpacing);
}

// Insert needs a section whose profile is selected; without one the button springs back.
void ProfileInsertPressed(HWND page, WallObject& wall) {
    CommandMode* mode = wallEditing.modes ? wallEditing.modes->profileInsert.get() : nullptr;
    // A running mode passes the test even with nothing selected, so a second press can still end
    // it after the selection has been cleared.
    if (wall.profileSel.NumberSet() || (mode && GetCOREInterface()->CurrentCommandMode() == mode)) {
        ToggleMode(mode);
        return;
    }
    if (ICustButton* button = GetICustButton(GetDlgItem(page, ProfileInsertButton))) {
        // The check button is already down from the press, so it has to be raised by hand when no
        // mode starts.
        button->SetPressed(0);
        ReleaseICustButton(button);
    }
}

}  // namespace

INT_PTR CALLBACK EditObjectDlgProc(HWND page, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Mouse messages are offered to ForwardMouse before anything else; those it takes go no
    // further.
    if (ForwardMouse(page, msg, wParam, lParam)) return FALSE;
    if (msg == WM_INITDIALOG) {
        // At WM_INITDIALOG lParam is the wall that ShowLevelRollup passed to AddRollupPage. It is
        // stored first, because the setup below and later messages fetch it from the page.
        SetPageWall(page, reinterpret_cast<WallObject*>(lParam));
        InitEditObject(page, PageWall(page));
        if (WallModes* modes = wallEditing.modes) modes->ShowOn(page, {modes->createWall.get()});
        return TRUE;
    }
    // Windows can send a dialog messages before WM_INITDIALOG, when no wall is stored yet, hence
    // the null test further down.
    WallObject* wall = PageWall(page);
    if (msg == WM_DESTROY && wallEditing.modes) wallEditing.modes->PageGone(page);
    if (msg == WM_DESTROY && mappingRefresher) {
        // Unregistered before it is destroyed, so the interface never holds a pointer to a deleted
        // refresher.
        GetCOREInterface()->UnregisterRedrawCallback(mappingRefresher.get());
        mappingRefresher.reset();
        return FALSE;
    }
    if (msg != WM_COMMAND || !wall) return FALSE;
    const int id = LOWORD(wParam);
    // A command from a radio button that is not checked is passed over, so only the button being
    // chosen sets the justification.
    if ((id == LeftRadio || id == CenterRadio || id == RightRadio) && IsDlgButtonChecked(page, id)) {
        wall->SetJustification(id == LeftRadio ? 0 : id == CenterRadio ? 1 : 2);
        return TRUE;
    }
    if (id == CreateWallButton && wallEditing.modes) {
        ToggleMode(wallEditing.modes->createWall.get());
        return TRUE;
    }
    if (id == MappingCheck) {
        wall->SetGenerateMapping(IsDlgButtonChecked(page, MappingCheck) ? 1 : 0);
        // The redraw also runs the mapping refresher, which sets the check box from what the wall
        // then reports.
        Redraw();
        return TRUE;
    }
    return FALSE;
}

INT_PTR CALLBACK EditVertexDlgProc(HWND page, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (ForwardMouse(page, msg, wParam, lParam)) return FALSE;
    if (msg == WM_INITDIALOG) {
        SetPageWall(page, reinterpret_cast<WallObject*>(lParam));
        SetUpCheckButton(page, ConnectButton, 741);
        SetUpCheckButton(page, VertexRefineButton, 748);
        SetUpCheckButton(page, VertexInsertButton, 755);
        if (WallModes* modes = wallEditing.modes)
            modes->ShowOn(page, {modes->connect.get(), modes->refine.get(), modes->insert.get()});
        return TRUE;
    }
    WallObject* wall = PageWall(page);
    if (msg == WM_DESTROY && wallEditing.modes) wallEditing.modes->PageGone(page);
    if (msg != WM_COMMAND || !wall) return FALSE;
    // The modes are fetched again for each command and may be null; the mode buttons then do
    // nothing but still count as handled.
    WallModes* modes = wallEditing.modes;
    switch (LOWORD(wParam)) {
    case ConnectButton:
        if (modes) ToggleMode(modes->connect.get());
        return TRUE;
    case VertexRefineButton:
        // Refine and insert go through Press with their button's id, while connect is toggled
        // directly; break and delete start no mode and act on the wall at once.
        if (modes) modes->Press(modes->refine.get(), VertexRefineButton);
        return TRUE;
    case VertexInsertButton:
        if (modes) modes->Press(modes->insert.get(), VertexInsertButton);
        return TRUE;
    case VertexBreakButton:
        wall->BreakVertices();
        return TRUE;
    case VertexDeleteButton:
        wall->DeleteVertices();
        Redraw();
        return TRUE;
    default:
        return FALSE;
    }
}

INT_PTR CALLBACK EditProfileDlgProc(HWND page, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (ForwardMouse(page, msg, wParam, lParam)) return FALSE;
    if (msg == WM_INITDIALOG) {
        SetPageWall(page, reinterpret_cast<WallObject*>(lParam));
        InitEditProfile(page);
        if (WallModes* modes = wallEditing.modes) modes->ShowOn(page, {modes->profileInsert.get()});
        return TRUE;
    }
    WallObject* wall = PageWall(page);
    if (msg == WM_DESTROY && wallEditing.modes) wallEditing.modes->PageGone(page);
    if (!wall) return FALSE;
    // The low word of wParam is the id of the spinner that changed.
    if (msg == CC_SPINNER_CHANGE) {
        const int id = LOWORD(wParam);
        // The gable height is only remembered; the wall changes when Gable or Step is pressed. The
        // grid sizes are written through to the grid at once.
        if (id == GableHeightSpinner) profileRollupState.gableHeight = SpinnerValue(page, id);
        if (id == GridWidthSpinner || id == GridLengthSpinner || id == GridSpacingSpinner) WriteGridSizes(page);
        return TRUE;
    }
    if (msg != WM_COMMAND) return FALSE;
    switch (LOWORD(wParam)) {
    case ProfileInsertButton:
        ProfileInsertPressed(page, *wall);
        return TRUE;
    case ProfileDeleteButton:
        wall->DeleteProfileVertices();
        return TRUE;
    case GableButton:
        // Gable and Step share the one height field: with 50 in it, this button calls
        // CreateGable(50) and the next CreateStep(50).
        wall->CreateGable(profileRollupState.gableHeight);
        return TRUE;
    case StepButton:
        wall->CreateStep(profileRollupState.gableHeight);
        return TRUE;
    default:
        return FALSE;
    }
}

namespace {

// What AddRollupPage needs for one level: the dialog's resource id, the id of the title text and
// the dialog procedure.
struct LevelPage {
    int dialog;
    int title;
    DLGPROC proc;
};
// Indexed by the wall's level, so the order is fixed: level 2 opens dialog 114 with title text 8
// and EditSegmentDlgProc. A new entry also needs the range test in ShowLevelRollup widened.
const LevelPage levelPages[] = {{113, 6, EditObjectDlgProc},
                                {112, 7, EditVertexDlgProc},
                                {114, 8, EditSegmentDlgProc},
                                {1051, 12, EditProfileDlgProc}};

}  // namespace

void WallObject::ShowLevelRollup(Interface* ip) {
    // The old page goes first, so one level page at most is open; for a level outside 0 to 3 none
    // is left showing.
    HideLevelRollup(ip);
    if (level < 0 || level > 3) return;
    const LevelPage& page = levelPages[level];
    wallEditing.levelRollup = ip->AddRollupPage(ModuleHandle(), MAKEINTRESOURCE(page.dialog), page.proc,
                                                LoadResText(page.title), reinterpret_cast<LPARAM>(this));
}

void WallObject::HideLevelRollup(Interface* ip) {
    if (!wallEditing.levelRollup) return;
    HWND page = wallEditing.levelRollup;
    // Cleared before the page is deleted: its procedure gets WM_DESTROY on the way out, and a call
    // coming back here then finds no page to delete a second time.
    wallEditing.levelRollup = nullptr;
    ip->DeleteRollupPage(page);
}
