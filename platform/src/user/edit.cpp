// The "EDIT" class: its text, selection, limit and modified flag. Text set from code (WM_SETTEXT)
// is not limited and, in a single-line edit, notifies the parent with EN_UPDATE and EN_CHANGE, as
// on the real platform; typed characters (WM_CHAR) and EM_REPLACESEL respect the limit and
// notify in every edit.
#include <algorithm>
#include <cctype>
#include <string>

#include "controls.h"
#include "window.h"

namespace headless {
namespace {

const DWORD defaultLimit = 30000;
const DWORD largestLimit = 0x7FFFFFFE;

// What the edit adds to its window. The text itself is kept by DefWindowProc, so the positions
// here can lie beyond the text and are cut to its length when used.
struct EditState : ControlState {
    DWORD selectionStart = 0;
    DWORD selectionEnd = 0;
    DWORD limit = defaultLimit;
    bool modified = false;
};

// Goes to DefWindowProc directly, not through the edit's own procedure. The extra byte in the size
// is for the terminator, which lands on the string's own closing null.
std::string textOf(HWND edit)
{
    std::string text(static_cast<size_t>(DefWindowProc(edit, WM_GETTEXTLENGTH, 0, 0)), '\0');
    DefWindowProc(edit, WM_GETTEXT, text.size() + 1, reinterpret_cast<LPARAM>(text.data()));
    return text;
}

void notifyChange(HWND edit)
{
    notifyParent(edit, EN_UPDATE);
    notifyParent(edit, EN_CHANGE);
}

// Replaces the selection with text (cut to the limit); false when nothing could be inserted.
bool replaceSelection(HWND edit, std::string inserted)
{
    auto state = controlState<EditState>(edit);
    std::string text = textOf(edit);
    // The two ends are put in order and cut to the current length, so the replace below can't
    // start past the end of the text.
    DWORD start =
        std::min<DWORD>(std::min(state->selectionStart, state->selectionEnd), text.size());
    DWORD end = std::min<DWORD>(std::max(state->selectionStart, state->selectionEnd), text.size());
    // The selected part is about to go, so it doesn't count. With a limit of 10 and 9 characters
    // of which 2 are selected, 7 remain and 3 fit. Text set from code may exceed the limit; the
    // comparison comes first so that the unsigned subtraction can't wrap.
    size_t room = state->limit > text.size() - (end - start)
                      ? state->limit - (text.size() - (end - start))
                      : 0;
    bool cut = inserted.size() > room;
    if (cut)
        inserted.resize(room);
    text.replace(start, end - start, inserted);
    // Bypasses the edit's WM_SETTEXT case, which would reset the selection, clear the modified
    // flag and notify a second time.
    DefWindowProc(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    // The selection collapses to a caret just behind the inserted text.
    state->selectionStart = state->selectionEnd = start + static_cast<DWORD>(inserted.size());
    state->modified = true;
    notifyChange(edit);
    if (cut)
        notifyParent(edit, EN_MAXTEXT);
    // An empty insertion is a plain deletion and counts as success. False means that the limit cut
    // all of the text away, though the selection has been removed even then.
    return !cut || !inserted.empty();
}

void typeCharacter(HWND edit, char c)
{
    DWORD style = static_cast<DWORD>(GetWindowLongPtr(edit, GWL_STYLE));
    if (style & ES_READONLY) {
        MessageBeep(0);
        return;
    }
    auto state = controlState<EditState>(edit);
    if (c == '\b') {
        // With no selection, backspace selects the character before the caret and deletes it: in
        // "abc" with the caret at 3, the range 2 to 3 is replaced by nothing, leaving "ab". An
        // existing selection is deleted as it stands.
        if (state->selectionStart == state->selectionEnd && state->selectionStart > 0)
            --state->selectionStart;
        replaceSelection(edit, "");
        return;
    }
    // Backspace was handled above, so it still works in a number-only edit.
    if ((style & ES_NUMBER) && !std::isdigit(static_cast<unsigned char>(c))) {
        MessageBeep(0);
        return;
    }
    // The cast matters because toupper and tolower are undefined for negative values, which a
    // signed char holds from 0x80 up.
    if (style & ES_UPPERCASE)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (style & ES_LOWERCASE)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    replaceSelection(edit, std::string(1, c));
}

LRESULT CALLBACK editProcedure(HWND edit, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SETTEXT: {
        LRESULT result = DefWindowProc(edit, message, wParam, lParam);
        auto state = controlState<EditState>(edit);
        // Reset before the parent is notified, so its handler already sees an unmodified edit with
        // the caret at the start.
        state->selectionStart = state->selectionEnd = 0;
        state->modified = false;
        if (!(GetWindowLongPtr(edit, GWL_STYLE) & ES_MULTILINE))
            notifyChange(edit);
        return result;
    }
    case WM_CHAR:
        typeCharacter(edit, static_cast<char>(wParam));
        return 0;
    case EM_LIMITTEXT:
        // Zero asks for the largest limit, not for an edit that takes nothing. Text already longer
        // than the new limit is left as it is.
        controlState<EditState>(edit)->limit = wParam ? static_cast<DWORD>(wParam) : largestLimit;
        return 0;
    case EM_GETLIMITTEXT:
        return controlState<EditState>(edit)->limit;
    case EM_SETSEL: {
        auto state = controlState<EditState>(edit);
        DWORD length = static_cast<DWORD>(DefWindowProc(edit, WM_GETTEXTLENGTH, 0, 0));
        // A negative position means the end of the text, so in "abcde" the pair 0, -1 selects
        // everything, and the pair 4, 2 is stored as 2 to 4.
        auto clamp = [length](LPARAM value) {
            return value < 0 ? length : std::min<DWORD>(static_cast<DWORD>(value), length);
        };
        // A start of -1 removes the selection and leaves the caret at its end; lParam is ignored.
        if (static_cast<int>(wParam) == -1) {
            state->selectionStart = state->selectionEnd;
        } else {
            DWORD start = clamp(static_cast<int>(wParam));
            DWORD end = clamp(static_cast<int>(lParam));
            state->selectionStart = std::min(start, end);
            state->selectionEnd = std::max(start, end);
        }
        return 0;
    }
    case EM_GETSEL: {
        auto state = controlState<EditState>(edit);
        if (wParam)
            *reinterpret_cast<DWORD*>(wParam) = state->selectionStart;
        if (lParam)
            *reinterpret_cast<DWORD*>(lParam) = state->selectionEnd;
        // Each half of the packed result holds 16 bits, so positions above 65535 are reported as
        // 65535. The pointers above receive the full values.
        return MAKELRESULT(std::min<DWORD>(state->selectionStart, 0xFFFF),
                           std::min<DWORD>(state->selectionEnd, 0xFFFF));
    }
    case EM_REPLACESEL: {
        auto* text = reinterpret_cast<const char*>(lParam);
        // ES_READONLY blocks typing only, in typeCharacter; a replacement from code goes through,
        // but still obeys the limit.
        replaceSelection(edit, text ? text : "");
        return 0;
    }
    case EM_GETMODIFY:
        return controlState<EditState>(edit)->modified;
    case EM_SETMODIFY:
        controlState<EditState>(edit)->modified = wParam != 0;
        return 0;
    case EM_SETREADONLY: {
        LONG_PTR style = GetWindowLongPtr(edit, GWL_STYLE);
        SetWindowLongPtr(edit, GWL_STYLE, wParam ? (style | ES_READONLY) : (style & ~ES_READONLY));
        return TRUE;
    }
    case WM_GETDLGCODE:
        return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    default:
        return DefWindowProc(edit, message, wParam, lParam);
    }
}

}  // namespace

void registerEditClass()
{
    registerSystemClass("EDIT", editProcedure, 0, CS_DBLCLKS | CS_PARENTDC);
}

}  // namespace headless
