/*
 * Implements the wipe filter: its texts, its settings block and the render. For each frame the
 * position in the range becomes a fraction t, t becomes a number of covered columns, and WipeRun
 * turns that into one run copied from the foreground line to the source line. Direction and mode
 * come from the config, which the control dialog and ReadConfigBlock replace as a whole.
 */
#include "wipefilter.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "kit/framedialogs.h"
#include "resource.h"
#include "wipe.h"

namespace {

const char* const Author = "Brontal Imaging";
const char* const Notice = "Copyright 1996, Brontal";

const kit::AboutBox aboutBox{IDD_ABOUT, IDC_AUTHOR, IDC_NOTICE, Author, Notice};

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
    // Cancel ends with 0 and a dialog that cannot be created gives 0 or -1, so anything but 1
    // counts as not accepted.
    return DialogBoxParam(hInstance, MAKEINTRESOURCE(IDD_CONTROL), parent, ControlDialogProc,
                          reinterpret_cast<LPARAM>(this)) == 1;
}

BOOL WipeFilter::ReadConfigBlock(void* block)
{
    WipeConfig read;
    if (!block) {
        return FALSE;
    }
    // Read into a local first, so a block of another version leaves the current settings alone.
    std::memcpy(&read, block, sizeof(read));
    if (read.version != 100) {
        return FALSE;
    }
    config = read;
    return TRUE;
}

BOOL WipeFilter::WriteConfigBlock(void* block)
{
    if (!block) {
        return FALSE;
    }
    std::memcpy(block, &config, sizeof(config));
    return TRUE;
}

namespace {

// The run of the foreground line written into the source line: where it starts in each.
struct Run {
    int target = 0;
    int from = 0;
    int count = 0;
};

// For width 720 and covered 180, direction 1002 gives {0, 540, 180} for pop and {180, 0, 540} for
// push. An unknown direction gives an empty run, which leaves the line alone.
Run WipeRun(int direction, bool push, int width, int covered)
{
    if (direction == 1002) {
        return push ? Run{covered, 0, width - covered} : Run{0, width - covered, covered};
    }
    if (direction == 1003) {
        return push ? Run{0, covered, width - covered} : Run{width - covered, 0, covered};
    }
    return {};
}

}  // namespace

BOOL WipeFilter::RenderFilter(HWND window)
{
    // In 64 bits: frames at the ends of the int range must not overflow.
    const int64_t first = ifi ? ifi->firstFrame : 0;
    const int64_t last = ifi ? ifi->lastFrame : 0;
    // At least 1, so an empty or reversed range cannot divide by zero.
    const int64_t span = last - first >= 2 ? last - first : 1;
    const float t =
        static_cast<float>((ifi ? ifi->currentFrame : 0) - first) / static_cast<float>(span);
    if (!srcmap) {
        return FALSE;
    }
    const int width = srcmap->Width();
    const int height = srcmap->Height();
    std::vector<BMM_Color_64> foreground(width);
    for (int y = 0; y < height; ++y) {
        int abort = 0;
        SendMessage(window, FLT_PROGRESS, y, height - 1);
        SendMessage(window, FLT_CHECKABORT, 0, reinterpret_cast<LPARAM>(&abort));
        if (abort) {
            return FALSE;
        }
        if (frgmap && frgmap->GetPixels(0, y, width, foreground.data()) != 1) {
            return FALSE;
        }
        // Tested inside the loop, so frames outside the range still report progress and can be
        // aborted. It also keeps the covered count below between 0 and width.
        if (!(t >= 0.0f && t <= 1.0f)) {
            continue;
        }
        const Run run =
            WipeRun(config.direction, config.push != 0, width, static_cast<int>(width * t));
        if (run.count > 0) {
            srcmap->PutPixels(run.target, y, run.count, foreground.data() + run.from);
        }
    }
    return TRUE;
}
