#include "contrastfilter.h"

#include "kit/framedialogs.h"
#include "resource.h"
#include "contrast.h"

namespace {

const char* const Author = "Brontal Imaging";
const char* const Notice = "Copyright 1996, Brontal";

const kit::AboutBox aboutBox{IDD_ABOUT, IDC_AUTHOR, IDC_NOTICE, Author, Notice};
const kit::ControlDialog controlDialog{IDD_CONTROL, false};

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
    kit::OpenAboutBox(parent, aboutBox);
}

BOOL ContrastFilter::OpenControlDialog(HWND parent)
{
    return kit::OpenControlDialog(parent, controlDialog);
}

BOOL ContrastFilter::RenderFilter(HWND)
{
    return FALSE;
}
