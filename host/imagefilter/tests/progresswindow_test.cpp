/*
 * Sends progress messages to the window as a renderer or an image reader would, then checks what
 * it kept and how it answered. The helper follows the protocol the window relies on: report a
 * line, then ask whether to abort.
 */
#include <gtest/gtest.h>

#include <vector>

#include "bitmapio.h"
#include "imagefilter.h"
#include "progresswindow.h"

namespace {

// Reports lines as a filter render does and stops when the host asks; the lines it started.
int RenderLines(HWND window, int lines)
{
    for (int y = 0; y < lines; ++y) {
        int abort = 0;
        SendMessage(window, FLT_PROGRESS, y, lines - 1);
        SendMessage(window, FLT_CHECKABORT, 0, reinterpret_cast<LPARAM>(&abort));
        if (abort) {
            return y;
        }
    }
    return lines;
}

TEST(ImageProgressWindow, KeepsFilterLinesAndAnswersTheAbortFromItsLine)
{
    ImageProgressWindow host;
    EXPECT_EQ(RenderLines(host.Window(), 5), 5);
    EXPECT_EQ(host.Lines(FLT_PROGRESS), (std::vector<int>{0, 1, 2, 3, 4}));
    // The helper sends the last line's index as lParam, which is 5 - 1 = 4 here.
    EXPECT_EQ(host.Reports()[0].lParam, 4);

    ImageProgressWindow aborting;
    aborting.AbortAtLine(10);
    EXPECT_EQ(RenderLines(aborting.Window(), 20), 10);
}

TEST(ImageProgressWindow, KeepsImageIOLines)
{
    ImageProgressWindow host;
    for (int y = 1; y <= 3; ++y) {
        SendMessage(host.Window(), BMM_PROGRESS, y, 3);
    }
    EXPECT_EQ(host.Lines(BMM_PROGRESS), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(host.Lines(FLT_PROGRESS).empty());
    // A message outside the three progress kinds goes to DefWindowProc and is not recorded, so the
    // list still holds three reports.
    EXPECT_EQ(SendMessage(host.Window(), WM_USER + 5, 0, 0), 0);
    EXPECT_EQ(host.Reports().size(), 3u);
}

}  // namespace
