/*
 * Plays a user's answers into whatever dialogs a command opens, by sending the controls the
 * messages that clicks and typing would cause. Check tests the form of the words without a dialog
 * and should come first, since Apply takes their numbers as valid. Answer is then called for each
 * dialog as it opens, and can be entered again while a press in an outer dialog is still being
 * handled. The calls share one position in the list, so each answer is used once. Result tells
 * afterwards whether any were left over.
 */
#include "dialoganswers.h"

#include <strings.h>

#include <cstdlib>

#include "custcont.h"
#include "headless.h"

std::string SetDialogControl(HWND dialog, const ControlSetting& setting) {
    HWND control = GetDlgItem(dialog, setting.id);
    const std::string name = "control " + std::to_string(setting.id);
    if (!control) return "the dialog has no " + name;
    char kind[64] = {};
    GetClassName(control, kind, sizeof kind);
    if (strcasecmp(kind, "BUTTON") == 0) {
        const bool on = setting.value == "on";
        if (!on && setting.value != "off") return name + " takes on or off";
        // The button is clicked rather than set, so that the dialog's own handler runs. A button
        // already in the wanted state is left alone, as a click would toggle a check box away from
        // it.
        if ((IsDlgButtonChecked(dialog, setting.id) == BST_CHECKED) != on) SendMessage(control, BM_CLICK, 0, 0);
        return "";
    }
    if (strcasecmp(kind, "COMBOBOX") == 0) {
        // The search starts before the first item (-1), takes the first whose text begins with the
        // value and ignores case.
        if (SendMessage(control, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                        reinterpret_cast<LPARAM>(setting.value.c_str())) == CB_ERR)
            return name + " has no item \"" + setting.value + "\"";
        // Selecting by message does not notify the dialog, so the notice a user's choice would
        // cause is sent by hand. Without it the dialog would not react to the new item.
        SendMessage(dialog, WM_COMMAND, MAKEWPARAM(setting.id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(control));
        return "";
    }
    if (ISpinnerControl* spinner = GetISpinner(control)) {
        char* end = nullptr;
        const float value = std::strtof(setting.value.c_str(), &end);
        // The whole text must be a number: "1.5" is set, while "1.5m" or an empty value leaves the
        // spinner as it was. The spinner is released on both paths before returning.
        const bool number = !setting.value.empty() && *end == '\0';
        if (number) spinner->SetValue(value, TRUE);
        ReleaseISpinner(spinner);
        return number ? "" : name + " takes a number";
    }
    SetWindowText(control, setting.value.c_str());
    return "";
}

namespace {

// The number of a whole word, -1 for another word.
long Number(const std::string& text) {
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    return !text.empty() && *end == '\0' && value >= 0 && value <= 0xFFFF ? value : -1;
}

// Text without "=" has an empty kind, which AnswerError refuses because it is no control number.
std::string Kind(const std::string& answer) {
    const size_t equals = answer.find('=');
    return equals == std::string::npos ? std::string() : answer.substr(0, equals);
}

std::string Value(const std::string& answer) {
    return answer.substr(answer.find('=') + 1);
}

// Any kind other than the three words must be a control number from 1 to 65535. So "12=on" passes,
// and "0=on" or "70000=on" is refused.
std::string AnswerError(const std::string& answer) {
    const std::string kind = Kind(answer), value = Value(answer);
    if (kind == "press" && Number(value) < 0) return "press takes a control id, not \"" + value + "\"";
    if (kind == "row") {
        const size_t colon = value.find(':');
        if (colon == std::string::npos || Number(value.substr(0, colon)) < 0 || Number(value.substr(colon + 1)) < 0)
            return "row takes ID:N, not \"" + value + "\"";
    }
    if (kind == "file" && value.empty()) return "file takes a path";
    if (kind != "press" && kind != "row" && kind != "file" && Number(kind) <= 0)
        return "\"" + answer + "\" is no answer (ID=VALUE, press=ID, row=ID:N or file=PATH)";
    return "";
}

// Expects error to be empty on entry, since any text in it makes the result null. A disabled
// control is refused because a user could not click it.
HWND EnabledControl(HWND dialog, long id, std::string& error) {
    HWND control = GetDlgItem(dialog, static_cast<int>(id));
    if (!control) error = "the dialog has no control " + std::to_string(id);
    if (control && !IsWindowEnabled(control)) error = "control " + std::to_string(id) + " is disabled";
    return error.empty() ? control : nullptr;
}

// A list view's row becomes its only selection; a list box of several selections adds the line,
// as a click with Ctrl held does.
bool ClickRow(HWND list, int row) {
    char kind[64] = {};
    GetClassName(list, kind, sizeof kind);
    if (strcasecmp(kind, "LISTBOX") != 0) return headless::ClickListViewRow(list, row);
    if (!(GetWindowLong(list, GWL_STYLE) & (LBS_EXTENDEDSEL | LBS_MULTIPLESEL)))
        return headless::ClickListBoxLine(list, row);
    // The range is tested first because LB_SETSEL takes -1 to mean every line.
    if (row < 0 || row >= static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0))) return false;
    return SendMessage(list, LB_SETSEL, TRUE, row) != LB_ERR;
}

std::string Apply(HWND dialog, const std::string& answer) {
    const std::string kind = Kind(answer), value = Value(answer);
    std::string error;
    if (kind == "press") {
        if (HWND button = EnabledControl(dialog, Number(value), error)) SendMessage(button, BM_CLICK, 0, 0);
    } else if (kind == "row") {
        const size_t colon = value.find(':');
        const long row = Number(value.substr(colon + 1));
        HWND list = EnabledControl(dialog, Number(value.substr(0, colon)), error);
        if (list && !ClickRow(list, static_cast<int>(row)))
            error = "list " + value.substr(0, colon) + " has no row " + std::to_string(row);
    } else if (kind == "file") {
        // The name field is what marks a file dialog; the path would mean nothing to another one.
        if (!GetDlgItem(dialog, headless::FileDialogNameEdit)) return "the dialog open is no file dialog";
        SetDlgItemText(dialog, headless::FileDialogNameEdit, value.c_str());
        SendMessage(dialog, WM_COMMAND, IDOK, 0);
    } else {
        error = SetDialogControl(dialog, {static_cast<int>(Number(kind)), value});
    }
    return error;
}

}  // namespace

std::string DialogAnswers::Check(const std::vector<std::string>& answers) {
    for (const std::string& answer : answers)
        if (std::string error = AnswerError(answer); !error.empty()) return error;
    return "";
}

void DialogAnswers::Answer(HWND dialog) {
    while (error.empty() && next < answers.size() && IsWindowVisible(dialog)) {
        // The position moves on before the answer is applied, because a press may open a dialog
        // whose own Answer call runs inside Apply. With press=5, 7=on, press=1, press=2, where 5
        // opens a dialog that 1 closes, the inner call takes the second and third answers and the
        // outer one goes on with press=2.
        const std::string& answer = answers[next++];
        error = Apply(dialog, answer);
        if (!error.empty()) error = "answer \"" + answer + "\": " + error;
    }
}

std::string DialogAnswers::Result() const {
    if (!error.empty()) return error;
    // An answer still waiting means that no open dialog was there to take it.
    if (next < answers.size()) return "no dialog was open for the answer \"" + answers[next] + "\"";
    return "";
}
