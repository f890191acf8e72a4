// The utility's pages and buttons. A settings object that cannot be made (a text thrown by its
// constructor) ends the render command with the host refreshed and nothing else changed.
#include "GvOxPanUtility.h"

#include <string>

#include "ModuleHandles.h"
#include "PanoramaStrings.h"
#include "ResString.h"
#include "SettingsResources.h"
#include "cstr.h"
#include "custcont.h"
#include "gvoxrendersettings.h"
#include "interface.h"
#include "rendercommand.h"
#include "splitpath.h"

namespace {

// The application folder whose neighbour holds the help INI file.
constexpr int HelpIniFolder = 14;

INT_PTR CALLBACK PanelProc(HWND page, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Null until WM_INITDIALOG has stored the pointer. Messages can arrive before that, which is
    // why the other cases test it.
    auto* utility = reinterpret_cast<GvOxPanUtility*>(GetWindowLongPtr(page, GWLP_USERDATA));
    switch (msg) {
    case WM_INITDIALOG:
        // lParam is the utility that BeginEditParams passed to AddRollupPage.
        utility = reinterpret_cast<GvOxPanUtility*>(lParam);
        SetWindowLongPtr(page, GWLP_USERDATA, lParam);
        utility->renderButton = GetICustButton(GetDlgItem(page, ControlRender));
        if (utility->renderButton) utility->renderButton->SetButtonKind(CBT_PUSH);
        return TRUE;
    case WM_DESTROY:
        if (!utility) return FALSE;
        ReleaseICustButton(utility->renderButton);
        // Cleared with the release so that the utility, which outlives the page, holds no stale
        // button.
        utility->renderButton = nullptr;
        utility->CloseHelp(page);
        return TRUE;
    case WM_COMMAND:
        // The high word is the notification code, the low word the control; only clicks go
        // further.
        if (!utility || HIWORD(wParam) != BN_CLICKED) return FALSE;
        if (LOWORD(wParam) == ControlRender) {
            utility->DoRender();
            return TRUE;
        }
        if (LOWORD(wParam) == ControlHelp) {
            utility->ShowHelp(page);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

// Keeps the utility with the page and answers only its creation and destruction; the page has no
// commands.
INT_PTR CALLBACK TextPageProc(HWND page, UINT msg, WPARAM, LPARAM lParam) {
    if (msg == WM_INITDIALOG) SetWindowLongPtr(page, GWLP_USERDATA, lParam);
    return msg == WM_INITDIALOG || msg == WM_DESTROY;
}

}  // namespace

void GvOxPanUtility::BeginEditParams(Interface* host, IUtil*) {
    ip = host;
    // The ResString temporary lives until the end of this statement, so its text is valid
    // throughout the call.
    panelPage = ip->AddRollupPage(ResourceModule, MAKEINTRESOURCE(DialogPanel), PanelProc,
                                  ResString(StringClassName).Text(), reinterpret_cast<LPARAM>(this), 0);
    textPage = ip->AddRollupPage(ResourceModule, MAKEINTRESOURCE(DialogTextPage), TextPageProc,
                                 ResString(StringTextPageTitle).Text(), reinterpret_cast<LPARAM>(this), 1);
}

void GvOxPanUtility::EndEditParams(Interface* host, IUtil*) {
    if (panelPage) host->DeleteRollupPage(panelPage);
    if (textPage) host->DeleteRollupPage(textPage);
    panelPage = textPage = nullptr;
    // With ip null a later DoRender returns at once, and ShowHelp starts from an empty path.
    ip = nullptr;
}

void GvOxPanUtility::ShowHelp(HWND panel) {
    const ResString iniName(StringHelpIni), section(StringHelpSection), key(StringHelpKey), fallback(StringHelpFile);
    CStr folder;
    SplitPathFile(CStr(ip ? ip->GetAppDirectory(HelpIniFolder) : ""), &folder, nullptr);
    std::string ini = folder.data();
    // Adds a separator only where one is missing. An empty folder stays empty, leaving a bare file
    // name, which the profile functions look for in the Windows directory.
    if (!ini.empty() && ini.back() != '\\' && ini.back() != '/') ini += '\\';
    ini += iniName.Text();
    char file[MAX_PATH] = {};
    // When the INI file, section or key is missing, the fallback name is copied into file.
    GetPrivateProfileString(section.Text(), key.Text(), fallback.Text(), file, sizeof file, ini.c_str());
    // Only a successful start sets the flag, so CloseHelp does not send HELP_QUIT for help that
    // never opened.
    if (WinHelp(panel, file, HELP_FINDER, 0))
        helpOpened = 1;
    else
        MessageBox(panel, ResString(StringHelpFailed).Text(), ResString(StringHelpFailedCaption).Text(), MB_OK);
}

void GvOxPanUtility::CloseHelp(HWND panel) {
    if (helpOpened) WinHelp(panel, ResString(StringHelpFile).Text(), HELP_QUIT, 0);
}

void GvOxPanUtility::DoRender() {
    if (!ip) return;
    try {
        // Declared outside the callback, which captures it by reference, so the dialog and the job
        // it fills use the same settings. The call below names the global DoRender with "::";
        // without it the name would find this member. Leaving the dialog by anything but
        // ControlRenderNow returns false with the job unfilled.
        GvOxRenderSettings settings(ip);
        ::DoRender(ip, GvOxRenderSettings::SettingsIniPath(), [&settings](GvOxRenderJob& job) {
            if (settings.RunSettingsDialog() != ControlRenderNow) return false;
            settings.BuildRenderJob(job);
            return true;
        });
    } catch (const char*) {
        ip->ForceFullRedraw();
    }
}
