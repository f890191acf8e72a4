#include "stairui.h"

#include <algorithm>

#include "custcont.h"

void EnableEditSpinner(HWND page, int enable, int editId, int spinId) {
    if (!page) return;
    if (ICustEdit* edit = GetICustEdit(GetDlgItem(page, editId))) {
        edit->Enable(enable);
        ReleaseICustEdit(edit);
    }
    if (ISpinnerControl* spin = GetISpinner(GetDlgItem(page, spinId))) {
        spin->Enable(enable);
        ReleaseISpinner(spin);
    }
}

void EnableCustButton(HWND page, int enable, int id) {
    if (!page) return;
    if (ICustButton* button = GetICustButton(GetDlgItem(page, id))) {
        button->Enable(enable);
        ReleaseICustButton(button);
    }
}

void EnableControls(HWND page, int enable, int id1, int id2, int id3, int id4) {
    if (!page) return;
    for (int id : {id1, id2, id3, id4})
        if (id) EnableWindow(GetDlgItem(page, id), enable);
}

float SpinnerValue(HWND page, int spinId, float fallback) {
    ISpinnerControl* spin = page ? GetISpinner(GetDlgItem(page, spinId)) : nullptr;
    if (!spin) return fallback;
    float v = spin->GetFVal();
    ReleaseISpinner(spin);
    return v;
}

void ShowSpinnerValue(HWND page, int spinId, float value) {
    if (ISpinnerControl* spin = page ? GetISpinner(GetDlgItem(page, spinId)) : nullptr) {
        spin->SetValue(value, FALSE);
        ReleaseISpinner(spin);
    }
}

void LimitSpinner(HWND page, int spinId, float low, float high) {
    ISpinnerControl* spin = page ? GetISpinner(GetDlgItem(page, spinId)) : nullptr;
    if (!spin) return;
    float v = spin->GetFVal();
    float inside = std::clamp(v, low, std::max(low, high));
    if (inside != v) spin->SetValue(inside, TRUE);
    spin->SetLimits(low, std::max(low, high), FALSE);
    ReleaseISpinner(spin);
}
