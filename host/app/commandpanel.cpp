#include <algorithm>
#include <string>
#include <vector>

#include "interface.h"
#include "interfacestate.h"

namespace {

class CommandPanel : public IRollupWindow {
public:
    ~CommandPanel() override {
        while (!pages.empty()) DeleteRollup(pages.back().hwnd);
        if (window) DestroyWindow(window);
    }

    HWND AppendRollup(HINSTANCE module, const char* dialogTemplate, DLGPROC proc, const char* title, LPARAM param,
                      DWORD flags) override {
        HWND page = CreateDialogParam(module, dialogTemplate, GetHwnd(), proc, param);
        if (!page) return nullptr;
        pages.push_back(Page{page, title ? title : "", !(flags & APPENDROLL_CLOSED)});
        return page;
    }

    void DeleteRollup(HWND page) override {
        auto it = std::find_if(pages.begin(), pages.end(), [page](const Page& p) { return p.hwnd == page; });
        if (it == pages.end()) return;
        pages.erase(it);
        DestroyWindow(page);
    }

    int GetNumPanels() override { return static_cast<int>(pages.size()); }
    int GetPanelIndex(HWND page) override {
        for (int i = 0; i < GetNumPanels(); ++i)
            if (pages[i].hwnd == page) return i;
        return -1;
    }
    HWND GetPanelDlg(int i) override { return Valid(i) ? pages[i].hwnd : nullptr; }
    std::string GetPanelTitle(int i) override { return Valid(i) ? pages[i].title : std::string(); }
    int IsPanelOpen(int i) override { return Valid(i) ? pages[i].open : 0; }
    void SetPanelOpen(int i, int open) override {
        if (Valid(i)) pages[i].open = open ? 1 : 0;
    }
    void ShowAllPages() override {
        for (Page& p : pages) ShowWindow(p.hwnd, SW_SHOW);
    }
    void HideAllPages() override {
        for (Page& p : pages) ShowWindow(p.hwnd, SW_HIDE);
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
    struct Page {
        HWND hwnd;
        std::string title;
        int open;
    };
    bool Valid(int i) const { return i >= 0 && i < static_cast<int>(pages.size()); }
    std::vector<Page> pages;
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
