// The rollup window control: a window of class "RollupWindow" owns its page list, made when the
// window is and deleted with it. GetIRollup hands out that list, so releasing it frees nothing.
#include <algorithm>

#include "rolluppages.h"

namespace {

class RollupControl : public RollupPages {
public:
    explicit RollupControl(HWND window) : window(window) {}
    ~RollupControl() override { DeleteAllPages(); }
    HWND GetHwnd() override { return window; }

private:
    HWND window;
};

RollupControl* ControlOf(HWND window) {
    return reinterpret_cast<RollupControl*>(GetWindowLongPtr(window, GWLP_USERDATA));
}

}  // namespace

// The page joins the list only after its dialog is made, so during WM_INITDIALOG GetPanelIndex
// still gives -1 for it. A failed dialog gives null and leaves the list unchanged.
HWND RollupPages::AppendRollup(HINSTANCE module, const char* dialogTemplate, DLGPROC proc, const char* title,
                               LPARAM param, DWORD flags) {
    HWND page = CreateDialogParam(module, dialogTemplate, GetHwnd(), proc, param);
    if (!page) return nullptr;
    pages.push_back(Page{page, title ? title : "", !(flags & APPENDROLL_CLOSED)});
    return page;
}

void RollupPages::DeleteRollup(HWND page) {
    auto it = std::find_if(pages.begin(), pages.end(), [page](const Page& p) { return p.hwnd == page; });
    if (it == pages.end()) return;
    // Erased before the window is destroyed, so code that runs on WM_DESTROY no longer finds the
    // page, and deleting it again from there returns early.
    pages.erase(it);
    DestroyWindow(page);
}

// Takes the last page afresh on each turn, which also copes with pages that vanish while another
// is being destroyed.
void RollupPages::DeleteAllPages() {
    while (!pages.empty()) DeleteRollup(pages.back().hwnd);
}

int RollupPages::GetNumPanels() {
    return static_cast<int>(pages.size());
}

int RollupPages::GetPanelIndex(HWND page) {
    for (int i = 0; i < GetNumPanels(); ++i)
        if (pages[i].hwnd == page) return i;
    return -1;
}

HWND RollupPages::GetPanelDlg(int i) {
    return Valid(i) ? pages[i].hwnd : nullptr;
}

std::string RollupPages::GetPanelTitle(int i) {
    return Valid(i) ? pages[i].title : std::string();
}

int RollupPages::IsPanelOpen(int i) {
    return Valid(i) ? pages[i].open : 0;
}

void RollupPages::SetPanelOpen(int i, int open) {
    // Records the state only; the page's window is neither shown nor hidden.
    if (Valid(i)) pages[i].open = open ? 1 : 0;
}

// Shows each page whatever its open flag says, and leaves the flags unchanged.
void RollupPages::ShowAllPages() {
    for (Page& p : pages) ShowWindow(p.hwnd, SW_SHOW);
}

void RollupPages::HideAllPages() {
    for (Page& p : pages) ShowWindow(p.hwnd, SW_HIDE);
}

LRESULT CALLBACK RollupWindowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE)
        SetWindowLongPtr(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(new RollupControl(window)));
    if (msg == WM_NCDESTROY) {
        // Pointers obtained from GetIRollup must not be used after this.
        delete ControlOf(window);
        SetWindowLongPtr(window, GWLP_USERDATA, 0);
    }
    return DefWindowProc(window, msg, wParam, lParam);
}

// Checks the class first, because another window's user data would be taken for a page list. Such
// windows and a null handle give null.
IRollupWindow* GetIRollup(HWND control) {
    char name[64] = {};
    if (!control || GetClassName(control, name, sizeof name) <= 0 || lstrcmpi(name, "RollupWindow") != 0)
        return nullptr;
    return ControlOf(control);
}

void ReleaseIRollup(IRollupWindow*) {}
