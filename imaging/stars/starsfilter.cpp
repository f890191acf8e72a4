#include "starsfilter.h"

#include <cstring>

#include "customcontrols.h"
#include "kit/framedialogs.h"
#include "resource.h"
#include "stars.h"

namespace {

const char* const Author = "Brontal Imaging";
const char* const Notice = "Copyright 1996, Brontal";

const kit::AboutBox aboutBox{IDD_ABOUT, IDC_AUTHOR, IDC_NOTICE, Author, Notice};
const kit::ControlDialog controlDialog{IDD_CONTROL};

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
    kit::OpenAboutBox(parent, aboutBox);
}

BOOL StarsFilter::OpenControlDialog(HWND parent)
{
    InitCustomControls(hInstance);
    return kit::OpenControlDialog(parent, controlDialog);
}

BOOL StarsFilter::RenderFilter(HWND)
{
    return FALSE;
}

BOOL StarsFilter::ReadConfigBlock(void* block)
{
    StarsConfig read;
    if (!block) {
        return FALSE;
    }
    std::memcpy(&read, block, sizeof(read));
    if (read.version != 100) {
        return FALSE;
    }
    BoundStarsConfig(read);
    config = read;
    return TRUE;
}

BOOL StarsFilter::WriteConfigBlock(void* block)
{
    if (!block) {
        return FALSE;
    }
    std::memcpy(block, &config, sizeof(config));
    return TRUE;
}
