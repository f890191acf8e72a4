// The export command of plugin-host run:
//   export FILE [ID=VALUE ...] [cancel]
// exports the scene through the scene exporter (super-class 0xA20) that offers FILE's extension.
// The exporter's first modal dialog (its options) is filled as a user would fill it: control ID
// set to VALUE (a check box or radio button "on" or "off", a list the item whose text begins with
// VALUE, any other control the text VALUE), then confirmed with OK, or with Cancel when "cancel"
// is given. Dialogs the options dialog opens end with their default button.
#include <cctype>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "commandtable.h"
#include "dialoganswers.h"
#include "headless.h"
#include "interface.h"
#include "sceneexport.h"
#include "shellsession.h"
#include "superclass.h"

namespace {

bool SameNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

std::string Extension(const std::string& file) {
    size_t dot = file.rfind('.');
    size_t slash = file.find_last_of("/\\");
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    return file.substr(dot + 1);
}

std::string RunExport(ShellSession& session, const Words& words) {
    if (words.size() < 2) return "usage: export FILE [ID=VALUE ...] [cancel]";
    const std::string& file = words[1];
    std::vector<ControlSetting> settings;
    bool cancel = false;
    for (size_t i = 2; i < words.size(); ++i) {
        if (words[i] == "cancel") {
            cancel = true;
            continue;
        }
        size_t eq = words[i].find('=');
        char* end = nullptr;
        long id = eq == std::string::npos ? 0 : std::strtol(words[i].c_str(), &end, 10);
        if (eq == std::string::npos || end != words[i].c_str() + eq || id <= 0 || id > 0xFFFF)
            return "\"" + words[i] + "\" is not ID=VALUE";
        settings.push_back({static_cast<int>(id), words[i].substr(eq + 1)});
    }

    SceneExporterBase* exporter = nullptr;
    for (const RegisteredClass* rc : session.Registry().OfSuperClass(SceneExportSuperClass)) {
        auto* candidate = static_cast<SceneExporterBase*>(rc->descriptor->CreateInstanceForHost(FALSE));
        if (!candidate) continue;
        for (int i = 0; i < candidate->ExtCount() && !exporter; ++i)
            if (SameNoCase(candidate->Ext(i), Extension(file))) exporter = candidate;
        if (exporter) break;
        delete candidate;
    }
    if (!exporter) return "no exporter writes \"" + Extension(file) + "\" files";

    std::string error;
    int depth = 0;
    headless::SetDialogDriver([&](HWND dialog) {
        if (depth++ > 0) return;
        for (const ControlSetting& s : settings)
            if (error.empty()) error = SetDialogControl(dialog, s);
        SendMessage(dialog, WM_COMMAND, cancel || !error.empty() ? IDCANCEL : IDOK, 0);
    });
    headless::ClearMessageBoxes();
    int ok = exporter->DoExport(file.c_str(), nullptr, GetCOREInterface(), FALSE);
    headless::SetDialogDriver(nullptr);
    delete exporter;
    if (!error.empty()) return error;
    if (!ok) {
        std::vector<headless::MessageBoxRecord> boxes = headless::MessageBoxes();
        return "export of \"" + file + "\" failed" + (boxes.empty() ? "" : ": " + boxes.back().text);
    }
    session.Out() << (cancel ? "export cancelled" : "exported " + file) << "\n";
    return "";
}

const ShellCommand exportCommand("export", "FILE [ID=VALUE ...] [cancel]",
                                 "export the scene through the exporter of FILE's extension", RunExport);

}  // namespace
