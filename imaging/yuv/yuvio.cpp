#include "yuvio.h"

#include <new>

#include "centerwindow.h"
#include "resource.h"
#include "yuv.h"

YuvIOClassDescriptor YuvIOClassDesc;

namespace {

const char* const Author = "Brontal Imaging";
const char* const Notice = "Copyright 1996, Brontal";

INT_PTR CALLBACK AboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        CenterWindow(dialog, GetParent(dialog));
        SetDlgItemText(dialog, IDC_AUTHOR, Author);
        SetDlgItemText(dialog, IDC_NOTICE, Notice);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, LOWORD(wParam));
            return TRUE;
        }
        break;
    }
    return FALSE;
}

INT_PTR CALLBACK ControlDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        CenterWindow(dialog, GetParent(dialog));
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            EndDialog(dialog, 1);
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, 0);
            return TRUE;
        }
        break;
    }
    return FALSE;
}

}  // namespace

const char* YuvIO::LongDescriptionText()
{
    return LoadResText(IDS_LONG_DESCRIPTION);
}

const char* YuvIO::ShortDescriptionText()
{
    return LoadResText(IDS_CLASS_NAME);
}

const char* YuvIO::AuthorText()
{
    return Author;
}

const char* YuvIO::NoticeText()
{
    return Notice;
}

void YuvIO::OpenAboutBox(HWND parent)
{
    DialogBoxParam(hInstance, MAKEINTRESOURCE(IDD_ABOUT), parent, AboutDialogProc, 0);
}

BOOL YuvIO::OpenControlDialog(HWND parent)
{
    return DialogBoxParam(hInstance, MAKEINTRESOURCE(IDD_CONTROL), parent, ControlDialogProc,
                          reinterpret_cast<LPARAM>(this)) == 1;
}

void* YuvIOClassDescriptor::CreateInstanceForHost(BOOL)
{
    return static_cast<BitmapIO*>(new (std::nothrow) YuvIO);
}

const TCHAR* YuvIOClassDescriptor::GetClassNameText()
{
    return LoadResText(IDS_CLASS_NAME);
}

const TCHAR* YuvIOClassDescriptor::GetCategoryText()
{
    return LoadResText(IDS_CATEGORY);
}
