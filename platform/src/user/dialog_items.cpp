// The dialog item helpers, each a message to the control with that id.
#include <cctype>
#include <climits>
#include <string>

#include "windows.h"

BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text)
{
    // A missing control gives FALSE; SetDlgItemInt() passes that result on.
    HWND control = GetDlgItem(dialog, id);
    return control ? SetWindowText(control, text) : FALSE;
}

UINT GetDlgItemText(HWND dialog, int id, LPSTR text, int size)
{
    HWND control = GetDlgItem(dialog, id);
    if (!control) {
        // Leaves an empty string when there is no control, so the caller does not read old buffer
        // contents. A null or zero-sized buffer is not touched.
        if (text && size > 0)
            text[0] = 0;
        return 0;
    }
    return static_cast<UINT>(GetWindowText(control, text, size));
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned)
{
    // The same bits print differently: 0xFFFFFFFF becomes "-1" when signed and "4294967295" when
    // not.
    std::string text = isSigned ? std::to_string(static_cast<int>(value)) : std::to_string(value);
    return SetDlgItemText(dialog, id, text.c_str());
}

// Leading blanks are skipped and decimal digits read up to the first other character; no digit,
// or a value out of range, is a failure.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned)
{
    // Cleared first, so that each early return below reports failure. A caller passing null cannot
    // tell a failure from a real 0.
    if (translated)
        *translated = FALSE;
    HWND control = GetDlgItem(dialog, id);
    if (!control)
        return 0;
    std::string text(static_cast<size_t>(GetWindowTextLength(control)), '\0');
    // The count includes the null, which lands on the string's own terminator just past size().
    GetWindowText(control, text.data(), static_cast<int>(text.size()) + 1);
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    // A sign is accepted only for signed reads; an unsigned read of "-5" stops at the minus, finds
    // no digit and fails.
    if (isSigned && i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    long long value = 0;
    bool digits = false;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        value = value * 10 + (text[i++] - '0');
        digits = true;
        // Stops long digit strings before value can overflow. The bound, 4294967296, is only a
        // coarse one; the exact range is tested after the sign is applied.
        if (value > static_cast<long long>(UINT_MAX) + 1)
            return 0;
    }
    if (negative)
        value = -value;
    // A signed read accepts "-2147483648" but refuses "2147483648", which an unsigned read
    // accepts. Text after the digits does no harm: "12ab" gives 12.
    if (!digits || (isSigned && (value > INT_MAX || value < INT_MIN)) ||
        (!isSigned && value > UINT_MAX))
        return 0;
    if (translated)
        *translated = TRUE;
    // A negative result travels as its bit pattern, so -5 comes back as 4294967291 and the caller
    // casts it to int.
    return static_cast<UINT>(value);
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check)
{
    HWND control = GetDlgItem(dialog, id);
    if (!control)
        return FALSE;
    SendMessage(control, BM_SETCHECK, check, 0);
    // Says only that the control exists, not that it took the check.
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id)
{
    HWND control = GetDlgItem(dialog, id);
    // The 0 for a missing control equals BST_UNCHECKED, so the two look the same to the caller.
    return control ? static_cast<UINT>(SendMessage(control, BM_GETCHECK, 0, 0)) : 0;
}

BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId)
{
    if (!IsWindow(dialog)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // Goes by the id range among the dialog's direct children and takes no account of WS_GROUP. A
    // checkId outside the range therefore just unchecks them all.
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        int id = GetDlgCtrlID(child);
        if (id >= firstId && id <= lastId)
            SendMessage(child, BM_SETCHECK, id == checkId ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    return TRUE;
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND control = GetDlgItem(dialog, id);
    // A missing control yields 0, which cannot be told from a control that answers 0.
    return control ? SendMessage(control, message, wParam, lParam) : 0;
}
