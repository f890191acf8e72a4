#include "starsfilter.h"

#include <new>

#include "centerwindow.h"
#include "customcontrols.h"
#include "resource.h"
#include "stars.h"

StarsFilterClassDescriptor StarsFilterClassDesc;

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

const char* StarsFilter::DescriptionText()
{
    return LoadResText(IDS_DESCRIPTION);
}

const char* StarsFilter::AuthorText()
{
    return Author;
}

const char* StarsFilter::NoticeText()
{
    return Notice;
}

void StarsFilter::OpenAboutBox(HWND parent)
{
    DialogBoxParam(hInstance, MAKEINTRESOURCE(IDD_ABOUT), parent, AboutDialogProc, 0);
}

BOOL StarsFilter::OpenControlDialog(HWND parent)
{
    InitCustomControls(hInstance);
    return DialogBoxParam(hInstance, MAKEINTRESOURCE(IDD_CONTROL), parent, ControlDialogProc,
                          reinterpret_cast<LPARAM>(this)) == 1;
}

BOOL StarsFilter::RenderFilter(HWND)
{
    return FALSE;
}

void* StarsFilterClassDescriptor::CreateInstanceForHost(BOOL)
{
    return static_cast<ImageFilter*>(new (std::nothrow) StarsFilter);
}

const TCHAR* StarsFilterClassDescriptor::GetClassNameText()
{
    return LoadResText(IDS_CLASS_NAME);
}

const TCHAR* StarsFilterClassDescriptor::GetCategoryText()
{
    return LoadResText(IDS_CATEGORY);
}
