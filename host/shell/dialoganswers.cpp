#include "dialoganswers.h"

#include <strings.h>

#include <cstdlib>

#include "custcont.h"

std::string SetDialogControl(HWND dialog, const ControlSetting& setting) {
    HWND control = GetDlgItem(dialog, setting.id);
    const std::string name = "control " + std::to_string(setting.id);
    if (!control) return "the dialog has no " + name;
    char kind[64] = {};
    GetClassName(control, kind, sizeof kind);
    if (strcasecmp(kind, "BUTTON") == 0) {
        const bool on = setting.value == "on";
        if (!on && setting.value != "off") return name + " takes on or off";
        if ((IsDlgButtonChecked(dialog, setting.id) == BST_CHECKED) != on) SendMessage(control, BM_CLICK, 0, 0);
        return "";
    }
    if (strcasecmp(kind, "COMBOBOX") == 0) {
        if (SendMessage(control, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                        reinterpret_cast<LPARAM>(setting.value.c_str())) == CB_ERR)
            return name + " has no item \"" + setting.value + "\"";
        SendMessage(dialog, WM_COMMAND, MAKEWPARAM(setting.id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(control));
        return "";
    }
    if (ISpinnerControl* spinner = GetISpinner(control)) {
        char* end = nullptr;
        const float value = std::strtof(setting.value.c_str(), &end);
        const bool number = !setting.value.empty() && *end == '\0';
        if (number) spinner->SetValue(value, TRUE);
        ReleaseISpinner(spinner);
        return number ? "" : name + " takes a number";
    }
    SetWindowText(control, setting.value.c_str());
    return "";
}
