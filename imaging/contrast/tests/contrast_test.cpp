/*
 * Tests the contrast module from the inside out: first the table alone, then renders on small
 * bitmaps, then the saved block, and last the dialog driven without a user. The render tests send
 * their settings through ReadConfigBlock, as a host would, and read single pixels back. The dialog
 * tests need the module handle and a driver that answers the dialog while OpenControlDialog is
 * waiting.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "contrast.h"
#include "contrastfilter.h"
#include "contrasttable.h"
#include "custcont.h"
#include "headless.h"
#include "kit/moduleinstance.h"
#include "progresswindow.h"
#include "test_storage.h"

namespace {

// Every row gets the same pixels, so a test can compare rows to see how far a render came.
std::unique_ptr<Bitmap> MakeBitmap(const std::vector<BMM_Color_64>& line, int height)
{
    BitmapInfo info;
    info.SetWidth(static_cast<int>(line.size()));
    info.SetHeight(height);
    auto* storage = new CurvedStorage;
    storage->AllocateStorage(&info, nullptr, 2);
    auto bitmap = std::make_unique<Bitmap>(nullptr, storage);
    for (int y = 0; y < height; ++y) {
        bitmap->PutPixels(0, y, static_cast<int>(line.size()), line.data());
    }
    return bitmap;
}

struct TableEntry {
    float contrast;
    int index;
    int value;
};

TEST(ContrastTable, SpotEntries)
{
    // At 0.25 the curve rises by sqrt(0.25) / 0.25 = 2 per entry, so 1000 gives 2000, and it is
    // full long before 40000. At 1 only entry 0 stays dark. At -1 the falling sum ends at 1, not
    // 0.
    const TableEntry entries[] = {
        {0.0f, 0, 0},          {0.0f, 12345, 12345},  {0.0f, 65535, 65535}, {1.0f, 0, 0},
        {1.0f, 1, 65535},      {1.0f, 65535, 65535},  {-1.0f, 0, 65535},    {-1.0f, 32768, 32768},
        {-1.0f, 65535, 1},     {0.25f, 0, 0},         {0.25f, 1000, 2000},  {0.25f, 16382, 32764},
        {0.25f, 40000, 65535}, {0.25f, 65535, 65535}, {-0.5f, 0, 32767},    {-0.5f, 65535, 32768},
    };
    for (const TableEntry& e : entries) {
        const std::vector<uint16_t> table = BuildContrastTable(e.contrast);
        ASSERT_EQ(table.size(), 65536u);
        EXPECT_EQ(table[e.index], e.value) << "contrast " << e.contrast << " entry " << e.index;
    }
}

TEST(ContrastTable, ValuesOutsideTheRangeAreClampedAndNaNIsTheIdentity)
{
    EXPECT_EQ(BuildContrastTable(7.0f), BuildContrastTable(1.0f));
    EXPECT_EQ(BuildContrastTable(-3.0f), BuildContrastTable(-1.0f));
    EXPECT_EQ(BuildContrastTable(std::numeric_limits<float>::infinity()), BuildContrastTable(1.0f));
    EXPECT_EQ(BuildContrastTable(std::nanf("")), BuildContrastTable(0.0f));
}

TEST(ContrastTable, EveryContrastGivesACurveThatNeverTurns)
{
    // Steps of 0.125 are exact in binary, so the loop really reaches 1.0. The ends of the table
    // tell its direction, since contrasts below -0.5 give falling curves.
    for (float c = -1.0f; c <= 1.0f; c += 0.125f) {
        const std::vector<uint16_t> table = BuildContrastTable(c);
        const bool rising = table.front() <= table.back();
        for (int i = 1; i < 65536; ++i) {
            if (rising ? table[i] < table[i - 1] : table[i] > table[i - 1]) {
                FAIL() << "contrast " << c << " turns at entry " << i;
            }
        }
    }
}

class ContrastFilterRender : public ::testing::Test {
protected:
    // Hands over the current source on each call, because tests replace the bitmap between renders
    // or remove it.
    BOOL Render(float contrast, float brightness, int absolute)
    {
        ContrastConfig config;
        config.contrast = contrast;
        config.brightness = brightness;
        config.absolute = absolute;
        EXPECT_TRUE(filter.ReadConfigBlock(&config));
        filter.SetSource(source.get());
        return filter.RenderFilter(progress.Window());
    }

    BMM_Color_64 At(int x, int y = 0)
    {
        BMM_Color_64 pixel{};
        source->GetPixels(x, y, 1, &pixel);
        return pixel;
    }

    // Must stay above source, whose initialiser reads it. The pixels are black, grey, a colour
    // with distant channels and white; the alphas differ so that a changed one shows.
    std::vector<BMM_Color_64> line{
        {0, 0, 0, 1}, {20000, 20000, 20000, 2}, {60000, 1000, 30000, 3}, {65535, 65535, 65535, 4}};
    std::unique_ptr<Bitmap> source = MakeBitmap(line, 3);
    ImageProgressWindow progress;
    ContrastFilter filter;
};

TEST_F(ContrastFilterRender, NoContrastAndNoBrightnessLeaveTheImageAndSendNothing)
{
    ASSERT_TRUE(Render(0.0f, 0.0f, 0));
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(At(x).g, line[x].g);
    }
    // With both settings at zero the render returns before its line loop, so no progress is sent.
    EXPECT_TRUE(progress.Reports().empty());
}

TEST_F(ContrastFilterRender, HalfBrightnessRaisesEveryChannelAndSaturates)
{
    // The table is the identity here, so each channel gains just the offset 32767: 20000 becomes
    // 52767, 1000 becomes 33767, and 60000 stops at 65535.
    ASSERT_TRUE(Render(0.0f, 0.5f, 0));
    EXPECT_EQ(At(0).r, 32767);
    EXPECT_EQ(At(1).g, 52767);
    EXPECT_EQ(At(2).r, 65535);
    EXPECT_EQ(At(2).g, 33767);
    EXPECT_EQ(At(3).b, 65535);
    EXPECT_EQ(At(3).a, 4);
    EXPECT_EQ(progress.Lines(FLT_PROGRESS), (std::vector<int>{0, 1, 2}));
}

TEST_F(ContrastFilterRender, ContrastMinusOneMirrorsGrey)
{
    ASSERT_TRUE(Render(-1.0f, 0.0f, 0));
    EXPECT_EQ(At(0).r, 65535);
    // Entry 20000 is 65535 - 20000 * 65534 / 65536, cut to 45535.
    EXPECT_NEAR(At(1).r, 45535, 1);
    EXPECT_LE(At(3).r, 1);
}

TEST_F(ContrastFilterRender, AGreyPixelStaysGreyUnderBothKeys)
{
    for (int absolute : {0, 1}) {
        for (float contrast : {-1.0f, -0.3f, 0.4f, 1.0f}) {
            // A render changes the bitmap itself, so each combination needs a fresh one.
            source = MakeBitmap(line, 1);
            ASSERT_TRUE(Render(contrast, 0.1f, absolute));
            const BMM_Color_64 grey = At(1);
            EXPECT_EQ(grey.r, grey.g);
            EXPECT_EQ(grey.g, grey.b);
        }
    }
}

TEST_F(ContrastFilterRender, TheKeysDifferForColouredPixels)
{
    ASSERT_TRUE(Render(0.5f, 0.0f, 1));
    const BMM_Color_64 byBrightest = At(2);
    source = MakeBitmap(line, 1);
    ASSERT_TRUE(Render(0.5f, 0.0f, 0));
    const BMM_Color_64 byMean = At(2);
    EXPECT_NE(byBrightest.g, byMean.g);
    // The brightest key adds 5535 to both: red 65535, green 6535. The mean key 30333 would add
    // about 12564 and push red into the limit, which would shrink the difference.
    EXPECT_EQ(byBrightest.r - byBrightest.g, 59000);
}

TEST_F(ContrastFilterRender, AnAbortKeepsTheLinesBefore)
{
    progress.AbortAtLine(1);
    EXPECT_FALSE(Render(0.0f, 0.5f, 0));
    EXPECT_EQ(At(0, 0).r, 32767);
    EXPECT_EQ(At(0, 1).r, 0);
}

TEST_F(ContrastFilterRender, WithoutSourceNothingIsDone)
{
    source.reset();
    EXPECT_FALSE(Render(0.5f, 0.0f, 0));
}

TEST(ContrastFilterConfig, TheBlockRoundTripsAndBoundsItsValues)
{
    ContrastFilter filter;
    ContrastConfig block{100, 1, 0.25f, -0.5f};
    ASSERT_TRUE(filter.ReadConfigBlock(&block));
    ContrastConfig written{};
    ASSERT_TRUE(filter.WriteConfigBlock(&written));
    EXPECT_EQ(written.version, 100);
    EXPECT_EQ(written.absolute, 1);
    EXPECT_EQ(written.contrast, 0.25f);
    EXPECT_EQ(written.brightness, -0.5f);

    // A block with wild values is accepted and bounded, whereas a wrong version is refused
    // outright.
    ContrastConfig wild{100, 0, 5.0f, std::nanf("")};
    ASSERT_TRUE(filter.ReadConfigBlock(&wild));
    EXPECT_EQ(filter.Config().contrast, 1.0f);
    EXPECT_EQ(filter.Config().brightness, 0.0f);

    ContrastConfig other{99, 0, 0.0f, 0.0f};
    EXPECT_FALSE(filter.ReadConfigBlock(&other));
    // Still the 1.0 of the block before, so the refused one left no trace.
    EXPECT_EQ(filter.Config().contrast, 1.0f);
    EXPECT_FALSE(filter.WriteConfigBlock(nullptr));
    EXPECT_EQ(filter.ConfigBlockSize(), 16u);
}

}  // namespace

namespace {

class ContrastFilterDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The dialog template is loaded through hInstance, which an attach sets. Another test may
        // have attached already.
        if (!hInstance) {
            DllMain(GetModuleHandle(nullptr), DLL_PROCESS_ATTACH, nullptr);
        }
    }
    void TearDown() override { headless::SetDialogDriver(nullptr); }

    // Opens the dialog, notes what it shows, clicks the key, sets both spinners and ends.
    BOOL Answer(int key, float contrast, float brightness, int ending)
    {
        // The driver runs inside OpenControlDialog, so its references to the arguments are still
        // valid. The fixture removes it afterwards, before they could be used again.
        headless::SetDialogDriver([&](HWND dialog) {
            char text[32] = {};
            GetDlgItemText(dialog, 1023, text, sizeof text);
            shownContrast = text;
            SendMessage(GetDlgItem(dialog, key), BM_CLICK, 0, 0);
            for (auto [id, value] : {std::pair{1049, contrast}, std::pair{1050, brightness}}) {
                ISpinnerControl* spinner = GetISpinner(GetDlgItem(dialog, id));
                ASSERT_NE(spinner, nullptr);
                EXPECT_EQ(spinner->GetMin(), -1.0f);
                EXPECT_EQ(spinner->GetMax(), 1.0f);
                spinner->SetValue(value, TRUE);
                ReleaseISpinner(spinner);
            }
            // The button id alone is enough, since the dialog looks only at the low word.
            SendMessage(dialog, WM_COMMAND, ending, 0);
        });
        return filter.OpenControlDialog(nullptr);
    }

    ContrastFilter filter;
    std::string shownContrast;
};

TEST_F(ContrastFilterDialog, OkKeepsTheKeyAndTheSpinnersWithinTheirLimits)
{
    // The spinner itself cuts 3.0 to its upper limit, before OK reads it.
    EXPECT_TRUE(Answer(1002, 0.25f, 3.0f, IDOK));
    EXPECT_EQ(filter.Config().absolute, 1);
    EXPECT_FLOAT_EQ(filter.Config().contrast, 0.25f);
    EXPECT_FLOAT_EQ(filter.Config().brightness, 1.0f);
    EXPECT_TRUE(Answer(1003, -0.5f, 0.0f, IDOK));
    // Text noted as the second dialog opened, so it shows the value that the first OK stored.
    EXPECT_EQ(shownContrast.substr(0, 4), "0.25");
    EXPECT_EQ(filter.Config().absolute, 0);
    EXPECT_FLOAT_EQ(filter.Config().contrast, -0.5f);
}

TEST_F(ContrastFilterDialog, CancelChangesNothing)
{
    // The key and both spinners were changed in the dialog, yet the config keeps its defaults.
    EXPECT_FALSE(Answer(1002, 0.75f, 0.5f, IDCANCEL));
    EXPECT_EQ(filter.Config().absolute, 0);
    EXPECT_EQ(filter.Config().contrast, 0.0f);
}

}  // namespace
