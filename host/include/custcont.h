// The host's custom controls: windows of the classes "CustEdit", "SpinnerControl" and "CustButton"
// (registered by InitCustomControls), placed in dialog templates like any control, and the
// interfaces through which modules drive them. Each Get... call hands out an interface for one
// control, to be given back with the matching Release...; the host counts the ones outstanding.
//
// Stand-in choices:
// - A spinner keeps a float value within its limits (an int spinner rounds). Setting a value with
//   notify sends CC_SPINNER_CHANGE to the spinner's parent (control id in the low word of wParam,
//   the spinner in lParam) and shows the value in the linked edit; without notify it only shows
//   it. A scale of -1 or SetAutoScale makes the step automatic (a hundredth of the value, at
//   least 0.1); the step only matters to a user dragging the spinner.
// - A check-kind custom button toggles its pressed state when clicked; every click sends
//   WM_COMMAND (id, BN_CLICKED) to the parent. Images are kept as given (list and four indices).
#pragma once

#include "hostapi.h"
#include "windows.h"

struct _IMAGELIST;
typedef struct _IMAGELIST* HIMAGELIST;

constexpr UINT CC_SPINNER_CHANGE = 0x0658;
constexpr UINT CC_SPINNER_BUTTONDOWN = 0x0659;
constexpr UINT CC_SPINNER_BUTTONUP = 0x065A;
constexpr UINT WM_CUSTEDIT_ENTER = 0x0601;

enum EditSpinnerType { EDITTYPE_INT = 0, EDITTYPE_FLOAT = 1, EDITTYPE_UNIVERSE = 2 };
constexpr int CBT_PUSH = 0;
constexpr int CBT_CHECK = 1;

class HOST_API ICustomControl {
public:
    virtual ~ICustomControl() = default;
    virtual HWND GetHwnd() = 0;
    virtual void Enable(int onOff = 1) = 0;
    void Disable() { Enable(0); }
    virtual int IsEnabled() = 0;
};

class HOST_API ISpinnerControl : public ICustomControl {
public:
    virtual float GetFVal() = 0;
    virtual int GetIVal() = 0;
    virtual void SetValue(float v, int notify) = 0;
    virtual void SetValue(int v, int notify) = 0;
    void SetFloatValue(float v, int notify) { SetValue(v, notify); }
    // Values outside new limits are moved inside (without notifying) when limitCurrent is set.
    virtual void SetLimits(float min, float max, int limitCurrent = 1) = 0;
    virtual void SetLimits(int min, int max, int limitCurrent = 1) = 0;
    virtual float GetMin() = 0;
    virtual float GetMax() = 0;
    virtual void SetScale(float scale) = 0;
    virtual float GetScale() = 0;
    virtual void SetAutoScale(int on = 1) = 0;
    void SetAutoStep(int on = 1) { SetAutoScale(on); }
    virtual void LinkToEdit(HWND edit, int type) = 0;
    virtual int GetEditType() = 0;
};

class HOST_API ICustEdit : public ICustomControl {
public:
    virtual void GetText(char* text, int size) = 0;
    virtual void SetText(const char* text) = 0;
    virtual void SetText(float v, int precision = 3) = 0;
    virtual void SetText(int v) = 0;
    virtual float GetFloat(int* valid = nullptr) = 0;
    virtual int GetInt(int* valid = nullptr) = 0;
};

class HOST_API ICustButton : public ICustomControl {
public:
    virtual void SetText(const char* text) = 0;
    virtual void SetButtonKind(int kind) = 0;
    void SetType(int kind) { SetButtonKind(kind); }
    virtual int GetButtonKind() = 0;
    virtual void SetPressed(int on) = 0;
    void SetCheck(int on) { SetPressed(on); }
    virtual int IsPressed() = 0;
    int IsChecked() { return IsPressed(); }
    virtual void SetImage(HIMAGELIST images, int outEnabled, int inEnabled, int outDisabled, int inDisabled, int width,
                          int height) = 0;
    virtual HIMAGELIST GetImageList() = 0;
    // Image index for a state: pressed or not, enabled or not.
    virtual int GetImageIndex(int pressed, int enabled) = 0;
    virtual void SetTooltip(int on, const char* text) = 0;
    virtual const char* GetTooltip() = 0;
    virtual void SetHighlightColour(COLORREF colour) = 0;
    virtual void EnableButtonNotify(UINT message, int on) = 0;
};

HOST_API ISpinnerControl* GetISpinner(HWND control);
HOST_API void ReleaseISpinner(ISpinnerControl* spinner);
HOST_API ICustEdit* GetICustEdit(HWND control);
HOST_API void ReleaseICustEdit(ICustEdit* edit);
HOST_API ICustButton* GetICustButton(HWND control);
HOST_API void ReleaseICustButton(ICustButton* button);
