/*
 * Exercises image descriptions, bitmaps with their storages and windows, the input gamma table,
 * the manager's file names and folders, and the default behaviour of BitmapIO. Most bitmap tests
 * get their pictures from the fixture, which allocates a TestStorage and hands it to a manager,
 * and they release them with DeleteThis. TheManager, gammaMgr, the folder table and TestStorage's
 * counter outlive a single test, so tests that use them reset what they depend on or changed.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bitmap.h"
#include "bitmapio.h"
#include "bitmapmanager.h"
#include "gamma.h"
#include "test_storage.h"

namespace {

BitmapInfo Description(int width, int height)
{
    BitmapInfo info;
    info.SetWidth(width);
    info.SetHeight(height);
    return info;
}

class BitmapFixture : public ::testing::Test {
protected:
    // The storage has to be allocated before Create, which refuses one that is not. The bitmap
    // then holds it, and DeleteThis on the last bitmap deletes it as well.
    Bitmap* Make(int width, int height)
    {
        auto* storage = new TestStorage;
        const BitmapInfo info = Description(width, height);
        storage->AllocateStorage(&info, &manager, 2);
        return manager.Create(storage);
    }

    BitmapManager manager;
};

// Gamma counts only when BMM_FLAG_GAMMA_GIVEN is set: 9 passes without the flag and fails with it.
// With the flag 0.1 is too low and 5 is still accepted.
TEST(BitmapInfo, ValidatesSizeAspectAndAGivenGamma)
{
    struct Case {
        int width, height;
        float aspect, gamma;
        uint32_t flags;
        bool valid;
    } cases[] = {
        {4, 3, 1.0f, 1.0f, 0, true},
        {0, 3, 1.0f, 1.0f, 0, false},
        {4, 0, 1.0f, 1.0f, 0, false},
        {4, 3, 0.0f, 1.0f, 0, false},
        {4, 3, 1.0f, 9.0f, 0, true},
        {4, 3, 1.0f, 9.0f, BMM_FLAG_GAMMA_GIVEN, false},
        {4, 3, 1.0f, 0.1f, BMM_FLAG_GAMMA_GIVEN, false},
        {4, 3, 1.0f, 5.0f, BMM_FLAG_GAMMA_GIVEN, true},
    };
    for (const Case& c : cases) {
        BitmapInfo info = Description(c.width, c.height);
        info.SetAspect(c.aspect);
        info.SetGamma(c.gamma);
        info.SetFlags(c.flags);
        EXPECT_EQ(info.Validate(), c.valid) << c.width << "x" << c.height << " gamma " << c.gamma;
    }
}

TEST(BitmapInfo, CutsLongNamesAndCopiesEverything)
{
    // Longer than the name field, so the stored name must stop at MAX_PATH - 1 characters and
    // leave room for the terminator.
    const std::string longName(400, 'n');
    BitmapInfo info = Description(7, 9);
    info.SetName(longName.c_str());
    EXPECT_EQ(std::strlen(info.Name()), static_cast<size_t>(MAX_PATH - 1));
    // A null name must read back as an empty string, not as a null pointer.
    info.SetName(nullptr);
    EXPECT_STREQ(info.Name(), "");

    info.SetName("frame.yuv");
    info.SetType(BMM_YUV_422);
    info.SetLastFrame(99);
    BitmapInfo copy;
    copy.CopyImageInfo(&info);
    EXPECT_EQ(copy.Width(), 7);
    EXPECT_EQ(copy.Type(), BMM_YUV_422);
    EXPECT_EQ(copy.LastFrame(), 99);
    EXPECT_STREQ(copy.Name(), "frame.yuv");
}

TEST_F(BitmapFixture, SharesItsStorageThroughTheUseCount)
{
    // The counter is static and may hold deletions from earlier tests.
    TestStorage::deleted = 0;
    Bitmap* bitmap = Make(4, 2);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->Storage()->UsageCount(), 1);
    EXPECT_TRUE(manager.HasStorage(bitmap->Storage()));
    // Kept because the bitmap is gone after DeleteThis. From then on the pointer serves only as a
    // value to look up and is not followed.
    BitmapStorage* storage = bitmap->Storage();
    bitmap->DeleteThis();
    EXPECT_EQ(TestStorage::deleted, 1);
    EXPECT_FALSE(manager.HasStorage(storage));
    EXPECT_EQ(manager.BitmapCount(), 0);
}

TEST_F(BitmapFixture, RefusesAStorageThatIsNotAllocated)
{
    // Lives on the stack, so a Create that took it over would end in deleting an object that new
    // never made.
    TestStorage unallocated;
    EXPECT_EQ(manager.Create(&unallocated), nullptr);
    // The cast chooses the overload that takes a description; a bare nullptr would fit the storage
    // overload too.
    EXPECT_EQ(manager.Create(static_cast<const BitmapInfo*>(nullptr)), nullptr);
}

TEST_F(BitmapFixture, FillsAndPassesRunsToTheStorage)
{
    Bitmap* bitmap = Make(3, 2);
    EXPECT_EQ(bitmap->Fill(1, 2, 3, 4), 1);
    BMM_Color_64 run[3];
    ASSERT_EQ(bitmap->GetPixels(0, 1, 3, run), 1);
    // The last pixel of the second line, so the fill has reached the far corner of the 3 x 2
    // picture.
    EXPECT_EQ(run[2], (BMM_Color_64{1, 2, 3, 4}));
    // Three pixels from x = 1 would end at 4 in a line of 3, and the whole run is refused.
    EXPECT_EQ(bitmap->PutPixels(1, 0, 3, run), 0);
    bitmap->DeleteThis();
}

TEST_F(BitmapFixture, DisplaysInAWindowWithOneChild)
{
    Bitmap* bitmap = Make(8, 6);
    EXPECT_FALSE(bitmap->IsDisplayed());
    ASSERT_EQ(bitmap->Display("Face", 10, FALSE, TRUE, nullptr), 1);
    HWND window = bitmap->GetWindow();
    ASSERT_NE(window, nullptr);
    char title[16] = {};
    GetWindowText(window, title, sizeof title);
    EXPECT_STREQ(title, "Face");
    HWND view = GetWindow(window, GW_CHILD);
    ASSERT_NE(view, nullptr);
    EnableWindow(view, FALSE);
    EXPECT_FALSE(IsWindowEnabled(view));
    bitmap->UnDisplay();
    EXPECT_FALSE(IsWindow(window));
    // Shown a second time so that DeleteThis, not UnDisplay, has to destroy the window. The handle
    // is fetched again because the first one is dead.
    bitmap->Display("Again", 0, FALSE, TRUE, nullptr);
    window = bitmap->GetWindow();
    bitmap->DeleteThis();
    EXPECT_FALSE(IsWindow(window));
}

// With a side of 60000, position times side reaches 59999 * 60000 = 3,599,940,000, more than a
// 32-bit int holds. A scaler that multiplies in int would pick wrong pixels near the far end.
TEST_F(BitmapFixture, ScalesSidesPastTheIntRangeOneToOne)
{
    constexpr int Side = 60000;
    for (bool across : {true, false}) {
        const int w = across ? Side : 1, h = across ? 1 : Side;
        Bitmap* source = Make(w, h);
        Bitmap* target = Make(w, h);
        std::vector<BMM_Color_64> line(w);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // One of x and y is always 0, so red holds the position along the long side. 59999
                // still fits 16 bits, which lets the check below compare red with the position
                // itself.
                line[x] = {static_cast<uint16_t>(x + y), 0, 0, 0xFFFF};
            }
            source->PutPixels(0, y, w, line.data());
        }
        ASSERT_TRUE(target->CopyImage(source, COPY_IMAGE_RESIZE_LO, BMM_Color_64{}));
        for (int at : {0, 35000, Side - 1}) {
            BMM_Color_64 pixel{};
            target->GetPixels(across ? at : 0, across ? 0 : at, 1, &pixel);
            EXPECT_EQ(pixel.r, at) << (across ? "across " : "down ") << at;
        }
        target->DeleteThis();
        source->DeleteThis();
    }
}

// Copies a 2 x 2 picture into a 4 x 4 one. Cropping keeps it in the top left corner and fills the
// rest, resizing doubles each pixel both ways, and the custom operation centres it with a border
// of one pixel, (4 - 2) / 2.
TEST_F(BitmapFixture, CopiesByCropPositionAndScale)
{
    Bitmap* source = Make(2, 2);
    const BMM_Color_64 a{10, 0, 0, 0xFFFF}, b{20, 0, 0, 0xFFFF}, c{30, 0, 0, 0xFFFF},
        d{40, 0, 0, 0xFFFF};
    const BMM_Color_64 top[2] = {a, b}, bottom[2] = {c, d};
    source->PutPixels(0, 0, 2, top);
    source->PutPixels(0, 1, 2, bottom);
    const BMM_Color_64 fill{1, 1, 1, 1};

    struct Case {
        int operation;
        BMM_Color_64 row0[4];
        BMM_Color_64 row3[4];
    } cases[] = {
        {COPY_IMAGE_CROP, {a, b, fill, fill}, {fill, fill, fill, fill}},
        {COPY_IMAGE_RESIZE_LO, {a, a, b, b}, {c, c, d, d}},
        {COPY_IMAGE_USE_CUSTOM, {fill, fill, fill, fill}, {fill, fill, fill, fill}},
    };
    for (const Case& k : cases) {
        Bitmap* target = Make(4, 4);
        ASSERT_TRUE(target->CopyImage(source, k.operation, fill));
        BMM_Color_64 row[4];
        target->GetPixels(0, 0, 4, row);
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(row[x], k.row0[x]) << "operation " << k.operation << " x " << x;
        }
        target->GetPixels(0, 3, 4, row);
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(row[x], k.row3[x]) << "operation " << k.operation << " x " << x;
        }
        target->GetPixels(1, 1, 2, row);
        // The centred copy starts at 1, 1, so this run holds the source's top line. The outer
        // lines checked above are all fill for this operation.
        if (k.operation == COPY_IMAGE_USE_CUSTOM) {
            EXPECT_EQ(row[0], a);
            EXPECT_EQ(row[1], b);
        }
        target->DeleteThis();
    }
    source->DeleteThis();
}

TEST_F(BitmapFixture, FindsTheClosestPaletteColour)
{
    Bitmap* bitmap = Make(1, 1);
    BMM_Color_48 entries[3] = {{0xFF00, 0, 0}, {0, 0xFF00, 0}, {0x8000, 0x8000, 0x8000}};
    bitmap->Storage()->WritePalette(10, 3, entries);
    // In 8-bit levels entry 10 is 15 * 15 + 16 * 16 = 481 away, and grey entry 12 is 41472 away.
    EXPECT_EQ(bitmap->Storage()->ClosestColor(0xF000, 0x1000, 0), 10);
    // Differs from the grey entry by 16 levels in red and in green, so the distance is 512.
    EXPECT_EQ(bitmap->Storage()->ClosestColor(BMM_Color_48{0x7000, 0x9000, 0x8000}), 12);
    EXPECT_EQ(bitmap->Storage()->ClosestColor(0, 0, 0), 0);  // the zero entries, first one
    bitmap->DeleteThis();
}

TEST_F(BitmapFixture, BuildsTheInputGammaTable)
{
    Bitmap* bitmap = Make(1, 1);
    const WORD* identity = bitmap->Storage()->GetInputGammaTable();
    EXPECT_EQ(identity[0], 0);
    // The identity widens a byte by 257: 128 * 257 = 0x8080 and 255 * 257 = 0xFFFF.
    EXPECT_EQ(identity[128], 0x8080);
    EXPECT_EQ(identity[255], 0xFFFF);

    gammaMgr.Enable(true);
    gammaMgr.SetFileInGamma(2.0f);
    const WORD* squared = bitmap->Storage()->GetInputGammaTable();
    EXPECT_EQ(squared[255], 0xFFFF);
    // About 16512.5, so the tolerance of 1 accepts rounding either way.
    EXPECT_NEAR(squared[128], 65535.0 * (128 / 255.0) * (128 / 255.0), 1.0);
    // gammaMgr is global, so it is switched off again for later tests. The input gamma is still 2
    // here, yet the table must return to the identity.
    gammaMgr.Enable(false);
    EXPECT_EQ(bitmap->Storage()->GetInputGammaTable()[128], 0x8080);
    bitmap->DeleteThis();
}

// Frames are padded to four digits and longer ones keep all of theirs, as 12345 does. A dot in a
// folder name does not start an extension, so "dir.d/out" gets its number at the end.
TEST(BitmapManager, NumbersFileNamesBeforeTheExtension)
{
    struct Case {
        const char* name;
        int frame;
        const char* expected;
    } cases[] = {
        {"out.bmp", 7, "out0007.bmp"},
        {"dir.d/out", 12, "dir.d/out0012"},
        {"C:\\a.b\\pan.tga", 12345, "C:\\a.b\\pan12345.tga"},
    };
    for (const Case& c : cases) {
        char result[MAX_PATH];
        BMMCreateNumberedFilename(c.name, c.frame, result);
        EXPECT_STREQ(result, c.expected);
    }
}

TEST(BitmapManager, LeavesNoStorageWithADanglingManager)
{
    TestStorage outliving;
    // Held by pointer so that it can be destroyed while the storage is still alive.
    auto manager = std::make_unique<BitmapManager>();
    const BitmapInfo info = Description(2, 2);
    outliving.AllocateStorage(&info, manager.get(), 1);
    manager.reset();
    EXPECT_EQ(outliving.Manager(), nullptr);
}

TEST(BitmapManager, KeepsFolders)
{
    BitmapManager manager;
    manager.SetDir(APP_PLUGCFG_DIR, "/tmp/plugcfg");
    EXPECT_STREQ(manager.GetDir(APP_PLUGCFG_DIR), "/tmp/plugcfg");
    // The folders are the host's, one table for every manager and the interface.
    EXPECT_STREQ(BitmapManager().GetDir(APP_PLUGCFG_DIR), "/tmp/plugcfg");
    // An unknown folder number must give an empty string, not null.
    EXPECT_STREQ(manager.GetDir(99), "");
    // The table is shared, so the entry is emptied for the tests that follow.
    manager.SetDir(APP_PLUGCFG_DIR, "");
}

// Defines only the descriptive methods, so reading, writing and error handling come from BitmapIO
// itself.
class Refusing : public BitmapIO {
public:
    int ExtensionCount() override { return 0; }
    const char* ExtensionText(int) override { return ""; }
    const char* LongDescriptionText() override { return ""; }
    const char* ShortDescriptionText() override { return ""; }
    const char* AuthorText() override { return ""; }
    const char* NoticeText() override { return ""; }
    unsigned int VersionNumber() override { return 100; }
    int CapabilityBits() override { return 0; }
    void OpenAboutBox(HWND) override {}
};

TEST(BitmapIO, ReportsErrorsToTheManager)
{
    // TheManager is global, and the count at the end relies on starting from zero.
    TheManager->ClearErrors();
    Refusing io;
    BitmapInfo info = Description(1, 1);
    info.SetName("a.yuv");
    EXPECT_EQ(io.ProcessImageIOError(&info, BMMRES_MEMORYERROR), BMMRES_MEMORYERROR);
    EXPECT_EQ(TheManager->LastError(), "Not enough memory (a.yuv)");
    // Passing a text instead of a code reports that text with the file name added, and returns the
    // code for an error already dealt with.
    EXPECT_EQ(io.ProcessImageIOError(&info, "Short read"), BMMRES_ERRORTAKENCARE);
    EXPECT_EQ(TheManager->LastError(), "Short read (a.yuv)");
    EXPECT_EQ(io.WriteFrame(0), BMMRES_INTERNALERROR);
    int status = 0;
    EXPECT_EQ(io.LoadFrame(&info, nullptr, &status), nullptr);
    EXPECT_EQ(status, BMMRES_INTERNALERROR);
    // The two ProcessImageIOError calls, WriteFrame and LoadFrame account for the four.
    // GetOutputPixels is asked after the count, with no output begun, and delivers nothing.
    EXPECT_EQ(TheManager->ErrorCount(), 4);
    EXPECT_EQ(io.GetOutputPixels(0, 0, 1, nullptr), 0);
}

}  // namespace
