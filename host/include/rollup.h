// The command panel's rollup pages: each page is a modeless dialog made from a module's template
// through the platform's dialog engine, with a title and a rolled-up (closed) flag.
// Pages are kept in the order they were added; rolling a page up or down keeps its dialog.
// The same page list is a control of any dialog: a window of class "RollupWindow" (registered by
// InitCustomControls) holds pages parented to it, destroyed with it.
#pragma once

#include <string>

#include "hostapi.h"
#include "windows.h"

constexpr DWORD APPENDROLL_CLOSED = 1;

class HOST_API IRollupWindow {
public:
    virtual ~IRollupWindow() = default;
    virtual HWND AppendRollup(HINSTANCE module, const char* dialogTemplate, DLGPROC proc, const char* title,
                              LPARAM param = 0, DWORD flags = 0) = 0;
    virtual void DeleteRollup(HWND page) = 0;
    virtual int GetNumPanels() = 0;
    virtual int GetPanelIndex(HWND page) = 0;
    virtual HWND GetPanelDlg(int index) = 0;
    virtual std::string GetPanelTitle(int index) = 0;
    virtual int IsPanelOpen(int index) = 0;
    virtual void SetPanelOpen(int index, int open) = 0;
    virtual void ShowAllPages() = 0;
    virtual void HideAllPages() = 0;
    // The window that parents the pages.
    virtual HWND GetHwnd() = 0;
    // A mouse message on a page's background: it scrolls the pages where they do not fit. The
    // stand-in's rollup windows are never shown, so it changes nothing.
    virtual void RollupMouseMessage(HWND, UINT, WPARAM, LPARAM) {}
};

// The page list of a rollup window control; null for any other window. It lives as long as the
// control, so releasing it frees nothing.
HOST_API IRollupWindow* GetIRollup(HWND control);
HOST_API void ReleaseIRollup(IRollupWindow* rollup);
