/*
 * Checks the filter runner with small filters that stand in for real plug-ins. One filter copies
 * what it was given while rendering, so the tests can compare it with the job after the run has
 * ended. The other has a four-byte configuration that is kept in the scene's app data and restored
 * into new filter objects. That store belongs to the shared core interface, so the fixture clears
 * its entry after each test.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "animatable.h"
#include "appdata.h"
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
        // Copied during the render because the runner takes the frame information back afterwards;
        // the tests read these copies.
        source = srcmap;
        foreground = frgmap;
        frames = *ifi;
        host = Orvex();
        managerHost = TheManager->Max();
        // Eight lines, 0 to 7, each reported before the abort question, since the window answers
        // from the last line it was told about.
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

// Makes a 2 by 2 bitmap over test storage. The caller owns the result, which is why the test puts
// both bitmaps in unique_ptr.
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
    // Three different numbers, in the order current, first, last, so that a swapped field would
    // show up in the checks below.
    job.frames = {5, 2, 9};
    const FilterOutcome outcome = RunImageFilter(filter, job);
    EXPECT_TRUE(outcome.rendered);
    // The job sets no abort line, and all eight lines are expected to go through.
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

namespace {

// A filter whose whole configuration is one number, refused when it is negative.
class NumberFilter : public ImageFilter {
public:
    const char* DescriptionText() override { return "Number"; }
    const char* AuthorText() override { return ""; }
    const char* NoticeText() override { return ""; }
    unsigned int VersionNumber() override { return 100; }
    int CapabilityBits() override { return IMGFLT_FILTER; }
    void OpenAboutBox(HWND) override {}
    BOOL RenderFilter(HWND) override { return TRUE; }
    // The size must match what the two block methods read and write, because the runner allocates
    // and compares by it.
    DWORD ConfigBlockSize() override { return sizeof(int32_t); }
    BOOL ReadConfigBlock(void* block) override
    {
        const int32_t read = *static_cast<int32_t*>(block);
        // Refuses before number is assigned, so a rejected block leaves the filter's earlier value
        // in place.
        if (read < 0) {
            return FALSE;
        }
        number = read;
        return TRUE;
    }
    BOOL WriteConfigBlock(void* block) override
    {
        *static_cast<int32_t*>(block) = number;
        return TRUE;
    }

    int32_t number = 0;
};

class KeptConfiguration : public ::testing::Test {
protected:
    // Without this a block kept by one test would still be in the scene for the next, and the
    // first restore there could succeed where it is expected to fail.
    void TearDown() override
    {
        GetCOREInterface()->GetSceneData()->AppData().Remove(id, ImageFilterSuperClass, 0);
    }

    const Class_ID id{0x1234, 0x5678};
};

TEST_F(KeptConfiguration, AFilterOfTheClassStartsFromTheKeptBlock)
{
    NumberFilter first;
    // Nothing is kept under this id yet, so there is no block to restore.
    EXPECT_FALSE(RestoreFilterConfig(first, id));
    first.number = 42;
    KeepFilterConfig(first, id);
    NumberFilter second;
    EXPECT_TRUE(RestoreFilterConfig(second, id));
    EXPECT_EQ(second.number, 42);
    NumberFilter otherClass;
    // Shares the first half of the id and differs in the second, so the lookup has to compare both
    // halves to miss.
    EXPECT_FALSE(RestoreFilterConfig(otherClass, Class_ID(0x1234, 0)));
    EXPECT_EQ(otherClass.number, 0);
}

TEST_F(KeptConfiguration, ABlockOfAnotherSizeOrRefusedIsNotUsed)
{
    AppDataStore& store = GetCOREInterface()->GetSceneData()->AppData();
    // Two bytes where the filter expects four: the runner turns the block down on its size alone.
    store.Add(id, ImageFilterSuperClass, 0, 2, std::calloc(1, 2));
    NumberFilter filter;
    filter.number = 7;
    EXPECT_FALSE(RestoreFilterConfig(filter, id));
    // This block has the right size, so it reaches ReadConfigBlock, and the sign check there is
    // what refuses it.
    auto* refused = static_cast<int32_t*>(std::malloc(sizeof(int32_t)));
    *refused = -1;
    store.Add(id, ImageFilterSuperClass, 0, sizeof(int32_t), refused);
    EXPECT_FALSE(RestoreFilterConfig(filter, id));
    // Still the 7 set above, so neither refused block changed the filter.
    EXPECT_EQ(filter.number, 7);
}

}  // namespace
