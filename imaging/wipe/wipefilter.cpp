#include "wipefilter.h"

#include <new>

#include "centerwindow.h"
#include "resource.h"
#include "wipe.h"

WipeFilterClassDescriptor WipeFilterClassDesc;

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

const char* WipeFilter::DescriptionText()
{
    return LoadResText(IDS_DESCRIPTION);
}

const char* WipeFilter::AuthorText()
{
    return Author;
}

const char* WipeFilter::NoticeText()
{
    return Notice;
}

void WipeFilter::OpenAboutBox(HWND parent)
{
    DialogBoxParam(hInstance, MAKEINTRESOURCE(IDD_ABOUT), parent, AboutDialogProc, 0);
}

BOOL WipeFilter::OpenControlDialog(HWND parent)
{
    return DialogBoxParam(hInstance, MAKEINTRESOURCE(IDD_CONTROL), parent, ControlDialogProc,
                          reinterpret_cast<LPARAM>(this)) == 1;
}

BOOL WipeFilter::RenderFilter(HWND)
{
    return FALSE;
}

void* WipeFilterClassDescriptor::CreateInstanceForHost(BOOL)
{
    return static_cast<ImageFilter*>(new (std::nothrow) WipeFilter);
}

const TCHAR* WipeFilterClassDescriptor::GetClassNameText()
{
    return LoadResText(IDS_CLASS_NAME);
}

const TCHAR* WipeFilterClassDescriptor::GetCategoryText()
{
    return LoadResText(IDS_CATEGORY);
}
