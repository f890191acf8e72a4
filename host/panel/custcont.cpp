/*
 * Implements the custom edit, spinner and button window classes and the interfaces that callers
 * use to drive them. Spinner and button state belongs to the window, kept in its user data from
 * WM_NCCREATE to WM_NCDESTROY. The Get functions hand out small heap wrappers around that state,
 * so values outlast a wrapper and two wrappers on one window see the same data. Each wrapper must
 * go back through its Release function, and a shared counter tracks those still out. The Simulate
 * functions change the state as a user would and notify the parent window.
 */
#include "custcont.h"
#include "controldrivers.h"
#include "rolluppages.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

int outstanding = 0;

struct SpinnerState {
    float value = 0;
    float min = -1e30f;
    float max = 1e30f;
    float scale = 0.1f;
    int autoScale = 0;
    int type = EDITTYPE_FLOAT;
    HWND edit = nullptr;
};

struct ButtonState {
    int kind = CBT_PUSH;
    int pressed = 0;
    HIMAGELIST images = nullptr;
    int image[4] = {0, 0, 0, 0};  // out enabled, in enabled, out disabled, in disabled
    std::string tooltip;
    COLORREF highlight = 0;
};

template <typename State>
State* StateOf(HWND hwnd) {
    // The cast is unchecked, so State must be the type that the window's class was registered
    // with. The result is null once the window has gone through WM_NCDESTROY.
    return reinterpret_cast<State*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
}

template <typename State>
LRESULT CALLBACK ControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) SetWindowLongPtr(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(new State()));
    if (msg == WM_NCDESTROY) {
        delete StateOf<State>(hwnd);
        // Clearing the slot makes a later StateOf return null instead of a freed pointer.
        SetWindowLongPtr(hwnd, GWLP_USERDATA, 0);
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// An edit keeps its content as window text, so it needs no state of its own; the type only serves
// to instantiate ControlProc.
struct EditState {};

bool IsClass(HWND hwnd, const char* name) {
    char cls[64] = {};
    // Windows class names ignore case, and so does this comparison.
    return hwnd && GetClassName(hwnd, cls, sizeof cls) > 0 && lstrcmpi(cls, name) == 0;
}

void ShowInEdit(HWND edit, float v, int type) {
    if (!edit) return;
    char text[64];
    if (type == EDITTYPE_INT)
        std::snprintf(text, sizeof text, "%d", static_cast<int>(std::lround(v)));
    else
        std::snprintf(text, sizeof text, "%.3f", v);
    SetWindowText(edit, text);
}

// The one path by which a spinner's value changes. The value is limited first and rounded
// afterwards for integer spinners: 6.6 within 1 to 10 becomes 7.
void SetSpinner(HWND hwnd, SpinnerState* s, float v, int notify) {
    // Only NaN differs from itself. It has to go before the clamp, which would let it through; the
    // 0 that replaces it is still limited, so a minimum of 1 gives 1.
    if (!(v == v)) v = 0;
    v = std::clamp(v, s->min, s->max);
    if (s->type == EDITTYPE_INT) v = static_cast<float>(std::lround(v));
    s->value = v;
    ShowInEdit(s->edit, v, s->type);
    // SendMessage returns after the parent has handled the change. The value is stored beforehand,
    // so the parent can read it from the spinner while handling the message.
    if (notify)
        SendMessage(GetParent(hwnd), CC_SPINNER_CHANGE, MAKEWPARAM(GetDlgCtrlID(hwnd), 0),
                    reinterpret_cast<LPARAM>(hwnd));
}

// Holds a bare pointer to the window's state, so a wrapper must not be used after its window is
// destroyed.
class Spinner : public ISpinnerControl {
public:
    explicit Spinner(HWND h) : hwnd(h), s(StateOf<SpinnerState>(h)) { ++outstanding; }
    ~Spinner() override { --outstanding; }
    HWND GetHwnd() override { return hwnd; }
    void Enable(int on) override {
        EnableWindow(hwnd, on ? TRUE : FALSE);
        if (s->edit) EnableWindow(s->edit, on ? TRUE : FALSE);
    }
    int IsEnabled() override { return IsWindowEnabled(hwnd) ? 1 : 0; }
    float GetFVal() override { return s->value; }
    int GetIVal() override { return static_cast<int>(std::lround(s->value)); }
    void SetValue(float v, int notify) override { Set(v, notify); }
    void SetValue(int v, int notify) override { Set(static_cast<float>(v), notify); }
    void SetLimits(float mn, float mx, int limitCurrent) override {
        // Limits may come in either order; SetSpinner's clamp needs the minimum not to exceed the
        // maximum.
        s->min = std::min(mn, mx);
        s->max = std::max(mn, mx);
        // Without limitCurrent, a value outside the new range stays until the next Set. The parent
        // is not notified in either case.
        if (limitCurrent) Set(std::clamp(s->value, s->min, s->max), 0);
    }
    void SetLimits(int mn, int mx, int limitCurrent) override {
        SetLimits(static_cast<float>(mn), static_cast<float>(mx), limitCurrent);
    }
    float GetMin() override { return s->min; }
    float GetMax() override { return s->max; }
    void SetScale(float scale) override {
        // A negative scale turns on the automatic step and leaves the fixed one as it was.
        s->autoScale = scale < 0;
        if (scale >= 0) s->scale = scale;
    }
    // The automatic step is a hundredth of the value's size but at least 0.1: 250 steps by 2.5,
    // and 3 steps by 0.1.
    float GetScale() override { return s->autoScale ? std::max(0.1f, std::fabs(s->value) / 100.0f) : s->scale; }
    void SetAutoScale(int on) override { s->autoScale = on ? 1 : 0; }
    void LinkToEdit(HWND edit, int type) override {
        s->edit = edit;
        s->type = type;
        // The edit shows the value in the new format at once, but the stored value is not rounded
        // until it is next set.
        ShowInEdit(edit, s->value, type);
    }
    int GetEditType() override { return s->type; }

    void Set(float v, int notify) { SetSpinner(hwnd, s, v, notify); }

private:
    HWND hwnd;
    SpinnerState* s;
};

class Edit : public ICustEdit {
public:
    explicit Edit(HWND h) : hwnd(h) { ++outstanding; }
    ~Edit() override { --outstanding; }
    HWND GetHwnd() override { return hwnd; }
    void Enable(int on) override { EnableWindow(hwnd, on ? TRUE : FALSE); }
    int IsEnabled() override { return IsWindowEnabled(hwnd) ? 1 : 0; }
    void GetText(char* text, int size) override { GetWindowText(hwnd, text, size); }
    void SetText(const char* text) override { SetWindowText(hwnd, text ? text : ""); }
    void SetText(float v, int precision) override {
        char text[64];
        // With at most nine decimals even the largest float, 39 digits before the point, fits the
        // buffer with its sign.
        std::snprintf(text, sizeof text, "%.*f", std::clamp(precision, 0, 9), v);
        SetText(text);
    }
    void SetText(int v) override { SetText(std::to_string(v).c_str()); }
    // Reads the number at the start of the text and ignores what follows, so "12abc" gives 12 and
    // counts as valid. Text that starts with no number gives 0 and sets valid to 0; valid may be
    // null.
    float GetFloat(int* valid) override {
        char text[128] = {};
        GetText(text, sizeof text);
        char* end = nullptr;
        float v = std::strtof(text, &end);
        if (valid) *valid = end != text;
        return end != text ? v : 0.0f;
    }
    // Rounds instead of cutting off, so "2.6" gives 3.
    int GetInt(int* valid) override { return static_cast<int>(std::lround(GetFloat(valid))); }

private:
    HWND hwnd;
};

class Button : public ICustButton {
public:
    explicit Button(HWND h) : hwnd(h), s(StateOf<ButtonState>(h)) { ++outstanding; }
    ~Button() override { --outstanding; }
    HWND GetHwnd() override { return hwnd; }
    void Enable(int on) override { EnableWindow(hwnd, on ? TRUE : FALSE); }
    int IsEnabled() override { return IsWindowEnabled(hwnd) ? 1 : 0; }
    void SetText(const char* text) override { SetWindowText(hwnd, text ? text : ""); }
    void SetButtonKind(int kind) override { s->kind = kind == CBT_CHECK ? CBT_CHECK : CBT_PUSH; }
    int GetButtonKind() override { return s->kind; }
    void SetPressed(int on) override { s->pressed = on ? 1 : 0; }
    int IsPressed() override { return s->pressed; }
    void SetImage(HIMAGELIST images, int a, int b, int c, int d, int, int) override {
        s->images = images;
        s->image[0] = a;
        s->image[1] = b;
        s->image[2] = c;
        s->image[3] = d;
    }
    HIMAGELIST GetImageList() override { return s->images; }
    // The enabled pair sits at 0 and 1 and the disabled pair at 2 and 3, so a pressed, disabled
    // button takes slot 2 + 1 = 3.
    int GetImageIndex(int pressed, int enabled) override { return s->image[(enabled ? 0 : 2) + (pressed ? 1 : 0)]; }
    void SetTooltip(int on, const char* text) override { s->tooltip = on && text ? text : ""; }
    const char* GetTooltip() override { return s->tooltip.c_str(); }
    void SetHighlightColour(COLORREF colour) override { s->highlight = colour; }
    void EnableButtonNotify(UINT, int) override {}

private:
    HWND hwnd;
    ButtonState* s;
};

void Register(const char* name, WNDPROC proc) {
    WNDCLASS wc{};
    // A name that is found keeps its registration, which lets initialisation run more than once.
    if (GetClassInfo(nullptr, name, &wc)) return;
    // A global class can be used by dialog templates that belong to other modules.
    wc.style = CS_GLOBALCLASS;
    wc.lpfnWndProc = proc;
    wc.lpszClassName = name;
    RegisterClass(&wc);
}

}  // namespace

void RegisterCustomControlClasses() {
    Register("CustEdit", ControlProc<EditState>);
    Register("SpinnerControl", ControlProc<SpinnerState>);
    Register("CustButton", ControlProc<ButtonState>);
    Register("RollupWindow", RollupWindowProc);
}

ISpinnerControl* GetISpinner(HWND control) {
    // The class is checked before StateOf, because another class's user data would be read as
    // spinner state. Such windows give null.
    return IsClass(control, "SpinnerControl") && StateOf<SpinnerState>(control) ? new Spinner(control) : nullptr;
}
void ReleaseISpinner(ISpinnerControl* spinner) {
    delete spinner;
}

ICustEdit* GetICustEdit(HWND control) {
    return IsClass(control, "CustEdit") ? new Edit(control) : nullptr;
}
void ReleaseICustEdit(ICustEdit* edit) {
    delete edit;
}

ICustButton* GetICustButton(HWND control) {
    return IsClass(control, "CustButton") && StateOf<ButtonState>(control) ? new Button(control) : nullptr;
}
void ReleaseICustButton(ICustButton* button) {
    delete button;
}

int CustomControlsOutstanding() {
    return outstanding;
}

// Takes the same route as a user's change: limited, rounded, shown in the linked edit and sent to
// the parent. A disabled spinner ignores it.
void SimulateSpinnerChange(HWND spinner, float value) {
    if (!IsClass(spinner, "SpinnerControl") || !IsWindowEnabled(spinner)) return;
    SetSpinner(spinner, StateOf<SpinnerState>(spinner), value, 1);
}

void SimulateButtonClick(HWND button) {
    if (!IsClass(button, "CustButton") || !IsWindowEnabled(button)) return;
    ButtonState* s = StateOf<ButtonState>(button);
    // The state flips before WM_COMMAND goes out, so the parent reads the new one. A push button's
    // pressed state is left alone.
    if (s->kind == CBT_CHECK) s->pressed = !s->pressed;
    SendMessage(GetParent(button), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
                reinterpret_cast<LPARAM>(button));
}
