/*
 * Gives the interface one command panel, created on first use and kept in the shared state, and
 * sends rollup pages to it. The list of registered panel windows is separate: adding a page does
 * not touch it.
 */
#include <algorithm>

#include "interface.h"
#include "interfacecontrols.h"
#include "interfacestate.h"
#include "rolluppages.h"

namespace {

class CommandPanel : public RollupPages {
public:
    ~CommandPanel() override {
        // The pages go while the panel's window still exists; the base class's destructor would
        // run only after it was destroyed.
        DeleteAllPages();
        if (window) DestroyWindow(window);
    }

    HWND GetHwnd() override {
        if (!window) {
            WNDCLASS wc{};
            // A window class name can be registered only once per process, so a later panel reuses
            // the class it finds.
            if (!GetClassInfo(nullptr, "HostCommandPanel", &wc)) {
                wc.lpfnWndProc = DefWindowProc;
                wc.lpszClassName = "HostCommandPanel";
                RegisterClass(&wc);
            }
            window = CreateWindowEx(0, "HostCommandPanel", "Command Panel", WS_OVERLAPPED, 0, 0, 220, 800, nullptr,
                                    nullptr, nullptr, nullptr);
        }
        return window;
    }

private:
    HWND window = nullptr;
};

}  // namespace

IRollupWindow* Interface::GetCommandPanelRollup() {
    if (!state->panel) state->panel = new CommandPanel();
    return state->panel;
}

HWND Interface::AddRollupPage(HINSTANCE module, const char* dialogTemplate, DLGPROC proc, const char* title,
                              LPARAM param, DWORD flags) {
    return GetCommandPanelRollup()->AppendRollup(module, dialogTemplate, proc, title, param, flags);
}

void Interface::DeleteRollupPage(HWND page) {
    // Creates the panel if there is none yet, just as adding a page does.
    GetCommandPanelRollup()->DeleteRollup(page);
}

void Interface::RegisterPanelWindow(HWND window) {
    std::vector<HWND>& windows = state->panelWindows;
    // Null and repeated windows are ignored, so each window is listed once.
    if (window && std::find(windows.begin(), windows.end(), window) == windows.end()) windows.push_back(window);
}

void Interface::UnregisterPanelWindow(HWND window) {
    std::vector<HWND>& windows = state->panelWindows;
    windows.erase(std::remove(windows.begin(), windows.end(), window), windows.end());
}

HFONT Interface::AppFont() {
    // Created once and shared by all callers, who must not delete it. The negative height asks for
    // character height rather than cell height.
    static const HFONT font = CreateFont(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                                         CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS,
                                         "MS Sans Serif");
    return font;
}

// Refers to the live list, so later registrations show in it and may invalidate its iterators.
const std::vector<HWND>& standin::PanelWindows(Interface* ip) {
    return StateOf(ip).panelWindows;
}
