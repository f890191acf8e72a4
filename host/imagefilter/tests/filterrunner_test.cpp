#include <gtest/gtest.h>

#include "bitmapmanager.h"
#include "filterrunner.h"
#include "interface.h"
#include "test_storage.h"

namespace {

// Records what the host handed it and announces lines until the host asks for an abort.
class RecordingFilter : public ImageFilter {
public:
    const char* DescriptionText() override { return "Recording"; }
    const char* AuthorText() override { return ""; }
    const char* NoticeText() override { return ""; }
    unsigned int VersionNumber() override { return 100; }
    int CapabilityBits() override { return IMGFLT_FILTER; }
    void OpenAboutBox(HWND) override {}
    BOOL RenderFilter(HWND window) override
    {
        source = srcmap;
        foreground = frgmap;
        frames = *ifi;
        host = Orvex();
        managerHost = TheManager->Max();
        for (int y = 0; y < 8; ++y) {
            int abort = 0;
            SendMessage(window, FLT_PROGRESS, y, 7);
            SendMessage(window, FLT_CHECKABORT, 0, reinterpret_cast<LPARAM>(&abort));
            if (abort) {
                return FALSE;
            }
        }
        return TRUE;
    }

    Bitmap* source = nullptr;
    Bitmap* foreground = nullptr;
    ImageFilterInfo frames;
    Interface* host = nullptr;
    Interface* managerHost = nullptr;
};

Bitmap* MakeBitmap()
{
    BitmapInfo info;
    info.SetWidth(2);
    info.SetHeight(2);
    auto* storage = new TestStorage;
    storage->AllocateStorage(&info, nullptr, 2);
    return new Bitmap(nullptr, storage);
}

TEST(FilterRunner, HandsTheFilterItsBitmapsFramesAndHost)
{
    std::unique_ptr<Bitmap> source(MakeBitmap());
    std::unique_ptr<Bitmap> foreground(MakeBitmap());
    RecordingFilter filter;
    FilterJob job;
    job.source = source.get();
    job.foreground = foreground.get();
    job.frames = {5, 2, 9};
    const FilterOutcome outcome = RunImageFilter(filter, job);
    EXPECT_TRUE(outcome.rendered);
    EXPECT_EQ(outcome.lines, 8);
    EXPECT_EQ(filter.source, source.get());
    EXPECT_EQ(filter.foreground, foreground.get());
    EXPECT_EQ(filter.frames.currentFrame, 5);
    EXPECT_EQ(filter.frames.firstFrame, 2);
    EXPECT_EQ(filter.frames.lastFrame, 9);
    EXPECT_NE(filter.host, nullptr);
    EXPECT_EQ(filter.host, GetCOREInterface());
    EXPECT_EQ(filter.managerHost, TheManager->Max());
}

TEST(FilterRunner, AsksForTheAbortFromItsLine)
{
    RecordingFilter filter;
    FilterJob job;
    job.abortLine = 3;
    const FilterOutcome outcome = RunImageFilter(filter, job);
    EXPECT_FALSE(outcome.rendered);
    EXPECT_EQ(outcome.lines, 4);
}

}  // namespace
