#include "contrastfilter.h"

#include <new>

#include "centerwindow.h"
#include "resource.h"
#include "contrast.h"

ContrastFilterClassDescriptor ContrastFilterClassDesc;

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

const char* ContrastFilter::DescriptionText()
{
    return LoadResText(IDS_CLASS_NAME);
}

const char* ContrastFilter::AuthorText()
{
    return Author;
}

const char* ContrastFilter::NoticeText()
{
    return Notice;
}

void ContrastFilter::OpenAboutBox(HWND parent)
{
    DialogBoxParam(hInstance, MAKEINTRESOURCE(IDD_ABOUT), parent, AboutDialogProc, 0);
}

BOOL ContrastFilter::OpenControlDialog(HWND parent)
{
    return DialogBoxParam(hInstance, MAKEINTRESOURCE(IDD_CONTROL), parent, ControlDialogProc,
                          reinterpret_cast<LPARAM>(this)) == 1;
}

BOOL ContrastFilter::RenderFilter(HWND)
{
    return FALSE;
}

void* ContrastFilterClassDescriptor::CreateInstanceForHost(BOOL)
{
    return static_cast<ImageFilter*>(new (std::nothrow) ContrastFilter);
}

const TCHAR* ContrastFilterClassDescriptor::GetClassNameText()
{
    return LoadResText(IDS_CLASS_NAME);
}

const TCHAR* ContrastFilterClassDescriptor::GetCategoryText()
{
    return LoadResText(IDS_CATEGORY);
}
