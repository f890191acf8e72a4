// The command-panel commands of plugin-host run, acting on the rollups as a user would:
//   edit NODE             select the node and open its object's rollups for editing
//   press ID [ANSWER ...] click the control with that id on the open rollups (check box, radio
//                         or button, custom buttons included); the answers go to the modal
//                         dialogs the click opens (dialoganswers.h)
//   spin ID VALUE         set the spinner with that id, notifying as a user's change does
//   choose ID TEXT        click the first line of the list box with that id whose text begins
//                         with TEXT, as a user's click does
//   endedit               close the rollups of the object being edited
// Controls are found by their dialog id, on the first rollup page that has one.
#include <cstdlib>
#include <string>

#include "classdesc.h"
#include "classregistry.h"
#include "commandtable.h"
#include "superclass.h"
#include "utilitypanel.h"
#include "custcont.h"
#include "panelcontrols.h"
#include "interface.h"
#include "object.h"
#include "shellsession.h"
#include "interfacecontrols.h"
#include "controldrivers.h"
#include "creation.h"
#include "dialoganswers.h"
#include "headless.h"

HWND FindPanelControl(IObjParam* ip, const std::string& text, std::string& error) {
    char* end = nullptr;
    long id = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end || id <= 0 || id > 0xFFFF) {
        error = "\"" + text + "\" is not a control id";
        return nullptr;
    }
    IRollupWindow* panel = ip->GetCommandPanelRollup();
    for (int i = 0; panel && i < panel->GetNumPanels(); ++i)
        if (HWND control = GetDlgItem(panel->GetPanelDlg(i), static_cast<int>(id))) {
            if (!IsWindowEnabled(control)) {
                error = "control " + text + " is disabled";
                return nullptr;
            }
            return control;
        }
    error = "no open rollup has a control " + text;
    return nullptr;
}

void PressPanelControl(HWND control) {
    if (ICustButton* button = GetICustButton(control)) {
        ReleaseICustButton(button);
        SimulateButtonClick(control);
    } else {
        SendMessage(control, BM_CLICK, 0, 0);
    }
}

namespace {

void EndEditing(IObjParam* ip) {
    if (BaseObject* obj = standin::GetEditedObject(ip)) {
        obj->EndEditParams(ip, END_EDIT_REMOVEUI, nullptr);
        standin::SetEditedObject(ip, nullptr);
    }
}

std::string RunEdit(ShellSession& session, const Words& words) {
    if (words.size() != 2) return "usage: edit NODE";
    IObjParam* ip = GetCOREInterface();
    INode* node = ip->GetINodeByName(words[1].c_str());
    if (!node || !node->GetNodeObject()) return "no node named \"" + words[1] + "\" with an object";
    // The modify panel takes over from the create panel: a creation going on ends.
    standin::EndCreation(ip);
    EndEditing(ip);
    // Rollups a script leaves open close before the modules that made them go.
    static const char hookKey = 0;
    session.BeforeUnload(&hookKey, [ip] { EndEditing(ip); });
    ip->SelectNode(node);
    standin::SetEditedObject(ip, node->GetNodeObject());
    node->GetNodeObject()->BeginEditParams(ip, 0, nullptr);
    return "";
}

std::string RunPress(ShellSession&, const Words& words) {
    if (words.size() < 2) return "usage: press ID [ANSWER ...]";
    IObjParam* ip = GetCOREInterface();
    std::string error;
    HWND control = FindPanelControl(ip, words[1], error);
    if (!control) return error;
    const Words given(words.begin() + 2, words.end());
    if (given.empty()) {
        PressPanelControl(control);
        return "";
    }
    error = DialogAnswers::Check(given);
    if (!error.empty()) return error;
    DialogAnswers answers(given);
    headless::SetDialogDriver([&](HWND dialog) { answers.Answer(dialog); });
    PressPanelControl(control);
    headless::SetDialogDriver(nullptr);
    return answers.Result();
}

std::string RunSpin(ShellSession&, const Words& words) {
    if (words.size() != 3) return "usage: spin ID VALUE";
    IObjParam* ip = GetCOREInterface();
    std::string error;
    HWND control = FindPanelControl(ip, words[1], error);
    if (!control) return error;
    char* end = nullptr;
    float value = std::strtof(words[2].c_str(), &end);
    if (words[2].empty() || *end) return "\"" + words[2] + "\" is not a number";
    ISpinnerControl* spinner = GetISpinner(control);
    if (!spinner) return "control " + words[1] + " is not a spinner";
    ReleaseISpinner(spinner);
    SimulateSpinnerChange(control, value);
    return "";
}

std::string RunChoose(ShellSession&, const Words& words) {
    if (words.size() != 3) return "usage: choose ID TEXT";
    IObjParam* ip = GetCOREInterface();
    std::string error;
    HWND control = FindPanelControl(ip, words[1], error);
    if (!control) return error;
    const LRESULT line = SendMessage(control, LB_FINDSTRING, static_cast<WPARAM>(-1),
                                     reinterpret_cast<LPARAM>(words[2].c_str()));
    if (line == LB_ERR || !headless::ClickListBoxLine(control, static_cast<int>(line)))
        return "control " + words[1] + " has no line \"" + words[2] + "\"";
    return "";
}

std::string RunEndEdit(ShellSession&, const Words& words) {
    if (words.size() != 1) return "usage: endedit";
    IObjParam* ip = GetCOREInterface();
    if (!standin::GetEditedObject(ip)) return "no object is being edited";
    EndEditing(ip);
    return "";
}

std::string RunUtility(ShellSession& session, const Words& words) {
    if (words.size() != 2) return "usage: utility NAME";
    const RegisteredClass* found = nullptr;
    for (const RegisteredClass* rc : session.Registry().OfSuperClass(UtilitySuperClass))
        if (rc->className == words[1]) found = rc;
    if (!found) return "no module offers a utility named \"" + words[1] + "\"";
    auto* utility = static_cast<UtilityPluginBase*>(found->descriptor->CreateInstanceForHost(FALSE));
    if (!utility) return "the utility \"" + words[1] + "\" could not be made";
    IObjParam* ip = GetCOREInterface();
    // A utility a script leaves open closes before the module that made it goes.
    static const char hookKey = 0;
    session.BeforeUnload(&hookKey, [ip] { standin::CloseUtility(ip); });
    standin::OpenUtility(ip, utility);
    IRollupWindow* panel = ip->GetCommandPanelRollup();
    for (int i = 0; i < panel->GetNumPanels(); ++i)
        session.Out() << "page " << i << ": " << panel->GetPanelTitle(i) << "\n";
    return "";
}

std::string RunEndUtility(ShellSession&, const Words& words) {
    if (words.size() != 1) return "usage: endutility";
    IObjParam* ip = GetCOREInterface();
    if (!standin::OpenedUtility(ip)) return "no utility is open";
    standin::CloseUtility(ip);
    return "";
}

const ShellCommand editCommand("edit", "NODE", "open a node's object in the command panel", RunEdit);
const ShellCommand pressCommand("press", "ID [ANSWER ...]",
                                "click a control of the open rollups, answering the dialogs it opens", RunPress);
const ShellCommand spinCommand("spin", "ID VALUE", "set a spinner of the open rollups", RunSpin);
const ShellCommand chooseCommand("choose", "ID TEXT", "click a line of a list on the open rollups", RunChoose);
const ShellCommand endEditCommand("endedit", "", "close the rollups of the edited object", RunEndEdit);
const ShellCommand utilityCommand("utility", "NAME", "open a utility in the utility panel", RunUtility);
const ShellCommand endUtilityCommand("endutility", "", "leave the open utility", RunEndUtility);

}  // namespace
