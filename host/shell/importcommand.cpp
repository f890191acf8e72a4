// The import command of plugin-host run:
//   import FILE [ID=on|off ...] [cancel] [quiet] [answer=yes|no]
// imports FILE through the scene importer (super-class 0xA10) that offers its extension, the
// whole of it ("WRL.GZ" too). The importer's options dialog is filled as a user would fill it:
// check box ID set on or off, then confirmed with OK, or with Cancel when "cancel" is given.
// "quiet" imports with prompts
// suppressed (no dialog at all). Message boxes (a question, a missing inline file) get the
// answer given (yes or no; OK for a box that has only OK), else their default answer.
#include <cctype>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "commandtable.h"
#include "headless.h"
#include "interface.h"
#include "sceneimport.h"
#include "shellsession.h"
#include "superclass.h"

namespace {

struct CheckSetting {
    int id = 0;
    bool on = false;
};

bool SameNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

std::string ExtensionOf(const std::string& file) {
    size_t dot = file.rfind('.');
    size_t slash = file.find_last_of("/\\");
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    return file.substr(dot + 1);
}

// The file's name ends with the extension after a dot: "a.wrl.gz" has both "GZ" and "WRL.GZ".
bool HasExtension(const std::string& file, const std::string& extension) {
    if (extension.empty() || file.size() <= extension.size()) return false;
    const size_t at = file.size() - extension.size();
    return file[at - 1] == '.' && file.find_first_of("/\\", at) == std::string::npos &&
           SameNoCase(file.substr(at), extension);
}

std::string RunImport(ShellSession& session, const Words& words) {
    if (words.size() < 2) return "usage: import FILE [ID=on|off ...] [cancel] [quiet] [answer=yes|no]";
    const std::string& file = words[1];
    std::vector<CheckSetting> settings;
    bool cancel = false, quiet = false;
    int answer = 0;
    for (size_t i = 2; i < words.size(); ++i) {
        const std::string& w = words[i];
        if (w == "cancel") { cancel = true; continue; }
        if (w == "quiet") { quiet = true; continue; }
        if (w == "answer=yes") { answer = IDYES; continue; }
        if (w == "answer=no") { answer = IDNO; continue; }
        size_t eq = w.find('=');
        char* end = nullptr;
        long id = eq == std::string::npos ? 0 : std::strtol(w.c_str(), &end, 10);
        std::string value = eq == std::string::npos ? "" : w.substr(eq + 1);
        if (eq == std::string::npos || end != w.c_str() + eq || id <= 0 || id > 0xFFFF || (value != "on" && value != "off"))
            return "\"" + w + "\" is not ID=on or ID=off";
        settings.push_back({static_cast<int>(id), value == "on"});
    }

    SceneImporterBase* importer = nullptr;
    for (const RegisteredClass* rc : session.Registry().OfSuperClass(SceneImportSuperClass)) {
        auto* candidate = static_cast<SceneImporterBase*>(rc->descriptor->CreateInstanceForHost(FALSE));
        if (!candidate) continue;
        for (int i = 0; i < candidate->ExtensionCount() && !importer; ++i)
            if (HasExtension(file, candidate->ExtensionText(i))) importer = candidate;
        if (importer) break;
        delete candidate;
    }
    if (!importer) return "no importer reads \"" + ExtensionOf(file) + "\" files";

    std::string error;
    headless::SetDialogDriver([&](HWND dialog) {
        for (const CheckSetting& s : settings) {
            if (!GetDlgItem(dialog, s.id)) {
                if (error.empty()) error = "the dialog has no control " + std::to_string(s.id);
                continue;
            }
            CheckDlgButton(dialog, s.id, s.on ? BST_CHECKED : BST_UNCHECKED);
        }
        SendMessage(dialog, WM_COMMAND, cancel || !error.empty() ? IDCANCEL : IDOK, 0);
    });
    headless::SetMessageBoxDriver([&](const headless::MessageBoxRecord& box) {
        return (box.type & 0xF) == MB_YESNO ? answer : 0;
    });
    headless::ClearMessageBoxes();
    ImportSceneInterface importInterface(GetCOREInterface());
    int ok = importer->ImportScene(file.c_str(), &importInterface, GetCOREInterface(), quiet ? TRUE : FALSE);
    headless::SetDialogDriver(nullptr);
    headless::SetMessageBoxDriver(nullptr);
    delete importer;
    if (!error.empty()) return error;
    if (!ok) return "import of \"" + file + "\" failed";
    for (const headless::MessageBoxRecord& box : headless::MessageBoxes())
        session.Out() << "message: " << box.text << "\n";
    session.Out() << (cancel ? "import cancelled" : "imported " + file) << "\n";
    return "";
}

const ShellCommand importCommand("import", "FILE [ID=on|off ...] [cancel] [quiet] [answer=yes|no]",
                                 "import FILE through the importer of its extension", RunImport);

}  // namespace
