/*
 * Runs the dialog page that edits an inline helper's URL and icon size. The page's window, spinner
 * and host interface sit in one static record, while the edited object is kept in the window's
 * user data, so rebinding the window switches objects. The dialog procedure passes edits on to the
 * bound object. Values shown by the code must not come back as edits, so the spinner is set
 * without notification and URL texts are compared before they are stored.
 */
#include "inlinerollup.h"

#include <string>

#include "bookmarkdialog.h"
#include "custcont.h"
#include "dialogfont.h"
#include "inlineobject.h"
#include "object.h"
#include "panelpage.h"
#include "resource.h"

namespace {

constexpr int kLargestIconSize = 999999;
// The host's edit kind of the icon-size field.
constexpr int kIconSizeEditKind = 4;
// Redraws while the size changes and after the spinner is let go.
constexpr DWORD kRedrawWhileSpinning = 2;
constexpr DWORD kRedrawAfterSpinning = 4;

struct InlinePage {
    HWND window = nullptr;
    ISpinnerControl* spinner = nullptr;
    IObjParam* ip = nullptr;
} page;

IObjParam* Host() {
    return page.ip ? page.ip : GetCOREInterface();
}

InlineObject* BoundObject(HWND window) {
    return reinterpret_cast<InlineObject*>(GetWindowLongPtr(window, GWLP_USERDATA));
}

void ShowObject(HWND window, InlineObject* object) {
    // Bound before the text changes: SetDlgItemText raises EN_CHANGE, and with the old binding
    // UrlCommand would write the new URL into the object shown before.
    SetWindowLongPtr(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(object));
    if (!object) return;
    if (page.spinner) page.spinner->SetValue(object->IconSize(), FALSE);
    if (DialogItemText(window, IDC_INLINE_URL) != object->Url())
        SetDlgItemText(window, IDC_INLINE_URL, object->Url().c_str());
}

void Init(HWND window, InlineObject* object) {
    SetDlgFont(window, Host()->AppFont());
    page.spinner = GetISpinner(GetDlgItem(window, IDC_INLINE_SIZE_SPIN));
    if (page.spinner) {
        page.spinner->SetLimits(0, kLargestIconSize, FALSE);
        page.spinner->SetScale(1.0f);
        page.spinner->LinkToEdit(GetDlgItem(window, IDC_INLINE_SIZE_EDIT), kIconSizeEditKind);
    }
    EnableWindow(GetDlgItem(window, IDC_INLINE_SIZE_EDIT), TRUE);
    EnableWindow(GetDlgItem(window, IDC_INLINE_SIZE_SPIN), TRUE);
    EnableWindow(GetDlgItem(window, IDC_INLINE_URL), TRUE);
    ShowObject(window, object);
}

void UrlCommand(HWND window, InlineObject& object, int code) {
    if (EditFocusChange(Host(), code)) return;
    if (code == EN_CHANGE) {
        const std::string text = DialogItemText(window, IDC_INLINE_URL);
        // Text that the page itself has just put in equals the object's URL, so the dependents are
        // not told again.
        if (text != object.Url()) object.SetUrl(text);
    }
}

void ChooseBookmark(HWND window, InlineObject& object) {
    std::string url = object.Url();
    if (PickBookmark(Host(), url, nullptr, nullptr) != 1) return;
    // Stored before it is shown, so the EN_CHANGE that follows finds equal text.
    object.SetUrl(url);
    SetDlgItemText(window, IDC_INLINE_URL, url.c_str());
}

}  // namespace

INT_PTR CALLBACK InlineRollupProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
        Init(window, reinterpret_cast<InlineObject*>(lParam));
        return TRUE;
    }
    // Handled ahead of the check for a bound object, because an unbound page still has a spinner
    // to release.
    if (msg == WM_DESTROY) {
        if (page.spinner) ReleaseISpinner(page.spinner);
        page.spinner = nullptr;
        // Gone without EndInlineRollup: the host still holds it as a panel window.
        if (page.window == window) Host()->UnregisterPanelWindow(window);
        page.window = nullptr;
        return FALSE;
    }
    InlineObject* object = BoundObject(window);
    // Messages that arrive before WM_INITDIALOG has bound an object end here too.
    if (!object || PanelMouseMessage(window, msg, wParam, lParam)) return FALSE;
    switch (msg) {
    case WM_COMMAND:
        if (LOWORD(wParam) == IDC_INLINE_URL) UrlCommand(window, *object, HIWORD(wParam));
        if (LOWORD(wParam) == IDC_INLINE_BOOKMARKS) ChooseBookmark(window, *object);
        return FALSE;
    case CC_SPINNER_CHANGE:
        if (LOWORD(wParam) == IDC_INLINE_SIZE_SPIN && page.spinner) {
            object->SetIconSize(page.spinner->GetFVal());
            Host()->RedrawViewports(Host()->CurrentTime(), kRedrawWhileSpinning, nullptr);
        }
        return TRUE;
    case CC_SPINNER_BUTTONUP:
        Host()->RedrawViewports(Host()->CurrentTime(), kRedrawAfterSpinning, nullptr);
        return TRUE;
    default:
        return FALSE;
    }
}

void BeginInlineRollup(IObjParam* ip, InlineObject* object) {
    // Set before the page is created, as Init takes the font from Host().
    page.ip = ip;
    if (page.window) {
        ShowObject(page.window, object);
        return;
    }
    page.window = AddPanelPage(ip, IDD_INLINE, InlineRollupProc, IDS_INLINE_TITLE, reinterpret_cast<LPARAM>(object));
}

void ShowInlineIconSize(const InlineObject* object) {
    if (page.window && page.spinner && BoundObject(page.window) == object)
        page.spinner->SetValue(object->IconSize(), FALSE);
}

void EndInlineRollup(IObjParam* ip, ULONG flags) {
    if (page.window && (flags & END_EDIT_REMOVEUI)) {
        HWND window = page.window;
        // Cleared before removal, so that WM_DESTROY does not unregister the window a second time.
        page.window = nullptr;
        RemovePanelPage(ip, window);
    } else if (page.window) {
        SetWindowLongPtr(page.window, GWLP_USERDATA, 0);
    }
    page.ip = nullptr;
}
