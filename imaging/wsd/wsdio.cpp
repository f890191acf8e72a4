#include "wsdio.h"

#include "kit/framedialogs.h"
#include "resource.h"
#include "wsd.h"

namespace {

const char* const Author = "Brontal Imaging";
const char* const Notice = "Copyright 1996, Brontal";

const kit::AboutBox aboutBox{IDD_ABOUT, IDC_AUTHOR, IDC_NOTICE, Author, Notice};
const kit::ControlDialog controlDialog{IDD_CONTROL};

}  // namespace

const char* WsdIO::LongDescriptionText()
{
    return LoadResText(IDS_LONG_DESCRIPTION);
}

const char* WsdIO::ShortDescriptionText()
{
    return LoadResText(IDS_SHORT_DESCRIPTION);
}

const char* WsdIO::AuthorText()
{
    return Author;
}

const char* WsdIO::NoticeText()
{
    return Notice;
}

void WsdIO::OpenAboutBox(HWND parent)
{
    kit::OpenAboutBox(parent, aboutBox);
}

BOOL WsdIO::OpenControlDialog(HWND parent)
{
    return kit::OpenControlDialog(parent, controlDialog);
}
