/*
 * Runs the modeless progress window and two modal dialogs, about and world information. The
 * progress window lives in two file-wide handles: OpenProgressWindow sets them, the reports test
 * them, and both CloseProgressWindow and the window's own WM_DESTROY clear them, so a report after
 * the user closes the window does nothing. The world-information dialog gets its exporter through
 * the creation parameter and reads and writes the scene's options directly, without touching the
 * exporter's fields.
 */
#include "exportdialogs.h"

#include "centerwindow.h"
#include "commctrl.h"
#include "duduexport.h"
#include "exportoptions.h"
#include "resource.h"
#include "worldwriter.h"

namespace {

// A private message of the progress dialog; lParam carries the name as a C string.
constexpr UINT kProgressNameMessage = 666;
// The height of a scroll bar's arrow, which the bar takes.
constexpr int kBarHeight = 16;

// Both are null while no progress window is open, so there can be one such window at a time.
HWND progressWindow = nullptr;
HWND progressBar = nullptr;

INT_PTR CALLBACK ProgressProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            CenterWindow(window, GetParent(window));
            SetDlgItemText(window, IDC_PROGRESS_TEXT, " ");
            return TRUE;
        case kProgressNameMessage:
            SetDlgItemText(window, IDC_PROGRESS_TEXT, reinterpret_cast<const char*>(lParam));
            return TRUE;
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
                // The window is modeless, made with CreateDialogParam, so it is ended by
                // DestroyWindow; EndDialog is for modal dialogs.
                DestroyWindow(window);
                return TRUE;
            }
            return FALSE;
        case WM_DESTROY:
            // Later reports must not reach a handle that may name another window by then.
            if (window == progressWindow) {
                progressWindow = nullptr;
                progressBar = nullptr;
            }
            return FALSE;
        default: return FALSE;
    }
}

INT_PTR CALLBACK AboutProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) {
        CenterWindow(dialog, GetParent(dialog));
        return TRUE;
    }
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        EndDialog(dialog, 1);
        return TRUE;
    }
    return FALSE;
}

INT_PTR CALLBACK WorldInfoProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG: {
            // Kept with the window because the later WM_COMMAND does not carry the exporter.
            SetWindowLongPtr(dialog, GWLP_USERDATA, lParam);
            CenterWindow(dialog, GetParent(dialog));
            auto* exporter = reinterpret_cast<DUDUExport*>(lParam);
            char text[kOptionBuffer];
            // One buffer serves both fields: SetDlgItemText has copied the first text before the
            // second overwrites it.
            SetDlgItemText(dialog, IDC_TEXT_1, GetExportOption(exporter->hostInterface, OptWorldTitle, "", text));
            SetDlgItemText(dialog, IDC_TEXT_2, GetExportOption(exporter->hostInterface, OptWorldInfo, "", text));
            return TRUE;
        }
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK) {
                auto* exporter = reinterpret_cast<DUDUExport*>(GetWindowLongPtr(dialog, GWLP_USERDATA));
                char text[kOptionBuffer];
                GetDlgItemText(dialog, IDC_TEXT_1, text, kOptionBuffer);
                // Stored in the scene at once, so the text stays even if the options dialog that
                // opened this one is then cancelled.
                SetExportOption(exporter->hostInterface, OptWorldTitle, text);
                GetDlgItemText(dialog, IDC_TEXT_2, text, kOptionBuffer);
                SetExportOption(exporter->hostInterface, OptWorldInfo, text);
                EndDialog(dialog, 1);
                return TRUE;
            }
            if (LOWORD(wParam) == IDCANCEL) {
                EndDialog(dialog, 0);
                return TRUE;
            }
            return FALSE;
        default: return FALSE;
    }
}

}  // namespace

void OpenProgressWindow(unsigned nodes) {
    progressWindow = CreateDialogParam(hInstance, MAKEINTRESOURCE(IDD_PROGRESS), nullptr, ProgressProc, 0);
    // Without a window both handles stay null and the export runs on with its reports ignored.
    if (!progressWindow) return;
    RECT client{};
    GetClientRect(progressWindow, &client);
    ShowWindow(progressWindow, SW_SHOW);
    // The bar is a child along the bottom edge of the client area: with a client height of 100 it
    // starts at 84 and is 16 high.
    progressBar = CreateWindowEx(0, PROGRESS_CLASS, "", WS_CHILD | WS_VISIBLE, client.left, client.bottom - kBarHeight,
                                 client.right, kBarHeight, progressWindow, nullptr, hInstance, nullptr);
    // The range ends one above the node count: for 5 nodes it is 0 to 6, so five steps leave the
    // bar just short of full.
    SendMessage(progressBar, PBM_SETRANGE, 0, MAKELPARAM(0, static_cast<WORD>(nodes + 1)));
    SendMessage(progressBar, PBM_SETSTEP, 1, 0);
}

void ProgressNodeName(const char* name) {
    // SendMessage returns after the dialog has handled the text, so the name need only live for
    // this call.
    if (progressWindow) SendMessage(progressWindow, kProgressNameMessage, 0, reinterpret_cast<LPARAM>(name));
}

void ProgressStep() {
    if (progressBar) SendMessage(progressBar, PBM_STEPIT, 0, 0);
}

void CloseProgressWindow() {
    // The bar goes first, while its handle is still valid; destroying the window would take its
    // child along.
    if (progressBar) DestroyWindow(progressBar);
    progressBar = nullptr;
    if (progressWindow) DestroyWindow(progressWindow);
    progressWindow = nullptr;
}

HWND ProgressWindow() { return progressWindow; }
HWND ProgressBar() { return progressBar; }

INT_PTR ShowAboutBox(HWND owner) {
    return DialogBoxParam(hInstance, MAKEINTRESOURCE(IDD_ABOUT), owner, AboutProc, 0);
}

INT_PTR ShowWorldInfo(HWND owner, LPARAM exporter) {
    return DialogBoxParam(hInstance, MAKEINTRESOURCE(IDD_WORLD_INFO), owner, WorldInfoProc, exporter);
}
