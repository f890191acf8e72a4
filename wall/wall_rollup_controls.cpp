/*
 * Ties a dialog page to its wall and sets up, reads and updates its custom controls. The wall's
 * pointer lives in the page's user data, so SetPageWall has to run before PageWall is of use. Each
 * control interface obtained here is released before the function returns.
 */
#include "wall_rollup_controls.h"

#include "assert1.h"
#include "custcont.h"
#include "panelinput.h"

namespace {

constexpr COLORREF CheckHighlight = 0xC0FFC0;

int SpinnerType(WallEditKind kind) {
    return kind == WallEditInt ? EDITTYPE_INT : kind == WallEditUniverse ? EDITTYPE_UNIVERSE : EDITTYPE_FLOAT;
}

}  // namespace

WallObject* PageWall(HWND page) {
    return reinterpret_cast<WallObject*>(GetWindowLongPtr(page, GWLP_USERDATA));
}

void SetPageWall(HWND page, WallObject* wall) {
    SetWindowLongPtr(page, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(wall));
}

// A missing button is reported only when line is nonzero; 0 lets it pass silently.
void SetUpCheckButton(HWND page, int id, int line) {
    ICustButton* button = GetICustButton(GetDlgItem(page, id));
    if (!button) {
        if (line) assert1(line, "DlgProcs");
        return;
    }
    button->SetButtonKind(CBT_CHECK);
    button->SetHighlightColour(CheckHighlight);
    ReleaseICustButton(button);
}

void SetUpSpinner(HWND page, int editId, int spinId, WallEditKind kind, float low, float high, float value) {
    ISpinnerControl* spin = GetISpinner(GetDlgItem(page, spinId));
    if (!spin) return;
    spin->LinkToEdit(GetDlgItem(page, editId), SpinnerType(kind));
    // An integer spinner gets its limits cut to whole numbers, so 0.5 becomes 0.
    if (kind == WallEditInt)
        spin->SetLimits(static_cast<int>(low), static_cast<int>(high), 0);
    else
        spin->SetLimits(low, high, 0);
    spin->SetValue(value, 0);
    spin->SetAutoStep(1);
    ReleaseISpinner(spin);
}

// A missing spinner reads as 0, which the caller cannot tell from a real 0.
float SpinnerValue(HWND page, int spinId) {
    ISpinnerControl* spin = GetISpinner(GetDlgItem(page, spinId));
    if (!spin) return 0.0f;
    const float v = spin->GetEditType() == EDITTYPE_INT ? static_cast<float>(spin->GetIVal()) : spin->GetFVal();
    ReleaseISpinner(spin);
    return v;
}

void ShowSpinnerValue(HWND page, int spinId, float value) {
    if (ISpinnerControl* spin = GetISpinner(GetDlgItem(page, spinId))) {
        spin->SetValue(value, 0);
        ReleaseISpinner(spin);
    }
}

bool ForwardMouse(HWND page, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The range covers mouse move, left button down and left button up.
    if (msg < WM_MOUSEMOVE || msg > WM_LBUTTONUP) return false;
    ForwardPanelMouseMessage(page, msg, wParam, lParam);
    return true;
}
