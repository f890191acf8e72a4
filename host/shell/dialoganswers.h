// Answering a module's dialog as a user would, for the commands that fill one (export, filter).
#pragma once

#include <string>
#include <vector>

#include "windows.h"

struct ControlSetting {
    int id = 0;
    std::string value;
};

// Sets one control: a check box or radio button "on" or "off" (clicked when it differs), a combo
// box the item whose text begins with the value (with the selection-change notice), a spinner
// its number, any other control the text. An empty text when the control took the value, else
// the error.
std::string SetDialogControl(HWND dialog, const ControlSetting& setting);

// Answers for the modal dialogs that one command opens, in the order a user gives them. The dialog
// open at the time takes them; a dialog that a press opens takes the answers after that press, and
// the one below goes on with the rest when it closes. A dialog's turn ends when it closes or the
// answers run out or one fails (a dialog left open is then closed, as Cancel).
//   ID=VALUE    one control, as SetDialogControl sets it
//   press=ID    a click on a button
//   row=ID:N    a click on row N (from 0) of a list view or list box, which then holds the only
//               selection (a list box of several selections adds it to those it holds)
//   file=PATH   the file dialog's name, then its OK
class DialogAnswers {
public:
    explicit DialogAnswers(std::vector<std::string> answers) : answers(std::move(answers)) {}
    // An empty text when every word is an answer, else the error.
    static std::string Check(const std::vector<std::string>& answers);
    // The dialog driver's work for one dialog.
    void Answer(HWND dialog);
    // Empty when every answer was taken and none failed, else what went wrong.
    std::string Result() const;

private:
    std::vector<std::string> answers;
    size_t next = 0;
    std::string error;
};
