// The Edit Segment page: the segment operations, the detach options and divisions that hold while
// the module is loaded, and the Width, Height and Bottom Offset spinners, whose change is one undo
// step: a typed value at once, a drag from the arrow's press to its release (a cancelled drag
// none).
#include <memory>
#include <string>

#include "custcont.h"
#include "detach_name_dialog.h"
#include "hold.h"
#include "interface.h"
#include "talvuwall.h"
#include "wall_command_modes.h"
#include "wall_editing.h"
#include "wall_level_rollups.h"
#include "wall_object.h"
#include "wall_param_change_restore.h"
#include "wall_rollup_controls.h"

// Command and SpinnerChanged write this state, and InitEditSegment reads it back, so a page that
// is closed and opened again shows the last choices.
SegmentRollupState segmentRollupState;

namespace {

constexpr int ParameterChangeLabel = 40209;
constexpr int WallNameText = 11;

// The values are the control ids of the page's dialog template, so a number changed here must
// change there too.
enum EditSegmentControl {
    SegmentBreakButton = 1051,
    DetachButton = 1026,
    SameShapeCheck = 1062,
    ReorientCheck = 1061,
    CopyCheck = 1050,
    DivideButton = 1027,
    DivisionsEdit = 1180,
    DivisionsSpinner = 1181,
    SegmentInsertButton = 1009,
    SegmentDeleteButton = 1052,
    SegmentRefineButton = 1029,
    WidthEdit = 1007,
    WidthSpinner = 1008,
    HeightEdit = 1001,
    HeightSpinner = 1011,
    OffsetEdit = 1002,
    OffsetSpinner = 1012,
    StraightenButton = 1030,
};

// The spinners' values as last read: the values before a typed change.
WallSizes lastSizes;
// Nonzero from the press of a spinner's arrow to its release, the divisions spinner included.
// SpinnerChanged uses it to tell a drag, whose hold is already open, from a typed value that needs
// a step of its own.
int spinnerHeld = 0;

bool IsSizeSpinner(int id) {
    return id == WidthSpinner || id == HeightSpinner || id == OffsetSpinner;
}

// The one selected section; null unless exactly one is selected.
WallSection* OnlySelected(WallObject& wall) {
    // The count is tested first, so the first set bit found below is also the only one.
    if (wall.segmentSel.NumberSet() != 1) return nullptr;
    for (int i = 0; i < wall.segmentSel.GetSize(); ++i)
        if (wall.segmentSel[i]) return wall.SectionAt(i);
    return nullptr;
}

void ShowSizes(HWND page, const WallSizes& sizes) {
    ShowSpinnerValue(page, WidthSpinner, sizes.width);
    ShowSpinnerValue(page, HeightSpinner, sizes.height);
    ShowSpinnerValue(page, OffsetSpinner, sizes.offset);
}

// With none or several sections selected, the spinners and lastSizes keep what they had, so the
// page goes on showing the previous sizes.
void ShowOnlySelected(HWND page, WallObject& wall) {
    if (WallSection* s = OnlySelected(wall)) {
        lastSizes = {s->width, s->height, s->profile.bottomOffset};
        ShowSizes(page, lastSizes);
    }
}

void ShowDetachOptions(HWND page) {
    CheckDlgButton(page, SameShapeCheck, segmentRollupState.sameShape);
    CheckDlgButton(page, ReorientCheck, segmentRollupState.reorient);
    CheckDlgButton(page, CopyCheck, segmentRollupState.copy);
    // Reorient can be changed only while Same Shape is off. Its stored value is kept while it is
    // disabled, and Detach still passes it on.
    EnableWindow(GetDlgItem(page, ReorientCheck), !segmentRollupState.sameShape);
}

// The spinners are set up with the creation defaults first, since ShowOnlySelected writes into
// them. When exactly one section is selected, its sizes then replace the defaults, both on the
// page and in lastSizes.
void InitEditSegment(HWND page, WallObject& wall) {
    ShowDetachOptions(page);
    SetUpSpinner(page, DivisionsEdit, DivisionsSpinner, WallEditInt, 1, 100,
                 static_cast<float>(segmentRollupState.divisions));
    lastSizes = {wallCreationDefaults.width, wallCreationDefaults.height, 0.0f};
    SetUpSpinner(page, WidthEdit, WidthSpinner, WallEditUniverse, 0.01f, 100000, lastSizes.width);
    SetUpSpinner(page, HeightEdit, HeightSpinner, WallEditUniverse, 0.01f, 100000, lastSizes.height);
    SetUpSpinner(page, OffsetEdit, OffsetSpinner, WallEditFloat, -100000, 100000, lastSizes.offset);
    SetUpCheckButton(page, SegmentRefineButton, 0);
    SetUpCheckButton(page, SegmentInsertButton, 0);
    SetUpCheckButton(page, SegmentBreakButton, 0);
    ShowOnlySelected(page, wall);
}

// The record of the change about to be made, put into the hold (begun when none is open).
void HoldSizes(HWND page, WallObject& wall, const WallSizes& sizes) {
    // The record must go in before the wall is changed, with the sizes from before the change. A
    // hold that is already open is joined, not begun again; the callers accept or cancel it.
    if (!theHold.Holding()) theHold.Begin();
    theHold.Put(new WallParamChangeRestore(&wall, page, sizes));
}

// Sets one size on the selected segments and remembers it in lastSizes, so the next typed change
// has the right value to go back to. Call it after HoldSizes, which needs lastSizes as it was.
void ApplySize(HWND page, WallObject& wall, int id) {
    const float v = SpinnerValue(page, id);
    if (id == WidthSpinner) {
        lastSizes.width = v;
        wall.SetSelectedWidth(v);
    } else if (id == HeightSpinner) {
        lastSizes.height = v;
        wall.SetSelectedHeight(v);
    } else {
        lastSizes.offset = v;
        wall.SetSelectedBottomOffset(v);
    }
}

void SpinnerChanged(HWND page, WallObject& wall, WPARAM wParam) {
    const int id = LOWORD(wParam);
    if (id == DivisionsSpinner) {
        // The divisions are only remembered for the Divide button; the wall does not change, so
        // nothing goes into the hold.
        segmentRollupState.divisions = static_cast<int>(SpinnerValue(page, id));
        return;
    }
    if (!IsSizeSpinner(id)) return;
    // A typed value opens and closes its own step. With a width of 5, typing 8 records 5, sets
    // lastSizes.width to 8 and accepts; typing 10 next records 8. During a drag this only applies
    // the value, inside the hold that SpinnerPressed opened.
    const bool typed = HIWORD(wParam) == 0 && !spinnerHeld;
    if (typed) HoldSizes(page, wall, lastSizes);
    ApplySize(page, wall, id);
    if (typed) theHold.Accept(LoadResText(ParameterChangeLabel));
}

// Opens the undo step of a drag with the sizes read at the press. A width dragged from 5 through 6
// to 7 thus puts in one record holding 5, and SpinnerReleased accepts it as one step.
void SpinnerPressed(HWND page, WallObject& wall, int id) {
    spinnerHeld = 1;
    if (IsSizeSpinner(id)) HoldSizes(page, wall, ReadSizeSpinners(page, lastSizes));
}

// A release with a zero high word is a cancelled drag: the hold puts the sizes back.
void SpinnerReleased(int id, bool cancelled) {
    if (cancelled && theHold.Holding())
        theHold.Cancel();
    else if (!cancelled && IsSizeSpinner(id) && theHold.Holding())
        theHold.Accept(LoadResText(ParameterChangeLabel));
    // Cleared for the divisions spinner too, because SpinnerPressed sets it for any spinner.
    spinnerHeld = 0;
}

// A part detached into a new wall is named first; a cancelled name detaches nothing.
void Detach(WallObject& wall) {
    const SegmentRollupState& s = segmentRollupState;
    std::string name;
    // No name is asked for when the shape stays the same or nothing is selected; DetachSegments
    // then gets an empty name. Otherwise the dialog starts from the resource text and edits the
    // string in place.
    if (!s.sameShape && wall.segmentSel.NumberSet()) {
        name = LoadResText(WallNameText);
        if (!DetachNameDialog(GetCOREInterface(), name)) return;
    }
    wall.DetachSegments(s.sameShape, s.copy, s.reorient, false, name);
}

// Returns true for the ids this page handles, even when the action had nothing to do, and false
// for the rest.
bool Command(HWND page, WallObject& wall, int id) {
    SegmentRollupState& s = segmentRollupState;
    switch (id) {
    case DetachButton:
        Detach(wall);
        return true;
    case SameShapeCheck:
        s.sameShape = IsDlgButtonChecked(page, id) ? 1 : 0;
        EnableWindow(GetDlgItem(page, ReorientCheck), !s.sameShape);
        return true;
    case ReorientCheck:
        s.reorient = IsDlgButtonChecked(page, id) ? 1 : 0;
        return true;
    case CopyCheck:
        s.copy = IsDlgButtonChecked(page, id) ? 1 : 0;
        return true;
    case DivideButton:
        wall.DivideSegments(s.divisions);
        return true;
    case SegmentDeleteButton:
        wall.DeleteSegments();
        return true;
    case StraightenButton:
        wall.StraightenSegments();
        return true;
    case SegmentRefineButton:
    case SegmentInsertButton:
    case SegmentBreakButton:
        // Without command modes the press does nothing. Break is the starting choice, and the two
        // tests below replace it for Refine and Insert.
        if (WallModes* modes = wallEditing.modes) {
            WallCommandMode* mode = modes->segmentBreak.get();
            if (id == SegmentRefineButton) mode = modes->refine.get();
            if (id == SegmentInsertButton) mode = modes->insert.get();
            modes->Press(mode, id);
        }
        return true;
    // A notification from an edit box brings lastSizes in line with its spinner without touching
    // the wall; the wall changes through the spinner messages.
    case WidthEdit:
        lastSizes.width = SpinnerValue(page, WidthSpinner);
        return true;
    case HeightEdit:
        lastSizes.height = SpinnerValue(page, HeightSpinner);
        return true;
    case OffsetEdit:
        lastSizes.offset = SpinnerValue(page, OffsetSpinner);
        return true;
    default:
        return false;
    }
}

}  // namespace

INT_PTR CALLBACK EditSegmentDlgProc(HWND page, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (ForwardMouse(page, msg, wParam, lParam)) return FALSE;
    if (msg == WM_INITDIALOG) {
        SetPageWall(page, reinterpret_cast<WallObject*>(lParam));
        if (WallObject* wall = PageWall(page)) InitEditSegment(page, *wall);
        if (WallModes* modes = wallEditing.modes)
            modes->ShowOn(page, {modes->refine.get(), modes->insert.get(), modes->segmentBreak.get()});
        return TRUE;
    }
    // The wall is attached to the page in WM_INITDIALOG. Windows sends some messages, such as
    // WM_SETFONT, before that one, and they end here with no wall.
    WallObject* wall = PageWall(page);
    if (!wall) return FALSE;
    switch (msg) {
    case CC_SPINNER_BUTTONDOWN:
        SpinnerPressed(page, *wall, LOWORD(wParam));
        return TRUE;
    case CC_SPINNER_CHANGE:
        SpinnerChanged(page, *wall, wParam);
        return TRUE;
    case CC_SPINNER_BUTTONUP:
        SpinnerReleased(LOWORD(wParam), HIWORD(wParam) == 0);
        return TRUE;
    case WallSegmentSelectionMessage:
        ShowOnlySelected(page, *wall);
        return TRUE;
    case WM_COMMAND:
        return Command(page, *wall, LOWORD(wParam)) ? TRUE : FALSE;
    case WM_DESTROY:
        if (wallEditing.modes) wallEditing.modes->PageGone(page);
        // A drag still held when the page goes keeps what it changed as its step.
        if (spinnerHeld && theHold.Holding()) theHold.Accept(LoadResText(ParameterChangeLabel));
        // This variable outlives the page. Left set, it would make typed values on the next page
        // look like parts of a drag, and they would get no undo step.
        spinnerHeld = 0;
        return FALSE;
    default:
        return FALSE;
    }
}
