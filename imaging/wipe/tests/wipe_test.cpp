/*
 * Renders the wipe over small synthetic bitmaps, then tests its settings block and drives its
 * control dialog. Each test image encodes its column in red, so a rendered line can be read back
 * as a list of where every pixel came from. The render fixture hands the bitmaps, the frame range
 * and a progress window to the filter, which writes into the source bitmap itself. The dialog
 * fixture scripts button clicks and looks at the settings left in the filter afterwards.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "headless.h"
#include "kit/moduleinstance.h"
#include "progresswindow.h"
#include "test_storage.h"
#include "wipe.h"
#include "wipefilter.h"

namespace {

using Pattern = std::function<BMM_Color_64(int x, int y)>;

std::unique_ptr<Bitmap> MakeBitmap(int width, int height, const Pattern& pattern)
{
    BitmapInfo info;
    info.SetWidth(width);
    info.SetHeight(height);
    auto* storage = new CurvedStorage;
    storage->AllocateStorage(&info, nullptr, 2);
    auto bitmap = std::make_unique<Bitmap>(nullptr, storage);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const BMM_Color_64 pixel = pattern(x, y);
            bitmap->PutPixels(x, y, 1, &pixel);
        }
    }
    return bitmap;
}

// Red is the column, at most 719 in these tests, so it stays clear of the foreground's reds, which
// start at 10000.
BMM_Color_64 Source(int x, int y)
{
    return {static_cast<uint16_t>(x), static_cast<uint16_t>(y), 7, 0xFFFF};
}

// Red is 10000 plus the column: a red of 10359 found in the source came from foreground column
// 359. The alpha of 0x8000 differs from the source's 0xFFFF, so a copied alpha shows as well.
BMM_Color_64 Foreground(int x, int y)
{
    return {static_cast<uint16_t>(10000 + x), static_cast<uint16_t>(y), 9, 0x8000};
}

uint16_t RedAt(Bitmap& bitmap, int x, int y)
{
    BMM_Color_64 pixel{};
    bitmap.GetPixels(x, y, 1, &pixel);
    return pixel.r;
}

class WipeFilterRender : public ::testing::Test {
protected:
    // Hands over both bitmaps on every call, so a test may replace or reset either one between
    // renders. The result lands in the source bitmap, and a second render works on what the first
    // one left.
    BOOL Render(int current, int first = 0, int last = 10)
    {
        info.currentFrame = current;
        info.firstFrame = first;
        info.lastFrame = last;
        filter.SetFilterInfo(&info);
        filter.SetSource(source.get());
        filter.SetForeground(foreground.get());
        return filter.RenderFilter(progress.Window());
    }

    // Goes through the settings block as a saved scene would; the default version of 100 is what
    // lets the block be accepted.
    void Configure(int direction, int push)
    {
        WipeConfig config;
        config.direction = direction;
        config.push = push;
        ASSERT_TRUE(filter.ReadConfigBlock(&config));
    }

    // Which foreground column each source column of line `y` holds, -1 where it kept the source.
    std::vector<int> Columns(int y)
    {
        std::vector<int> columns;
        for (int x = 0; x < source->Width(); ++x) {
            const int red = RedAt(*source, x, y);
            // A pixel that is neither foreground nor its own column's source gives -2, which no
            // test expects. A source pixel shifted from column 5 to 6, for instance, has red 5 at
            // x 6.
            columns.push_back(red >= 10000 ? red - 10000 : (red == x ? -1 : -2));
        }
        return columns;
    }

    std::unique_ptr<Bitmap> source = MakeBitmap(720, 4, Source);
    std::unique_ptr<Bitmap> foreground = MakeBitmap(720, 4, Foreground);
    ImageFilterInfo info;
    ImageProgressWindow progress;
    WipeFilter filter;
};

// One render and the run it should leave. A lastWiped of -1 with firstWiped 0 is an empty run,
// since no x lies between them.
struct WipeCase {
    int direction;
    int push;
    int frame;  // of 0 to 10: t = frame / 10
    int firstWiped, lastWiped,
        firstTaken;  // source columns replaced, foreground column of the first
};

TEST_F(WipeFilterRender, ReplacesTheRunOfDirectionModeAndTime)
{
    // At frame 5 of 10 half of the 720 columns are covered. Pop from the left then fills columns 0
    // to 359 with foreground 360 to 719, its trailing half, while push leaves foreground 0 to 359
    // in columns 360 to 719.
    const WipeCase cases[] = {
        {1002, 0, 0, 0, -1, 0},  {1002, 0, 5, 0, 359, 360}, {1002, 0, 10, 0, 719, 0},
        {1002, 1, 0, 0, 719, 0}, {1002, 1, 5, 360, 719, 0}, {1002, 1, 10, 0, -1, 0},
        {1003, 0, 0, 0, -1, 0},  {1003, 0, 5, 360, 719, 0}, {1003, 0, 10, 0, 719, 0},
        {1003, 1, 0, 0, 719, 0}, {1003, 1, 5, 0, 359, 360}, {1003, 1, 10, 0, -1, 0},
    };
    for (const WipeCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.direction << " push " << c.push << " frame " << c.frame);
        // A fresh source for each case, as the render before has overwritten the old one.
        source = MakeBitmap(720, 4, Source);
        Configure(c.direction, c.push);
        ASSERT_TRUE(Render(c.frame));
        for (int y = 0; y < 4; ++y) {
            const std::vector<int> columns = Columns(y);
            for (int x = 0; x < 720; ++x) {
                const bool wiped = x >= c.firstWiped && x <= c.lastWiped;
                ASSERT_EQ(columns[x], wiped ? c.firstTaken + x - c.firstWiped : -1)
                    << "x " << x << " y " << y;
            }
        }
    }
}

// With the range 0 to 10, frame -5 gives t = -0.5 and frame 11 gives t = 1.1. Both lie outside 0
// to 1, so the render succeeds without writing a pixel.
TEST_F(WipeFilterRender, FramesOutsideTheRangeLeaveTheImageAsItWas)
{
    for (int frame : {-5, 11, 1000000, -2000000000}) {
        for (int push : {0, 1}) {
            Configure(1002, push);
            ASSERT_TRUE(Render(frame));
            for (int y = 0; y < 4; ++y) {
                for (int x : Columns(y)) {
                    ASSERT_EQ(x, -1) << "frame " << frame;
                }
            }
        }
    }
}

// The first call subtracts INT32_MAX from INT32_MIN, which would overflow in 32 bits; in 64 bits t
// is about -4.29e9. The second gives about +4.29e9. Both ranges are shorter than two frames, so
// the divisor is 1.
TEST_F(WipeFilterRender, FramesAtTheEndsOfTheIntRangeLeaveTheImageAsItWas)
{
    Configure(1002, 1);
    ASSERT_TRUE(Render(INT32_MIN, INT32_MAX, INT32_MIN));
    ASSERT_TRUE(Render(INT32_MAX, INT32_MIN, INT32_MIN));
    EXPECT_EQ(Columns(0)[0], -1);
    EXPECT_EQ(Columns(3)[719], -1);
}

// The divisor is 1 for both ranges. Frame 3 from 3 gives t = 0 and an empty run; frame 4 from 3
// gives t = 1 and the whole line, with foreground column 0 in column 0.
TEST_F(WipeFilterRender, ARangeOfOneOrNoFramesStepsFromSourceToForeground)
{
    Configure(1002, 0);
    ASSERT_TRUE(Render(3, 3, 4));
    EXPECT_EQ(Columns(0)[719], -1);
    ASSERT_TRUE(Render(4, 3, 3));
    EXPECT_EQ(Columns(0)[0], 0);
    EXPECT_EQ(Columns(0)[719], 719);
}

TEST_F(WipeFilterRender, AnAbortAtLineTenKeepsTheLinesBefore)
{
    source = MakeBitmap(720, 20, Source);
    foreground = MakeBitmap(720, 20, Foreground);
    progress.AbortAtLine(10);
    Configure(1002, 1);
    EXPECT_FALSE(Render(0));
    for (int y = 0; y < 20; ++y) {
        EXPECT_EQ(Columns(y)[0], y < 10 ? 0 : -1) << "line " << y;
    }
    EXPECT_EQ(progress.Lines(FLT_PROGRESS).size(), 11u);
}

TEST_F(WipeFilterRender, ReportsEachLineAgainstTheLastLine)
{
    Configure(1002, 0);
    ASSERT_TRUE(Render(5));
    EXPECT_EQ(progress.Lines(FLT_PROGRESS), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(progress.Reports().front().lParam, 3);
}

// The filter asks for 720 pixels of a 700-pixel line and gives up when the read does not answer 1,
// before anything is written.
TEST_F(WipeFilterRender, ANarrowerForegroundEndsOnTheFirstLine)
{
    foreground = MakeBitmap(700, 4, Foreground);
    Configure(1002, 1);
    EXPECT_FALSE(Render(0));
    EXPECT_EQ(Columns(0)[0], -1);
}

// The line buffer starts zeroed and stays so when there is no foreground to read. The pixel is
// preset to ones so that a read which fills nothing cannot pass as black.
TEST_F(WipeFilterRender, WithoutForegroundTheWipeIsClearBlack)
{
    foreground.reset();
    Configure(1003, 0);
    ASSERT_TRUE(Render(10));
    BMM_Color_64 pixel{1, 1, 1, 1};
    source->GetPixels(100, 2, 1, &pixel);
    EXPECT_EQ(pixel.r + pixel.g + pixel.b + pixel.a, 0);
}

TEST_F(WipeFilterRender, WithoutSourceNothingIsDone)
{
    source.reset();
    EXPECT_FALSE(Render(5));
}

// Push at frame 0 maps each column to itself. The half alpha arrives unchanged and the colours are
// not scaled by it, so the copy does no blending.
TEST_F(WipeFilterRender, WipedPixelsAreTheForegroundsStoredValues)
{
    Configure(1002, 1);
    ASSERT_TRUE(Render(0));
    BMM_Color_64 pixel{};
    source->GetPixels(5, 3, 1, &pixel);
    EXPECT_EQ(pixel.r, 10005);
    EXPECT_EQ(pixel.g, 3);
    EXPECT_EQ(pixel.a, 0x8000);
}

// The refused block asks for direction 1002, yet 1003 must remain: a block of another version
// changes no setting.
TEST(WipeFilterConfig, TheBlockRoundTripsAndAnotherVersionIsRefused)
{
    WipeFilter filter;
    WipeConfig block{100, 1003, 1, 0};
    ASSERT_TRUE(filter.ReadConfigBlock(&block));
    WipeConfig written{};
    ASSERT_TRUE(filter.WriteConfigBlock(&written));
    EXPECT_EQ(written.version, 100);
    EXPECT_EQ(written.direction, 1003);
    EXPECT_EQ(written.push, 1);
    EXPECT_EQ(written.sourceCheck, 0);
    WipeConfig other{101, 1002, 0, 1};
    EXPECT_FALSE(filter.ReadConfigBlock(&other));
    EXPECT_EQ(filter.Config().direction, 1003);
    EXPECT_FALSE(filter.WriteConfigBlock(nullptr));
    EXPECT_EQ(filter.ConfigBlockSize(), 16u);
}

TEST(WipeFilterConfig, DefaultsArePopFromTheLeft)
{
    WipeFilter filter;
    WipeConfig written{};
    ASSERT_TRUE(filter.WriteConfigBlock(&written));
    EXPECT_EQ(written.version, 100);
    EXPECT_EQ(written.direction, 1002);
    EXPECT_EQ(written.push, 0);
    EXPECT_EQ(written.sourceCheck, 1);
}

}  // namespace

namespace {

class WipeFilterDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!hInstance) {
            DllMain(GetModuleHandle(nullptr), DLL_PROCESS_ATTACH, nullptr);
        }
    }
    // The driver refers to the fixture and to Answer's arguments, which are gone after the test,
    // so it must not stay installed.
    void TearDown() override { headless::SetDialogDriver(nullptr); }

    // Opens the dialog, clicks the buttons, notes the icons shown, then ends with the button.
    BOOL Answer(const std::vector<int>& clicks, int ending)
    {
        // The driver runs while OpenControlDialog is open, so the icons have to be noted before
        // the ending command closes the window.
        headless::SetDialogDriver([&](HWND dialog) {
            for (int id : clicks) {
                SendMessage(GetDlgItem(dialog, id), BM_CLICK, 0, 0);
            }
            pushIconsShown = IsWindowVisible(GetDlgItem(dialog, 1008)) &&
                             IsWindowVisible(GetDlgItem(dialog, 1009));
            popIconsShown = IsWindowVisible(GetDlgItem(dialog, 1012)) &&
                            IsWindowVisible(GetDlgItem(dialog, 1015));
            SendMessage(dialog, WM_COMMAND, ending, 0);
        });
        return filter.OpenControlDialog(nullptr);
    }

    WipeFilter filter;
    bool pushIconsShown = false;
    bool popIconsShown = false;
};

// Buttons 1003 and 1006 choose the right and push, 1002 and 1014 the left and pop. The second
// dialog opens on the settings the first one stored, so it has to change both back.
TEST_F(WipeFilterDialog, OkKeepsTheChosenDirectionAndModeWithTheirIcons)
{
    EXPECT_TRUE(Answer({1003, 1006}, IDOK));
    EXPECT_EQ(filter.Config().direction, 1003);
    EXPECT_EQ(filter.Config().push, 1);
    EXPECT_TRUE(pushIconsShown);
    EXPECT_FALSE(popIconsShown);

    EXPECT_TRUE(Answer({1002, 1014}, IDOK));
    EXPECT_EQ(filter.Config().direction, 1002);
    EXPECT_EQ(filter.Config().push, 0);
    EXPECT_TRUE(popIconsShown);
    EXPECT_FALSE(pushIconsShown);
}

// The clicks alter only the dialog's own copy, so the filter still holds its defaults.
TEST_F(WipeFilterDialog, CancelChangesNothing)
{
    EXPECT_FALSE(Answer({1003, 1006}, IDCANCEL));
    EXPECT_EQ(filter.Config().direction, 1002);
    EXPECT_EQ(filter.Config().push, 0);
}

}  // namespace
