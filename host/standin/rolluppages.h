// The page list behind every rollup window, the command panel's and the rollup window control's:
// pages are modeless dialogs parented to GetHwnd(), kept in the order added.
#pragma once

#include <string>
#include <vector>

#include "hostapi.h"
#include "rollup.h"

class HOST_API RollupPages : public IRollupWindow {
public:
    HWND AppendRollup(HINSTANCE module, const char* dialogTemplate, DLGPROC proc, const char* title, LPARAM param,
                      DWORD flags) override;
    void DeleteRollup(HWND page) override;
    int GetNumPanels() override;
    int GetPanelIndex(HWND page) override;
    HWND GetPanelDlg(int index) override;
    std::string GetPanelTitle(int index) override;
    int IsPanelOpen(int index) override;
    void SetPanelOpen(int index, int open) override;
    void ShowAllPages() override;
    void HideAllPages() override;

protected:
    // Destroys every page, the last first.
    void DeleteAllPages();

private:
    struct Page {
        HWND hwnd;
        std::string title;
        int open;
    };
    bool Valid(int i) const { return i >= 0 && i < static_cast<int>(pages.size()); }
    std::vector<Page> pages;
};

// The rollup window control's window procedure, registered by InitCustomControls.
LRESULT CALLBACK RollupWindowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);
