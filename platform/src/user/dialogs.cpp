// The dialog engine: dialogs built from templates, the default dialog procedure, modal loops
// with their drivers, and the dialog manager's keys.
#include <functional>
#include <mutex>

#include "controls.h"
#include "dialog_template.h"
#include "headless.h"
#include "menus.h"
#include "message_queue.h"
#include "resource_registry.h"
#include "text_copy.h"
#include "window.h"

namespace headless {
namespace {

// Pixel size of the dialog base unit. It is fixed, so layouts don't depend on a template's font: a
// horizontal dialog unit is a quarter of the first value, a vertical one an eighth of the second.
const int baseUnitX = 6;
const int baseUnitY = 13;

// Per-window state that links the calls: EndDialog sets ended and result, the modal loop watches
// them, and DefDlgProc keeps defaultId. A defaultId of 0 means that no default button is known.
struct DialogState : ControlState {
    bool ended = false;
    INT_PTR result = 0;
    int templateId = 0;
    int defaultId = 0;
};

std::mutex driverMutex;
DialogDriver& installedDriver()
{
    // Allocated once and not deleted, so the driver stays usable while other statics are destroyed
    // at exit.
    static auto* driver = new DialogDriver;
    return *driver;
}

int toPixelsX(int units)
{
    // MulDiv rounds to the nearest pixel: 50 units give 75, and 5 units (7.5) give 8.
    return MulDiv(units, baseUnitX, 4);
}

int toPixelsY(int units)
{
    return MulDiv(units, baseUnitY, 8);
}

// Messages whose dialog-procedure result is the message's result itself.
bool returnsDirectly(UINT message)
{
    // The range test relies on the WM_CTLCOLOR messages having consecutive numbers. Their result
    // is a brush, which has to reach the sender as it is.
    return message == WM_INITDIALOG ||
           (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC);
}

HWND firstTabStop(HWND dialog)
{
    // Looks at direct children in z-order and takes the first that is a tab stop, visible and
    // enabled. The visible bit is the control's own, so it works while the dialog is still hidden.
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        LONG_PTR style = GetWindowLongPtr(child, GWL_STYLE);
        if ((style & WS_TABSTOP) && (style & WS_VISIBLE) && !(style & WS_DISABLED))
            return child;
    }
    return nullptr;
}

int defaultButton(HWND dialog)
{
    // Asked by message so that a dialog procedure can give its own answer. Without the DC_HASDEFID
    // marker in the high word, IDOK is assumed.
    LRESULT id = SendMessage(dialog, DM_GETDEFID, 0, 0);
    return HIWORD(id) == DC_HASDEFID ? LOWORD(id) : IDOK;
}

void pressButton(HWND dialog, int id)
{
    // Sent even if the dialog has no control with this id; lParam is then null, and the dialog
    // procedure still gets the command.
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

HMENU templateMenu(HINSTANCE instance, const DialogTemplate& dialogTemplate)
{
    if (!dialogTemplate.menuName.empty())
        return LoadMenu(instance, dialogTemplate.menuName.c_str());
    return dialogTemplate.menuId ? LoadMenu(instance, MAKEINTRESOURCE(dialogTemplate.menuId))
                                 : nullptr;
}

// Builds the dialog hidden, in a fixed order: window, state, dialog procedure, controls,
// WM_INITDIALOG, focus, then showing. Returns null if creation fails or if the window is gone once
// WM_INITDIALOG has run.
HWND createDialog(HINSTANCE instance, const DialogTemplate& dialogTemplate, HWND owner,
                  DLGPROC procedure, LPARAM initParam, bool modal, int templateId)
{
    const char* className =
        dialogTemplate.className.empty() ? "#32770" : dialogTemplate.className.c_str();
    DWORD style = dialogTemplate.style;
    // A modal dialog has to be an owned popup, since runModal finds the window to disable through
    // GW_OWNER.
    if (modal)
        style = (style & ~WS_CHILD) | WS_POPUP;
    // For a child window, CreateWindowEx takes the menu argument as the control id, so no menu is
    // loaded.
    HMENU menu = (style & WS_CHILD) ? nullptr : templateMenu(instance, dialogTemplate);
    HWND dialog = CreateWindowEx(dialogTemplate.exStyle, className, dialogTemplate.caption.c_str(),
                                 style & ~WS_VISIBLE, toPixelsX(dialogTemplate.x),
                                 toPixelsY(dialogTemplate.y), toPixelsX(dialogTemplate.cx),
                                 toPixelsY(dialogTemplate.cy), owner, menu, instance, nullptr);
    if (!dialog) {
        // No window took the menu over, so it has to be freed here.
        if (menu)
            DestroyMenu(menu);
        return nullptr;
    }
    auto state = controlState<DialogState>(dialog);
    state->templateId = templateId;
    // Messages sent while the window itself was being created found no procedure and got default
    // handling. It is in place before the controls exist, so it sees whatever they send while
    // being created.
    SetWindowLongPtr(dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(procedure));

    for (const auto& item : dialogTemplate.items) {
        LPCSTR text = item.textIsId ? MAKEINTRESOURCE(item.textId) : item.text.c_str();
        HWND control = CreateWindowEx(
            item.exStyle | WS_EX_NOPARENTNOTIFY, item.className.c_str(), text,
            item.style | WS_CHILD, toPixelsX(item.x), toPixelsY(item.y), toPixelsX(item.cx),
            toPixelsY(item.cy), dialog, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(item.id)),
            instance, nullptr);
        // One control that can't be created fails the whole dialog unless the template has
        // DS_NOFAILCREATE. The error is set after DestroyWindow so that destruction can't
        // overwrite it.
        if (!control && !(dialogTemplate.style & DS_NOFAILCREATE)) {
            DestroyWindow(dialog);
            SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
            return nullptr;
        }
        // The first default push button in template order wins; later ones don't replace it.
        if (control && !state->defaultId && equalsNoCase(item.className, "BUTTON") &&
            (item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
            state->defaultId = static_cast<int>(item.id);
    }

    HWND focus = firstTabStop(dialog);
    // A nonzero answer asks for the default focus. The handler may have destroyed the control or
    // the whole dialog, hence the IsWindow tests here and below.
    if (SendMessage(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(focus), initParam) && focus &&
        IsWindow(focus))
        SetFocus(focus);
    if (IsWindow(dialog) && (dialogTemplate.style & WS_VISIBLE))
        ShowWindow(dialog, SW_SHOWNORMAL);
    return IsWindow(dialog) ? dialog : nullptr;
}

// Also true for a window that is gone or has no dialog state, so loops testing it stop in those
// cases too.
bool ended(HWND dialog)
{
    auto state = existingState<DialogState>(dialog);
    return !state || state->ended || !IsWindow(dialog);
}

void pumpUntilEnded(HWND dialog)
{
    // Stops as well when pumpPending returns zero or less, with the dialog perhaps still open.
    // Callers therefore test ended again afterwards.
    while (!ended(dialog) && pumpPending() > 0) {
    }
}

// Runs the dialog without waiting for a user, trying stronger means in turn: pending messages,
// then the driver or the default button, then WM_CLOSE, and last EndDialog with IDCANCEL. Each
// stage is skipped once the dialog has ended. The window is destroyed here, not in EndDialog.
INT_PTR runModal(HWND dialog)
{
    // The owner is the top-level window above the one the caller named.
    HWND owner = GetWindow(dialog, GW_OWNER);
    bool ownerWasEnabled = owner && IsWindowEnabled(owner);
    if (ownerWasEnabled)
        EnableWindow(owner, FALSE);
    auto state = existingState<DialogState>(dialog);
    if (!ended(dialog))
        ShowWindow(dialog, SW_SHOWNORMAL);
    pumpUntilEnded(dialog);
    if (!ended(dialog)) {
        DialogDriver driver;
        {
            // The driver is copied under the lock and called outside it, so it can open another
            // dialog or install a new driver without deadlocking.
            std::lock_guard<std::mutex> lock(driverMutex);
            driver = installedDriver();
        }
        if (driver)
            driver(dialog);
        else
            pressButton(dialog, defaultButton(dialog));
        pumpUntilEnded(dialog);
    }
    if (!ended(dialog)) {
        // DefDlgProc answers WM_CLOSE by posting a cancel command, so another round of pumping is
        // needed before that command takes effect.
        SendMessage(dialog, WM_CLOSE, 0, 0);
        pumpUntilEnded(dialog);
    }
    if (!ended(dialog))
        EndDialog(dialog, IDCANCEL);
    // Gives -1 when the window had no dialog state at the start, the same value callers return
    // when creation fails.
    INT_PTR result = state ? state->result : -1;
    if (IsWindow(dialog))
        DestroyWindow(dialog);
    // Only an owner that this call disabled is enabled again; one that was already disabled, say
    // by an outer modal dialog, stays so.
    if (ownerWasEnabled && IsWindow(owner))
        EnableWindow(owner, TRUE);
    return result;
}

}  // namespace

INT_PTR runDialogTemplate(HINSTANCE instance, const DialogTemplate& dialogTemplate, HWND owner,
                          DLGPROC procedure, LPARAM initParam, int templateId)
{
    HWND dialog = createDialog(instance, dialogTemplate, owner, procedure, initParam, true, templateId);
    return dialog ? runModal(dialog) : -1;
}

void SetDialogDriver(DialogDriver driver)
{
    std::lock_guard<std::mutex> lock(driverMutex);
    installedDriver() = std::move(driver);
}

// Answers 0 for a window without dialog state, and also for dialogs whose template came from
// memory or is identified by a name.
int GetDialogTemplateId(HWND dialog)
{
    auto state = existingState<DialogState>(dialog);
    return state ? state->templateId : 0;
}

void registerDialogClass()
{
    // DLGWINDOWEXTRA reserves the window bytes behind DWLP_DLGPROC and DWLP_MSGRESULT, which
    // createDialog and DefDlgProc use.
    registerSystemClass("#32770", DefDlgProc, DLGWINDOWEXTRA, CS_SAVEBITS | CS_DBLCLKS);
}

}  // namespace headless

using namespace headless;

LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto procedure = reinterpret_cast<DLGPROC>(GetWindowLongPtr(dialog, DWLP_DLGPROC));
    if (procedure) {
        // Cleared first, so a procedure that returns TRUE without setting a result yields 0 and
        // not what an earlier message left behind.
        SetWindowLongPtr(dialog, DWLP_MSGRESULT, 0);
        INT_PTR handled = procedure(dialog, message, wParam, lParam);
        // WM_INITDIALOG counts as answered even when the procedure returns FALSE, because
        // createDialog needs that FALSE to leave the focus alone.
        if (handled || message == WM_INITDIALOG)
            return returnsDirectly(message) ? handled : GetWindowLongPtr(dialog, DWLP_MSGRESULT);
    }
    switch (message) {
    case DM_GETDEFID: {
        auto state = existingState<DialogState>(dialog);
        return state && state->defaultId ? MAKELRESULT(state->defaultId, DC_HASDEFID) : 0;
    }
    case DM_SETDEFID: {
        auto state = existingState<DialogState>(dialog);
        if (!state)
            return FALSE;
        // The old default is demoted first, then the new one promoted. If both ids are the same,
        // the comparison with wParam makes both passes set BS_DEFPUSHBUTTON, so the button keeps
        // its look.
        for (int id : {state->defaultId, static_cast<int>(wParam)}) {
            HWND button = GetDlgItem(dialog, id);
            if (!button || SendMessage(button, WM_GETDLGCODE, 0, 0) == DLGC_STATIC)
                continue;
            DWORD type = static_cast<DWORD>(GetWindowLongPtr(button, GWL_STYLE)) & BS_TYPEMASK;
            if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON)
                SendMessage(button, BM_SETSTYLE,
                            id == static_cast<int>(wParam) ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON,
                            TRUE);
        }
        // Stored even if no button has this id; DM_GETDEFID then reports it all the same.
        state->defaultId = static_cast<int>(wParam);
        return TRUE;
    }
    case WM_CLOSE: {
        HWND cancel = GetDlgItem(dialog, IDCANCEL);
        // A disabled cancel button blocks closing. A dialog with no cancel button at all still
        // gets the IDCANCEL command, with a null lParam.
        if (cancel && !IsWindowEnabled(cancel)) {
            MessageBeep(0);
            return 0;
        }
        PostMessage(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                    reinterpret_cast<LPARAM>(cancel));
        return 0;
    }
    case WM_INITDIALOG:
        return FALSE;
    default:
        return DefWindowProc(dialog, message, wParam, lParam);
    }
}

INT_PTR DialogBoxParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC procedure,
                       LPARAM initParam)
{
    const rc::Dialog* resource = findDialog(instance, templateName);
    if (!resource) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return -1;
    }
    // A template identified by name has no number to report, so its id is 0.
    int id = resource->name.text ? 0 : static_cast<int>(resource->name.id);
    HWND dialog = createDialog(instance, templateFromResource(*resource), owner, procedure,
                               initParam, true, id);
    return dialog ? runModal(dialog) : -1;
}

INT_PTR DialogBoxIndirectParam(HINSTANCE instance, LPCDLGTEMPLATE dialogTemplate, HWND owner,
                               DLGPROC procedure, LPARAM initParam)
{
    if (!dialogTemplate) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    HWND dialog = createDialog(instance, templateFromMemory(dialogTemplate), owner, procedure,
                               initParam, true, 0);
    return dialog ? runModal(dialog) : -1;
}

HWND CreateDialogParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC procedure,
                       LPARAM initParam)
{
    const rc::Dialog* resource = findDialog(instance, templateName);
    if (!resource) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    int id = resource->name.text ? 0 : static_cast<int>(resource->name.id);
    return createDialog(instance, templateFromResource(*resource), owner, procedure, initParam,
                        false, id);
}

HWND CreateDialogIndirectParam(HINSTANCE instance, LPCDLGTEMPLATE dialogTemplate, HWND owner,
                               DLGPROC procedure, LPARAM initParam)
{
    if (!dialogTemplate) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return createDialog(instance, templateFromMemory(dialogTemplate), owner, procedure, initParam,
                        false, 0);
}

BOOL EndDialog(HWND dialog, INT_PTR result)
{
    auto state = existingState<DialogState>(dialog);
    if (!state) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // Only marks and hides the dialog; runModal notices the mark and destroys the window. Calling
    // it during WM_INITDIALOG therefore works: the modal loops are skipped and the result is still
    // returned. For a modeless dialog the window stays until its owner destroys it.
    state->ended = true;
    state->result = result;
    ShowWindow(dialog, SW_HIDE);
    return TRUE;
}

BOOL IsDialogMessage(HWND dialog, LPMSG message)
{
    if (!message || !existingState<DialogState>(dialog) ||
        (message->hwnd != dialog && !IsChild(dialog, message->hwnd)))
        return FALSE;
    // Enter and Escape become button commands and aren't dispatched, so the focused control
    // doesn't see these key presses.
    if (message->message == WM_KEYDOWN && message->wParam == VK_RETURN) {
        pressButton(dialog, defaultButton(dialog));
        return TRUE;
    }
    if (message->message == WM_KEYDOWN && message->wParam == VK_ESCAPE) {
        pressButton(dialog, IDCANCEL);
        return TRUE;
    }
    // The message is dispatched here, so a caller that gets TRUE must not dispatch it again.
    DispatchMessage(message);
    return TRUE;
}

BOOL MapDialogRect(HWND dialog, LPRECT rect)
{
    // A null rectangle reports the same error as a bad window. In the conversion below, {4, 8, 8,
    // 16} becomes {6, 13, 12, 26}.
    if (!rect || !IsWindow(dialog)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    *rect = {toPixelsX(rect->left), toPixelsY(rect->top), toPixelsX(rect->right),
             toPixelsY(rect->bottom)};
    return TRUE;
}

LONG GetDialogBaseUnits()
{
    return MAKELONG(baseUnitX, baseUnitY);
}
