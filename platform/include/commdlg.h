// The common file dialogs. GetOpenFileName and GetSaveFileName run a modal dialog (template id
// headless::FileDialogTemplateId, caption lpstrTitle or "Open" / "Save As") that the dialog
// driver answers: it sets the name edit (headless::FileDialogNameEdit, holding the initial file
// name) and presses IDOK or IDCANCEL. With no driver the dialog is cancelled. On IDOK the name is
// taken as typed, or inside lpstrInitialDir when it has no folder; lpstrDefExt is appended when
// the name has no extension. OFN_PATHMUSTEXIST refuses a name whose folder does not exist and
// OFN_FILEMUSTEXIST one that is not there (a message box, and the dialog stays open);
// OFN_OVERWRITEPROMPT asks before an existing file is replaced. A name longer than nMaxFile - 1
// fails with FNERR_BUFFERTOOSMALL and the needed size in the buffer's first two bytes. Every call
// is recorded (headless::FileDialogs).
#pragma once

#include "wintypes.h"

typedef UINT_PTR(CALLBACK* LPOFNHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

typedef struct tagOFNA {
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    LPCSTR lpstrFilter;
    LPSTR lpstrCustomFilter;
    DWORD nMaxCustFilter;
    DWORD nFilterIndex;
    LPSTR lpstrFile;
    DWORD nMaxFile;
    LPSTR lpstrFileTitle;
    DWORD nMaxFileTitle;
    LPCSTR lpstrInitialDir;
    LPCSTR lpstrTitle;
    DWORD Flags;
    WORD nFileOffset;
    WORD nFileExtension;
    LPCSTR lpstrDefExt;
    LPARAM lCustData;
    LPOFNHOOKPROC lpfnHook;
    LPCSTR lpTemplateName;
} OPENFILENAMEA, *LPOPENFILENAMEA;
typedef OPENFILENAMEA OPENFILENAME;
typedef LPOPENFILENAMEA LPOPENFILENAME;

#define OFN_READONLY 0x00000001
#define OFN_OVERWRITEPROMPT 0x00000002
#define OFN_HIDEREADONLY 0x00000004
#define OFN_NOCHANGEDIR 0x00000008
#define OFN_NOVALIDATE 0x00000100
#define OFN_NOREADONLYRETURN 0x00008000
#define OFN_PATHMUSTEXIST 0x00000800
#define OFN_FILEMUSTEXIST 0x00001000
#define OFN_EXPLORER 0x00080000
#define OFN_LONGNAMES 0x00200000

#define CDERR_STRUCTSIZE 0x0001
#define CDERR_INITIALIZATION 0x0002
#define FNERR_BUFFERTOOSMALL 0x3003
#define FNERR_INVALIDFILENAME 0x3002

BOOL GetOpenFileNameA(LPOPENFILENAMEA dialog);
BOOL GetSaveFileNameA(LPOPENFILENAMEA dialog);
#define GetOpenFileName GetOpenFileNameA
#define GetSaveFileName GetSaveFileNameA
// The error of the calling thread's last file dialog: 0 after success or a cancel.
DWORD CommDlgExtendedError();
