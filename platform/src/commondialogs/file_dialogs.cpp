// GetOpenFileName and GetSaveFileName: a modal dialog of a name edit and two buttons, answered by
// the dialog driver; the name's checks run when IDOK is pressed, so a refused name keeps the
// dialog open as the real one does.
#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>

#include "commdlg.h"
#include "headless.h"
#include "user/dialog_template.h"
#include "windows.h"

namespace headless {
namespace {

// A request is checked by runFileDialog, copied into a record and shown as a modal dialog, whose
// procedure builds, checks and delivers the name when IDOK arrives. One FileDialogCall travels
// through all of it, carrying the caller's structure and the record. Refused names leave the
// dialog open, while a name too long for the caller's buffer ends it with an error. The record is
// added to a shared list under recordMutex after the dialog has ended, and the error code is kept
// per thread.
thread_local DWORD lastError = 0;
std::mutex recordMutex;

// The caller must hold recordMutex. The list is created on first use and is not freed, so it stays
// valid while the process shuts down.
std::vector<FileDialogRecord>& records()
{
    static auto* list = new std::vector<FileDialogRecord>;
    return *list;
}

// Lives on the stack of runFileDialog, and the dialog holds a plain pointer to it. That works
// because the call does not return before the dialog ends. The request remains the caller's.
struct FileDialogCall {
    OPENFILENAMEA* request;
    bool save;
    FileDialogRecord record;
};

std::string text(LPCSTR value)
{
    return value ? value : "";
}

// The filter's pairs, each string ended by a null and the list by a second null, as one text
// with '|' between the strings.
std::string filterText(LPCSTR filter)
{
    std::string joined;
    // Steps over the text and its null to the next string, and an empty string ends the list.
    // "Text\0*.txt\0\0" becomes "Text|*.txt".
    for (LPCSTR item = filter; item && *item; item += std::char_traits<char>::length(item) + 1) {
        if (!joined.empty())
            joined += '|';
        joined += item;
    }
    return joined;
}

// Index of the first character after the last separator, or 0 without one. A drive colon counts
// too: C:\dir\a.txt gives 7 and C:a.txt gives 2. A path that ends in a separator gives its own
// length.
size_t fileNameStart(const std::string& path)
{
    size_t separator = path.find_last_of("\\/:");
    return separator == std::string::npos ? 0 : separator + 1;
}

// Completes a typed name. The initial folder is put in front if the name has no separator at all,
// then the default extension is added if the file name has no dot. With folder C:\dir and
// extension txt, "a" becomes C:\dir\a.txt.
std::string resolvedName(const FileDialogCall& call, std::string name)
{
    const OPENFILENAMEA& request = *call.request;
    if (fileNameStart(name) == 0 && request.lpstrInitialDir && *request.lpstrInitialDir) {
        std::string folder = request.lpstrInitialDir;
        if (folder.back() != '\\' && folder.back() != '/')
            folder += '\\';
        name = folder + name;
    }
    // Computed again since the folder may have been put in front. The search for a dot starts here
    // so that a dot in a folder name does not pass for an extension.
    size_t start = fileNameStart(name);
    if (name.find('.', start) == std::string::npos && request.lpstrDefExt && *request.lpstrDefExt)
        name += std::string(".") + request.lpstrDefExt;
    return name;
}

bool folderExists(const std::string& path)
{
    size_t start = fileNameStart(path);
    // A bare name refers to the current directory, so there is no folder to look up.
    if (start == 0)
        return true;
    DWORD attributes = GetFileAttributes(path.substr(0, start).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool fileExists(const std::string& path)
{
    DWORD attributes = GetFileAttributes(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Checks the name as the dialog does before it ends; false keeps the dialog open.
bool accepted(HWND dialog, const FileDialogCall& call, const std::string& name)
{
    const char* caption = call.save ? "Save As" : "Open";
    DWORD flags = call.request->Flags;
    // An empty name, or one that ends in a separator, names no file; the dialog stays open without
    // a message.
    if (name.empty() || fileNameStart(name) == name.size())
        return false;
    // OFN_FILEMUSTEXIST checks the folder as well, so a missing folder is reported as such before
    // the file is looked for.
    if ((flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) && !folderExists(name)) {
        MessageBox(dialog, (name + "\nPath does not exist.\nCheck the path and try again.").c_str(),
                   caption, MB_OK | MB_ICONWARNING);
        return false;
    }
    if ((flags & OFN_FILEMUSTEXIST) && !fileExists(name)) {
        MessageBox(dialog, (name + "\nFile not found.\nCheck the file name and try again.").c_str(),
                   caption, MB_OK | MB_ICONWARNING);
        return false;
    }
    // Asked only when saving over an existing file. No is the default button, and any answer but
    // Yes keeps the dialog open.
    if (call.save && (flags & OFN_OVERWRITEPROMPT) && fileExists(name))
        return MessageBox(dialog, (name + " already exists.\nDo you want to replace it?").c_str(),
                          caption, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES;
    return true;
}

// Hands the chosen name back; false when the caller's buffer is too small.
bool deliver(FileDialogCall& call, const std::string& name)
{
    OPENFILENAMEA& request = *call.request;
    // The terminating null needs room too: a name of 12 characters needs a buffer of 13.
    if (name.size() + 1 > request.nMaxFile) {
        lastError = FNERR_BUFFERTOOSMALL;
        // Tells the caller the size needed in the first two bytes, low byte first and capped at
        // 0xFFFF. A need of 300, or 0x012C, is stored as 0x2C and 0x01. A buffer of one byte has
        // no room for it and is left alone.
        if (request.nMaxFile >= 2) {
            WORD needed = static_cast<WORD>(std::min<size_t>(name.size() + 1, 0xFFFF));
            request.lpstrFile[0] = static_cast<char>(needed & 0xFF);
            request.lpstrFile[1] = static_cast<char>(needed >> 8);
        }
        return false;
    }
    // string::copy writes no terminator, so the next line adds it.
    name.copy(request.lpstrFile, name.size());
    request.lpstrFile[name.size()] = '\0';
    size_t start = fileNameStart(name);
    size_t dot = name.find_last_of('.');
    request.nFileOffset = static_cast<WORD>(start);
    // Points just after the last dot: 9 in C:\dir\a.txt. Without a dot in the file name, including
    // when the only dot is in a folder, it points at the terminating null.
    request.nFileExtension =
        static_cast<WORD>(dot == std::string::npos || dot < start ? name.size() : dot + 1);
    if (request.lpstrFileTitle && request.nMaxFileTitle > 0) {
        std::string title = name.substr(start);
        // Unlike the full path, a title that does not fit is cut and raises no error.
        size_t count = std::min<size_t>(title.size(), request.nMaxFileTitle - 1);
        title.copy(request.lpstrFileTitle, count);
        request.lpstrFileTitle[count] = '\0';
    }
    // Set on success alone, so the record's chosen name stays empty after a cancel or a failed
    // delivery.
    call.record.chosen = name;
    return true;
}

INT_PTR CALLBACK fileDialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Null until WM_INITDIALOG has stored the pointer, which is why IDOK tests it before use.
    auto* call = reinterpret_cast<FileDialogCall*>(GetWindowLongPtr(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        SetWindowLongPtr(dialog, DWLP_USER, lParam);
        call = reinterpret_cast<FileDialogCall*>(lParam);
        SetDlgItemText(dialog, FileDialogNameEdit, call->record.initialName.c_str());
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        if (LOWORD(wParam) == IDOK && call) {
            char typed[MAX_PATH * 4] = {};
            GetDlgItemText(dialog, FileDialogNameEdit, typed, sizeof(typed));
            // Tested before the name is completed, because an initial folder or a default
            // extension would turn empty text into something that looks like a name.
            if (!*typed)
                return TRUE;
            std::string name = resolvedName(*call, typed);
            if (accepted(dialog, *call, name))
                EndDialog(dialog, deliver(*call, name) ? IDOK : IDABORT);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

// The save flag picks the button text and the caption, though a title from the caller that is not
// empty takes precedence over the default caption.
DialogTemplate fileDialogTemplate(bool save, LPCSTR title)
{
    DialogTemplate dialog;
    dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    dialog.cx = 280;
    dialog.cy = 60;
    dialog.caption = title && *title ? title : (save ? "Save As" : "Open");
    // Adds one control to the template; they all share a height of 14 and are visible.
    auto item = [&dialog](const char* className, const char* itemText, DWORD id, DWORD style,
                          short x, short y, short cx) {
        DialogItemTemplate control;
        control.className = className;
        control.text = itemText;
        control.id = id;
        control.style = style | WS_VISIBLE;
        control.x = x;
        control.y = y;
        control.cx = cx;
        control.cy = 14;
        dialog.items.push_back(control);
    };
    item("STATIC", "File name:", 0xFFFF, SS_LEFT, 7, 9, 50);
    item("EDIT", "", FileDialogNameEdit, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 60, 7, 213);
    item("BUTTON", save ? "Save" : "Open", IDOK, BS_PUSHBUTTON | WS_TABSTOP, 166, 36, 50);
    // Cancel is the default button, so that a dialog nobody answers chooses nothing.
    item("BUTTON", "Cancel", IDCANCEL, BS_DEFPUSHBUTTON | WS_TABSTOP, 223, 36, 50);
    return dialog;
}

BOOL runFileDialog(LPOPENFILENAMEA request, bool save)
{
    lastError = 0;
    // The size is checked before other fields are read, since a structure of a different size may
    // not have them where expected.
    if (!request || request->lStructSize != sizeof(OPENFILENAMEA)) {
        lastError = CDERR_STRUCTSIZE;
        return FALSE;
    }
    if (!request->lpstrFile || request->nMaxFile == 0) {
        lastError = CDERR_INITIALIZATION;
        return FALSE;
    }
    FileDialogCall call{request, save, {}};
    FileDialogRecord& record = call.record;
    record.save = save;
    record.owner = request->hwndOwner;
    record.title = text(request->lpstrTitle);
    record.filter = filterText(request->lpstrFilter);
    record.initialFolder = text(request->lpstrInitialDir);
    // The same buffer holds the suggested name on entry and the chosen one on return, so the name
    // is copied now. The length is bounded by nMaxFile in case the buffer has no null.
    record.initialName.assign(request->lpstrFile, strnlen(request->lpstrFile, request->nMaxFile));
    record.defaultExtension = text(request->lpstrDefExt);
    record.flags = request->Flags;
    INT_PTR result =
        runDialogTemplate(nullptr, fileDialogTemplate(save, request->lpstrTitle),
                          request->hwndOwner, fileDialogProcedure, reinterpret_cast<LPARAM>(&call),
                          save ? SaveFileDialogTemplateId : FileDialogTemplateId);
    {
        // Locked only after the dialog has ended, so an open dialog does not block other threads
        // that read the records. Cancelled dialogs are recorded too, but requests refused by the
        // checks above are not.
        std::lock_guard<std::mutex> lock(recordMutex);
        records().push_back(record);
    }
    return result == IDOK;
}

}  // namespace

// Returns a copy made under the lock, so the caller can go through it while other dialogs add
// records.
std::vector<FileDialogRecord> FileDialogs()
{
    std::lock_guard<std::mutex> lock(recordMutex);
    return records();
}

void ClearFileDialogs()
{
    std::lock_guard<std::mutex> lock(recordMutex);
    records().clear();
}

}  // namespace headless

BOOL GetOpenFileNameA(LPOPENFILENAMEA dialog)
{
    return headless::runFileDialog(dialog, false);
}

BOOL GetSaveFileNameA(LPOPENFILENAMEA dialog)
{
    return headless::runFileDialog(dialog, true);
}

// Answers for the calling thread's latest file dialog. Each new request resets the code to 0, so
// FALSE together with 0 means that the user cancelled.
DWORD CommDlgExtendedError()
{
    return headless::lastError;
}
