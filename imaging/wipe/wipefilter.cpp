#include "wipefilter.h"

#include "kit/framedialogs.h"
#include "resource.h"
#include "wipe.h"

namespace {

const char* const Author = "Brontal Imaging";
const char* const Notice = "Copyright 1996, Brontal";

const kit::AboutBox aboutBox{IDD_ABOUT, IDC_AUTHOR, IDC_NOTICE, Author, Notice};
const kit::ControlDialog controlDialog{IDD_CONTROL};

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
    kit::OpenAboutBox(parent, aboutBox);
}

BOOL WipeFilter::OpenControlDialog(HWND parent)
{
    return kit::OpenControlDialog(parent, controlDialog);
}

BOOL WipeFilter::RenderFilter(HWND)
{
    return FALSE;
}
