// panorama-render is the panorama module's command; the shell answers its dialogs as a user
// would. Each ID=VALUE goes to the dialogs that show a control of that id, on the dialog itself or
// on a page inside it; the render settings dialog then renders with its render button, and the
// progress dialog is waited on, messages pumped, until its render thread has ended it.
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "commandtable.h"
#include "dialoganswers.h"
#include "headless.h"
#include "modulecommands.h"
#include "namedbitmaps.h"

namespace {

constexpr int SettingsDialog = 3047;
constexpr int SettingsRenderButton = 3050;
constexpr int ProgressDialog = 756;

// The control of that id that the user sees: one of the dialog's own, or one on a shown page of
// a rollup inside it (the settings dialog's parameters pages).
HWND ShownControl(HWND dialog, int id) {
    if (HWND own = GetDlgItem(dialog, id)) return own;
    struct Search {
        int id;
        HWND found;
    } search{id, nullptr};
    EnumChildWindows(
        dialog,
        [](HWND child, LPARAM param) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(param);
            if (GetDlgCtrlID(child) != s.id || !IsWindowVisible(child)) return TRUE;
            s.found = child;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::string RunPanoramaRender(ShellSession& session, const Words& words) {
    const auto commands = ModuleCommands(session);
    const auto offered = commands.find(words[0]);
    if (offered == commands.end()) return "panorama-render needs the panorama module";
    std::vector<ControlSetting> settings;
    for (size_t i = 3; i < words.size(); ++i) {
        const size_t equals = words[i].find('=');
        char* end = nullptr;
        const long id = equals == std::string::npos ? 0 : std::strtol(words[i].c_str(), &end, 10);
        if (id <= 0 || id > 0xFFFF || end != words[i].c_str() + equals) return "\"" + words[i] + "\" is not ID=VALUE";
        settings.push_back({int(id), words[i].substr(equals + 1)});
    }
    // The face bitmap comes from the storages that the image modules publish.
    ConnectStorages(session);
    std::string error;
    std::set<int> answered;
    headless::SetDialogDriver([&](HWND dialog) {
        for (const ControlSetting& setting : settings)
            if (HWND control = ShownControl(dialog, setting.id); control && error.empty()) {
                error = SetDialogControl(GetParent(control), setting);
                answered.insert(setting.id);
            }
        const int id = headless::GetDialogTemplateId(dialog);
        if (id == SettingsDialog && error.empty()) SendMessage(dialog, WM_COMMAND, SettingsRenderButton, 0);
        if (id == ProgressDialog)
            while (IsWindowVisible(dialog)) {
                headless::PumpMessages();
                Sleep(1);
            }
    });
    const std::string failed = RunModuleCommand(session, *offered->second.source, words);
    headless::SetDialogDriver(nullptr);
    if (!error.empty()) return error;
    for (const ControlSetting& setting : settings)
        if (!answered.count(setting.id)) return "no dialog of the render had a control " + std::to_string(setting.id);
    return failed;
}

const ShellCommand panoramaRenderCommand(
    "panorama-render", "CAMERA OUT.hlgv [ID=VALUE ...]",
    "render a panorama from the camera through the panorama utility's render button, answering its dialogs",
    RunPanoramaRender);

}  // namespace
