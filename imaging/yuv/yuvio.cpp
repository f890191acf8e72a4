#include "yuvio.h"

#include "kit/framedialogs.h"
#include "resource.h"
#include "yuv.h"

namespace {

const char* const Author = "Brontal Imaging";
const char* const Notice = "Copyright 1996, Brontal";

const kit::AboutBox aboutBox{IDD_ABOUT, IDC_AUTHOR, IDC_NOTICE, Author, Notice, false};
const kit::ControlDialog controlDialog{IDD_CONTROL, false};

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
    kit::OpenAboutBox(parent, aboutBox);
}

BOOL YuvIO::OpenControlDialog(HWND parent)
{
    return kit::OpenControlDialog(parent, controlDialog);
}
