// Dialog 127, the sampling choices: for the animation and for morph forms, sampling once or at
// a custom rate (1 to 100) kept as options 12 to 15.
#include <cstdlib>
#include <string>

#include "centerwindow.h"
#include "custcont.h"
#include "duduexport.h"
#include "exportdialogs.h"
#include "exportoptions.h"
#include "resource.h"
#include "worldwriter.h"

namespace {

// One row of the dialog: its radio buttons, its rate and the options they keep.
struct SamplingRow {
    int once, custom, edit, spin;
    int choiceOption, rateOption;
};

// The row order is shared: spinners, the values in ConfirmSampling and the row index worked out in
// SamplingDlgProc all count 0 for the first row and 1 for the second.
const SamplingRow rows[] = {
    {IDC_SAMPLE_ONCE_1, IDC_SAMPLE_CUSTOM_1, IDC_SAMPLE_RATE_EDIT_1, IDC_SAMPLE_RATE_SPIN_1, OptSampling1,
     OptSamplingRate1},
    {IDC_SAMPLE_ONCE_2, IDC_SAMPLE_CUSTOM_2, IDC_SAMPLE_RATE_EDIT_2, IDC_SAMPLE_RATE_SPIN_2, OptSampling2,
     OptMorphRate},
};

// Held from InitSampling until WM_DESTROY releases them. They belong to the file and not to a
// window, so two of these dialogs must not be open together.
ISpinnerControl* spinners[2] = {};

std::string StoredOption(Interface* ip, int option) {
    char buffer[kOptionBuffer];
    // The result becomes a std::string while buffer still exists, so no caller holds a pointer
    // into it.
    return GetExportOption(ip, option, ExportOptionDefault(option), buffer);
}

void EnableRate(HWND dialog, int row, bool on) {
    EnableWindow(GetDlgItem(dialog, rows[row].edit), on ? TRUE : FALSE);
    // The edit and its spinner are switched together; a row whose spinner could not be had still
    // gets its edit switched.
    if (spinners[row]) spinners[row]->Enable(on ? 1 : 0);
}

void InitSampling(HWND dialog, DUDUExport* exporter) {
    CenterWindow(dialog, GetParent(dialog));
    for (int i = 0; i < 2; ++i) {
        const SamplingRow& r = rows[i];
        // Any stored text other than "once" selects the custom button.
        const bool once = StoredOption(exporter->hostInterface, r.choiceOption) == "once";
        CheckDlgButton(dialog, r.once, once ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(dialog, r.custom, once ? BST_UNCHECKED : BST_CHECKED);
        spinners[i] = GetISpinner(GetDlgItem(dialog, r.spin));
        if (spinners[i]) {
            spinners[i]->SetLimits(1, 100, FALSE);
            // The limits and the linked edit are in place before the stored rate is set, so the
            // value arrives at a finished control.
            spinners[i]->LinkToEdit(GetDlgItem(dialog, r.edit), EDITTYPE_INT);
            spinners[i]->SetValue(std::atoi(StoredOption(exporter->hostInterface, r.rateOption).c_str()), FALSE);
        }
        EnableRate(dialog, i, !once);
    }
}

void ConfirmSampling(HWND dialog, DUDUExport* exporter) {
    Interface* ip = exporter->hostInterface;
    int values[2][2] = {};
    for (int i = 0; i < 2; ++i) {
        const SamplingRow& r = rows[i];
        const bool once = IsDlgButtonChecked(dialog, r.once) == BST_CHECKED;
        // Without a spinner the stored rate is read and written back unchanged.
        const int rate = spinners[i] ? spinners[i]->GetIVal() : std::atoi(StoredOption(ip, r.rateOption).c_str());
        SetExportOption(ip, r.choiceOption, once ? "once" : "custom");
        // The rate is stored even when "once" is checked, so a custom rate is still there when the
        // user returns to it.
        SetExportOption(ip, r.rateOption, std::to_string(rate).c_str());
        values[i][0] = once ? 1 : 0;
        values[i][1] = rate;
    }
    // The options keep the choices for later, and these fields give them to the exporter that
    // opened the dialog.
    exporter->sampleOnce1 = values[0][0];
    exporter->sampleRate1 = values[0][1];
    exporter->sampleOnce2 = values[1][0];
    exporter->morphFormsPerSecond = values[1][1];
}

INT_PTR CALLBACK SamplingDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // Null until WM_INITDIALOG has stored the pointer, which is why that case uses lParam; of the
    // other cases only IDOK needs the exporter.
    auto* exporter = reinterpret_cast<DUDUExport*>(GetWindowLongPtr(dialog, GWLP_USERDATA));
    switch (message) {
    case WM_INITDIALOG:
        SetWindowLongPtr(dialog, GWLP_USERDATA, lParam);
        InitSampling(dialog, reinterpret_cast<DUDUExport*>(lParam));
        return TRUE;
    case WM_DESTROY:
        // Taken by reference, so that the array itself is cleared and no released spinner is left
        // for a later call.
        for (ISpinnerControl*& s : spinners) {
            if (s) ReleaseISpinner(s);
            s = nullptr;
        }
        return FALSE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDC_SAMPLE_ONCE_1:
        case IDC_SAMPLE_ONCE_2:
            // The comparison is the row index: false is 0 for the first row's button, true is 1
            // for the second's.
            EnableRate(dialog, LOWORD(wParam) == IDC_SAMPLE_ONCE_2, false);
            return TRUE;
        case IDC_SAMPLE_CUSTOM_1:
        case IDC_SAMPLE_CUSTOM_2:
            EnableRate(dialog, LOWORD(wParam) == IDC_SAMPLE_CUSTOM_2, true);
            return TRUE;
        case IDOK:
            // The controls are read before the dialog ends, while the spinners are still held.
            ConfirmSampling(dialog, exporter);
            EndDialog(dialog, 1);
            return TRUE;
        case IDCANCEL:
            EndDialog(dialog, 0);
            return TRUE;
        default:
            return FALSE;
        }
    default:
        return FALSE;
    }
}

}  // namespace

// Modal: returns 1 after OK and 0 after Cancel, and exporter must outlive the call. DialogBoxParam
// itself gives -1 when the dialog cannot be created.
INT_PTR ShowSampling(HWND owner, DUDUExport* exporter) {
    return DialogBoxParam(hInstance, MAKEINTRESOURCE(IDD_SAMPLING), owner, SamplingDlgProc,
                          reinterpret_cast<LPARAM>(exporter));
}
