#include "interface.h"
#include "interfacestate.h"
#include "rolluppages.h"

namespace {

class CommandPanel : public RollupPages {
public:
    ~CommandPanel() override {
        DeleteAllPages();
        if (window) DestroyWindow(window);
    }

    HWND GetHwnd() override {
        if (!window) {
            WNDCLASS wc{};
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
    GetCommandPanelRollup()->DeleteRollup(page);
}
