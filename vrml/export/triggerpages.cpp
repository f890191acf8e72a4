// The "Actions" and "Triggers" pages.
#include "custcont.h"
#include "resource.h"
#include "triggerobject.h"
#include "triggerpanels.h"

namespace {

// Redraw flags: after a change, while a spinner is dragged, when the drag ends.
constexpr DWORD kRedrawChange = 8;
constexpr DWORD kRedrawDragging = 2;
constexpr DWORD kRedrawDragEnd = 4;

// CheckedAction adds 1 to an index in this list to get the TriggerAction, so the order must stay:
// the third button, Animate, gives 3.
const int kActionButtons[] = {IDC_ACTION_HYPERLINK, IDC_ACTION_CAMERA, IDC_ACTION_ANIMATE};

// One numeric field of the Triggers page. Its getter takes TriggerDefaults, so the same table
// shows the class defaults and a trigger's own values, while its setter goes through the trigger
// and so tells the dependents.
struct Spinner {
    int edit, spin;
    float low, high;
    float (*get)(const TriggerDefaults& values);
    void (*set)(TriggerObject& trigger, float value);
};

// The loops that set up, refresh, read back and follow the spinners all run on this table;
// EnableTriggers names the controls itself, so a new row needs a place there too. The low limit of
// 0.0001 keeps distances and box sides above zero, while the angles may reach 0.
const Spinner kSpinners[] = {
    {IDC_DISTANCE_EDIT, IDC_DISTANCE_SPIN, 0.0001f, 99999.0f,
     [](const TriggerDefaults& v) { return v.proximityDistance; },
     [](TriggerObject& t, float value) { t.SetProximityDistance(value); }},
    {IDC_BOX_X_EDIT, IDC_BOX_X_SPIN, 0.0001f, 99999.0f, [](const TriggerDefaults& v) { return v.boxSize.x; },
     [](TriggerObject& t, float value) {
         // SetBoxSize takes all three sides, so the other two come from the trigger: with a box of
         // 25, 25, 25, moving X to 40 stores 40, 25, 25.
         const Point3& b = t.Fields().boxSize;
         t.SetBoxSize(Point3(value, b.y, b.z));
     }},
    {IDC_BOX_Y_EDIT, IDC_BOX_Y_SPIN, 0.0001f, 99999.0f, [](const TriggerDefaults& v) { return v.boxSize.y; },
     [](TriggerObject& t, float value) {
         const Point3& b = t.Fields().boxSize;
         t.SetBoxSize(Point3(b.x, value, b.z));
     }},
    {IDC_BOX_Z_EDIT, IDC_BOX_Z_SPIN, 0.0001f, 99999.0f, [](const TriggerDefaults& v) { return v.boxSize.z; },
     [](TriggerObject& t, float value) {
         const Point3& b = t.Fields().boxSize;
         t.SetBoxSize(Point3(b.x, b.y, value));
     }},
    {IDC_VIEWPOINT_EDIT, IDC_VIEWPOINT_SPIN, 0.0f, 90.0f, [](const TriggerDefaults& v) { return v.viewpointAngle; },
     [](TriggerObject& t, float value) { t.SetViewpointAngle(value); }},
    {IDC_OBJECT_EDIT, IDC_OBJECT_SPIN, 0.0f, 180.0f, [](const TriggerDefaults& v) { return v.objectAngle; },
     [](TriggerObject& t, float value) { t.SetObjectAngle(value); }},
};

// The four trigger boxes, in the order of TriggerObject::SetTriggers.
const int kTriggerBoxes[] = {IDC_MOUSE_CLICK, IDC_PROXIMITY, IDC_BOUNDING_BOX, IDC_LINE_OF_SIGHT};

bool Checked(HWND page, int id) {
    return IsDlgButtonChecked(page, id) == BST_CHECKED;
}

// The action of the first checked button, 0 when none is.
int CheckedAction(HWND page) {
    for (int i = 0; i < 3; ++i)
        if (Checked(page, kActionButtons[i])) return i + 1;
    // 0 is no TriggerAction, so callers test for it before they cast: ReadBack then keeps the old
    // action, and ActionsPageProc falls back to HyperlinkJump.
    return 0;
}

void Check(HWND page, int id, bool on) {
    CheckDlgButton(page, id, on ? BST_CHECKED : BST_UNCHECKED);
}

void Enable(HWND page, std::initializer_list<int> ids, bool on) {
    for (int id : ids) EnableWindow(GetDlgItem(page, id), on ? TRUE : FALSE);
}

void EnableTriggers(HWND page, const TriggerDefaults& v) {
    Enable(page, {IDC_DISTANCE_EDIT, IDC_DISTANCE_SPIN}, v.onProximity);
    Enable(page, {IDC_BOX_X_EDIT, IDC_BOX_X_SPIN, IDC_BOX_Y_EDIT, IDC_BOX_Y_SPIN, IDC_BOX_Z_EDIT, IDC_BOX_Z_SPIN},
           v.onBoundingBox);
    Enable(page, {IDC_SEE, IDC_SEE_AND_SEEN, IDC_VIEWPOINT_EDIT, IDC_VIEWPOINT_SPIN}, v.onLineOfSight);
    // The object angle needs See and Seen as well: with line of sight on and mode 0 the viewpoint
    // angle is enabled and this one is not, with mode 1 both are.
    Enable(page, {IDC_OBJECT_EDIT, IDC_OBJECT_SPIN}, v.onLineOfSight && v.sightMode == 1);
}

void ShowSpinner(HWND page, const Spinner& s, float value) {
    if (ISpinnerControl* spin = GetISpinner(GetDlgItem(page, s.spin))) {
        // The 0 asks for no CC_SPINNER_CHANGE; a notification would send the value back through
        // the setter of the trigger it came from.
        spin->SetValue(value, 0);
        ReleaseISpinner(spin);
    }
}

// False when the control can't be reached, so the caller leaves the trigger's value alone and
// doesn't store the 0 it started from.
bool SpinnerValue(HWND page, const Spinner& s, float& value) {
    ISpinnerControl* spin = GetISpinner(GetDlgItem(page, s.spin));
    if (!spin) return false;
    value = spin->GetFVal();
    ReleaseISpinner(spin);
    return true;
}

// The one trigger flag from its box, the other three kept.
void SetTriggerFromBox(HWND page, TriggerObject& trigger, int box) {
    const TriggerDefaults& f = trigger.Fields();
    // SetTriggers takes all four flags at once, so the current ones are copied and one is
    // replaced: with Mouse Click alone on, checking Proximity turns 1, 0, 0, 0 into 1, 1, 0, 0.
    int flags[4] = {f.onMouseClick, f.onProximity, f.onBoundingBox, f.onLineOfSight};
    for (int i = 0; i < 4; ++i)
        if (kTriggerBoxes[i] == box) flags[i] = Checked(page, box);
    trigger.SetTriggers(flags[0], flags[1], flags[2], flags[3]);
}

INT_PTR TriggersCommand(HWND page, TriggerObject& trigger, int id) {
    switch (id) {
    case IDC_MOUSE_CLICK:
    case IDC_PROXIMITY:
    case IDC_BOUNDING_BOX:
    case IDC_LINE_OF_SIGHT:
        SetTriggerFromBox(page, trigger, id);
        break;
    case IDC_SEE:
    case IDC_SEE_AND_SEEN:
        trigger.SetSightMode(id == IDC_SEE_AND_SEEN ? 1 : 0);
        break;
    default:
        // Other controls send WM_COMMAND too; they change nothing here, so the redraw below is
        // skipped.
        return 0;
    }
    TriggerPanels::Current().Redraw(kRedrawChange);
    return 0;
}

}  // namespace

void ShowActions(HWND page, const TriggerDefaults& values) {
    const TriggerAction action = values.action;
    Check(page, IDC_ACTION_HYPERLINK, action == TriggerAction::HyperlinkJump);
    Check(page, IDC_ACTION_CAMERA, action == TriggerAction::SetCamera);
    Check(page, IDC_ACTION_ANIMATE, action == TriggerAction::Animate);
}

void ShowTriggers(HWND page, const TriggerDefaults& v) {
    const int flags[4] = {v.onMouseClick, v.onProximity, v.onBoundingBox, v.onLineOfSight};
    for (int i = 0; i < 4; ++i) {
        Check(page, kTriggerBoxes[i], flags[i]);
        Enable(page, {kTriggerBoxes[i]}, true);
    }
    Check(page, IDC_SEE, v.sightMode == 0);
    Check(page, IDC_SEE_AND_SEEN, v.sightMode == 1);
    for (const Spinner& s : kSpinners)
        if (ISpinnerControl* spin = GetISpinner(GetDlgItem(page, s.spin))) {
            spin->LinkToEdit(GetDlgItem(page, s.edit), EDITTYPE_FLOAT);
            spin->SetLimits(s.low, s.high, 0);
            spin->SetScale(0.5f);
            // Set after the limits and the scale, and without a notification, so that filling the
            // page doesn't write to the trigger.
            spin->SetValue(s.get(v), 0);
            ReleaseISpinner(spin);
        }
    EnableTriggers(page, v);
}

// Runs inside WM_INITDIALOG with no trigger passed in, so it shows the class defaults;
// TriggerPanels::Begin has copied the trigger's values there before the page opens.
void InitActions(HWND page) {
    ShowActions(page, TriggerDefaults::Current());
}

void InitTriggers(HWND page) {
    ShowTriggers(page, TriggerDefaults::Current());
}

void ShowTriggerValues(HWND page, const TriggerObject& trigger) {
    for (const Spinner& s : kSpinners) ShowSpinner(page, s, s.get(trigger.Fields()));
    EnableTriggers(page, trigger.Fields());
}

void TriggerPanels::ReadBack(TriggerObject* trigger) {
    // A page is read only while it is bound to this trigger; an unbound one, or one showing
    // another trigger, would hand over values that aren't this trigger's.
    if (HWND page = pages[Actions]; page && PageTrigger(page) == trigger)
        if (const int action = CheckedAction(page)) trigger->SetAction(static_cast<TriggerAction>(action));
    if (HWND page = pages[Triggers]; page && PageTrigger(page) == trigger) {
        trigger->SetTriggers(Checked(page, IDC_MOUSE_CLICK), Checked(page, IDC_PROXIMITY),
                             Checked(page, IDC_BOUNDING_BOX), Checked(page, IDC_LINE_OF_SIGHT));
        for (const Spinner& s : kSpinners)
            if (float value = 0.0f; SpinnerValue(page, s, value)) s.set(*trigger, value);
        // With neither button checked the sight mode stays as it was; Start and Stop below work
        // the same way.
        if (Checked(page, IDC_SEE))
            trigger->SetSightMode(0);
        else if (Checked(page, IDC_SEE_AND_SEEN))
            trigger->SetSightMode(1);
    }
    if (HWND page = pages[Animate]; page && PageTrigger(page) == trigger) {
        if (Checked(page, IDC_ANIM_START))
            trigger->SetAnimStartStop(0);
        else if (Checked(page, IDC_ANIM_STOP))
            trigger->SetAnimStartStop(1);
    }
}

INT_PTR CALLBACK ActionsPageProc(HWND page, UINT msg, WPARAM wParam, LPARAM lParam) {
    INT_PTR result = 0;
    // Past this call the page has a trigger, except on WM_DESTROY, which comes back as not dealt
    // with and may find none. The pointer is therefore used only once the message is known to be
    // another one.
    if (CommonPageMessage(page, msg, wParam, lParam, InitActions, result)) return result;
    TriggerObject* trigger = PageTrigger(page);
    const int id = LOWORD(wParam);
    if (msg != WM_COMMAND || (id != IDC_ACTION_HYPERLINK && id != IDC_ACTION_CAMERA && id != IDC_ACTION_ANIMATE))
        return 0;
    const int action = CheckedAction(page);
    // The action's page follows through TriggerPanels::Changed.
    trigger->SetAction(action ? static_cast<TriggerAction>(action) : TriggerAction::HyperlinkJump);
    TriggerPanels::Current().Redraw(kRedrawChange);
    return 0;
}

INT_PTR CALLBACK TriggersPageProc(HWND page, UINT msg, WPARAM wParam, LPARAM lParam) {
    INT_PTR result = 0;
    if (CommonPageMessage(page, msg, wParam, lParam, InitTriggers, result)) return result;
    TriggerObject* trigger = PageTrigger(page);
    switch (msg) {
    case WM_COMMAND:
        return TriggersCommand(page, *trigger, LOWORD(wParam));
    case CC_SPINNER_CHANGE:
        // The low word of wParam is the spinner's id and picks the row; the setter stores the
        // value before the redraw, so the viewports show the new one during the drag.
        for (const Spinner& s : kSpinners)
            if (s.spin == LOWORD(wParam))
                if (float value = 0.0f; SpinnerValue(page, s, value)) s.set(*trigger, value);
        TriggerPanels::Current().Redraw(kRedrawDragging);
        return 1;
    case CC_SPINNER_BUTTONUP:
        TriggerPanels::Current().Redraw(kRedrawDragEnd);
        return 1;
    default:
        return 0;
    }
}
