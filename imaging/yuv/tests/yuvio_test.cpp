/*
 * Tests the YUV file driver on files written for each test. The fixture registers a 32-bit storage
 * with the manager, and its helpers write a file and load it through one driver object. The
 * expected pixels come from a small table of byte pairs with known levels, repeated across a ramp
 * picture. Further tests cover the geometry derived from the file size, refused files, the output
 * calls, which never produce a frame, and the control dialog, driven without a screen.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bitmapmanager.h"
#include "classregistry.h"
#include "headless.h"
#include "kit/moduleinstance.h"
#include "progresswindow.h"
#include "test_storage.h"
#include "yuv.h"
#include "yuvio.h"

namespace {

// One pixel pair's bytes and the 8-bit levels its pixels get.
struct PairCase {
    uint8_t y, u, v;
    int r, g, b;
};

// Levels worked out by hand from the 16.16 conversion.
const PairCase pairs[] = {
    {16, 128, 128, 0, 0, 0}, {235, 128, 128, 255, 255, 255}, {116, 128, 128, 116, 116, 116},
    {10, 128, 128, 0, 0, 0}, {235, 128, 255, 255, 151, 255}, {126, 64, 192, 230, 101, 0},
};
constexpr int PairCount = sizeof(pairs) / sizeof(pairs[0]);

// The case of pair p on line y of the ramp fixture.
const PairCase& RampPair(int p, int y)
{
    return pairs[(p + y) % PairCount];
}

class YuvFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A load needs a storage class for 32-bit pixels; the manager finds it through this
        // registry.
        registry.Add(&thirtyTwo, nullptr);
        TheManager->SetClassRegistry(&registry);
        TheManager->ClearErrors();
    }
    void TearDown() override
    {
        // The registry is a member of the fixture, so the manager must let go of it before the
        // fixture is destroyed.
        TheManager->SetClassRegistry(nullptr);
        TheManager->ClearErrors();
        std::remove(path.c_str());
    }

    void WriteFile(const std::vector<uint8_t>& bytes)
    {
        FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        // An empty file is a valid case here, and the test for it avoids a write from an empty
        // vector's data.
        ASSERT_TRUE(bytes.empty() ||
                    std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size());
        std::fclose(file);
    }

    // Each line is 360 pairs of four bytes, 1440 in all. `extra` appends bytes after the last
    // whole line, to show that a load ignores them.
    void WriteRamp(int lines, size_t extra = 0)
    {
        std::vector<uint8_t> bytes;
        for (int y = 0; y < lines; ++y) {
            for (int p = 0; p < 360; ++p) {
                const PairCase& c = RampPair(p, y);
                // The bytes are in the order U, Y, V, Y. Both pixels of a pair get the same Y, so
                // one expected colour serves for both.
                bytes.insert(bytes.end(), {c.u, c.y, c.v, c.y});
            }
        }
        bytes.resize(bytes.size() + extra, 0x80);
        WriteFile(bytes);
    }

    std::unique_ptr<BitmapStorage> Load(int& status)
    {
        info.SetName(path.c_str());
        return std::unique_ptr<BitmapStorage>(io.LoadFrame(&info, nullptr, &status));
    }

    TestStorageDescriptor thirtyTwo{BMM_TRUE_32};
    ClassRegistry registry;
    // Tests run side by side in processes of their own: one file each.
    std::string path = testing::TempDir() + "yuvio_test_" + std::to_string(getpid()) + "_" +
                       testing::UnitTest::GetInstance()->current_test_info()->name() + ".yuv";
    BitmapInfo info;
    YuvIO io;
};

struct SizeCase {
    size_t bytes;
    int height;
    float aspect;
};

TEST_F(YuvFiles, TheSizeGivesTheGeometry)
{
    // The height is the number of whole 1440-byte lines: 700000 bytes give 486 with 160 left over,
    // and 14400 + 700 still give 10. The aspect follows as 4/3 times height over 720, which is 0.9
    // for 486 lines.
    const SizeCase sizes[] = {
        {700000, 486, 0.9f},
        {829440, 576, 1.06667f},
        {14400, 10, 4.0f / 3 * 10 / 720},
        {1152000, 800, 4.0f / 3 * 800 / 720},
        {14400 + 700, 10, 4.0f / 3 * 10 / 720},
        {1440, 1, 4.0f / 3 / 720},
    };
    for (const SizeCase& s : sizes) {
        SCOPED_TRACE(s.bytes);
        WriteFile(std::vector<uint8_t>(s.bytes, 0x10));
        info.SetName(path.c_str());
        ASSERT_EQ(io.ReadImageInfo(&info), BMMRES_SUCCESS);
        EXPECT_EQ(info.Width(), 720);
        EXPECT_EQ(info.Height(), s.height);
        EXPECT_NEAR(info.Aspect(), s.aspect, 1e-4);
        EXPECT_EQ(info.Type(), BMM_YUV_422);
        EXPECT_EQ(info.FirstFrame(), 0);
        EXPECT_EQ(info.LastFrame(), 0);
    }
}

TEST_F(YuvFiles, AFileOfNoWholeLineIsInvalid)
{
    // The largest size, 1439, is one byte short of a line.
    for (size_t bytes : {0, 1000, 1439}) {
        WriteFile(std::vector<uint8_t>(bytes, 0x10));
        info.SetName(path.c_str());
        // An arbitrary height that must survive, showing that a refused file leaves the
        // description alone.
        info.SetHeight(33);
        EXPECT_EQ(io.ReadImageInfo(&info), BMMRES_INVALIDFORMAT);
        EXPECT_EQ(info.Height(), 33);
        int status = -1;
        EXPECT_EQ(Load(status), nullptr);
        EXPECT_EQ(status, BMMRES_INVALIDFORMAT);
        // The count covers both calls above, so reading the information and loading the frame
        // together leave just one error.
        EXPECT_EQ(TheManager->ErrorCount(), 1);
        TheManager->ClearErrors();
    }
}

TEST_F(YuvFiles, AMissingFileIsNotFoundAndChangesNothing)
{
    info.SetName((testing::TempDir() + "no-such-file.yuv").c_str());
    info.SetHeight(33);
    EXPECT_EQ(io.ReadImageInfo(&info), BMMRES_FILENOTFOUND);
    EXPECT_EQ(info.Height(), 33);
    int status = -1;
    EXPECT_EQ(io.LoadFrame(&info, nullptr, &status), nullptr);
    EXPECT_EQ(status, BMMRES_FILENOTFOUND);
}

TEST_F(YuvFiles, TheRampLoadsAsTheConversionDefinesOpaque)
{
    WriteRamp(10, 100);
    // Set beforehand so that the test can tell that the load clears it, in the description as well
    // as in the storage.
    info.SetFlag(BMM_FLAG_ALPHA);
    ImageProgressWindow progress;
    info.SetUpdateWindow(progress.Window());
    int status = -1;
    const std::unique_ptr<BitmapStorage> storage = Load(status);
    ASSERT_NE(storage, nullptr);
    EXPECT_EQ(status, BMMRES_SUCCESS);
    EXPECT_EQ(storage->Width(), 720);
    EXPECT_EQ(storage->Height(), 10);
    EXPECT_EQ(storage->Flags() & BMM_FLAG_ALPHA, 0u);
    EXPECT_EQ(info.Flags() & BMM_FLAG_ALPHA, 0u);
    std::vector<BMM_Color_64> line(720);
    for (int y = 0; y < 10; ++y) {
        ASSERT_EQ(storage->ReadStoredPixels(0, y, 720, line.data()), 1);
        for (int x = 0; x < 720; ++x) {
            const PairCase& c = RampPair(x / 2, y);
            // Stored levels are the 8-bit ones times 256, so full white is 65280 rather than
            // 65535.
            ASSERT_EQ(line[x].r, c.r * 256) << x << "," << y;
            ASSERT_EQ(line[x].g, c.g * 256) << x << "," << y;
            ASSERT_EQ(line[x].b, c.b * 256) << x << "," << y;
            ASSERT_EQ(line[x].a, 0);
        }
    }
    // Progress counts finished lines from 1, and the last report carries the total as its lParam.
    EXPECT_EQ(progress.Lines(BMM_PROGRESS), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(progress.Reports().back().lParam, 10);
}

TEST_F(YuvFiles, AnNtscFrameIgnoresItsLastBytes)
{
    // 486 lines take 699840 bytes; the 160 extra ones make the file 700000 bytes long.
    WriteRamp(486, 160);
    int status = -1;
    const std::unique_ptr<BitmapStorage> storage = Load(status);
    ASSERT_NE(storage, nullptr);
    EXPECT_EQ(storage->Height(), 486);
    BMM_Color_64 last{};
    ASSERT_EQ(storage->ReadStoredPixels(719, 485, 1, &last), 1);
    EXPECT_EQ(last.r, RampPair(359, 485).r * 256);
}

TEST_F(YuvFiles, AFrameIsNeverWrittenEvenToAnOpenOutput)
{
    // One bitmap of the file's own width and one narrower: the width makes no difference to the
    // refusal.
    for (const int width : {720, 640}) {
        BitmapInfo made;
        made.SetWidth(width);
        made.SetHeight(2);
        auto* storage = new TestStorage;
        ASSERT_TRUE(storage->AllocateStorage(&made, nullptr, 2));
        Bitmap bitmap(nullptr, storage);
        BitmapInfo out;
        out.SetName(path.c_str());
        ASSERT_EQ(io.BeginOutput(&out, &bitmap), BMMRES_SUCCESS) << width;
        EXPECT_EQ(io.WriteFrame(0), BMMRES_INTERNALERROR) << width;
        EXPECT_EQ(io.WriteFrame(1), BMMRES_INTERNALERROR) << width;
        EXPECT_EQ(io.EndOutput(TRUE), 1);
        // Neither opening the output nor the refused frames may leave a file behind.
        EXPECT_FALSE(BMMIsFile(path.c_str())) << width;
    }
}

TEST_F(YuvFiles, AnOpenOutputRefusesLoadsUntilItEnds)
{
    WriteRamp(2);
    BitmapInfo made;
    made.SetWidth(720);
    made.SetHeight(2);
    auto* storage = new TestStorage;
    ASSERT_TRUE(storage->AllocateStorage(&made, nullptr, 2));
    Bitmap bitmap(nullptr, storage);
    BitmapInfo out;
    // A start without a bitmap must not count as open, or the next one would be refused.
    EXPECT_EQ(io.BeginOutput(&out, nullptr), BMMRES_INTERNALERROR);
    ASSERT_EQ(io.BeginOutput(&out, &bitmap), BMMRES_SUCCESS);
    EXPECT_EQ(io.OpenMode(), BMM_OPEN_W);
    EXPECT_EQ(io.BeginOutput(&out, &bitmap), BMMRES_INTERNALERROR);
    int status = -1;
    // The file itself is valid, so the refusal comes from the open output alone; the same load
    // succeeds once the output has ended.
    EXPECT_EQ(Load(status), nullptr);
    EXPECT_EQ(status, BMMRES_INTERNALERROR);

    EXPECT_EQ(io.EndOutput(TRUE), 1);
    EXPECT_EQ(io.OpenMode(), BMM_NOT_OPEN);
    EXPECT_EQ(io.OutputMap(), nullptr);
    EXPECT_NE(Load(status), nullptr);
    EXPECT_EQ(status, BMMRES_SUCCESS);
}

TEST_F(YuvFiles, WithoutA32BitStorageTheLoadFails)
{
    WriteRamp(2);
    // Takes away the registry that SetUp installed. The file is good, so the failure is that of
    // the storage.
    TheManager->SetClassRegistry(nullptr);
    int status = -1;
    EXPECT_EQ(Load(status), nullptr);
    EXPECT_EQ(status, BMMRES_INTERNALERROR);
}

TEST_F(YuvFiles, WithoutAnOutputAFrameIsRefused)
{
    EXPECT_EQ(io.WriteFrame(0), BMMRES_INTERNALERROR);
}

}  // namespace

namespace {

class YuvDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!hInstance) {
            DllMain(GetModuleHandle(nullptr), DLL_PROCESS_ATTACH, nullptr);
        }
    }
    // The driver installed by the test refers to the test's local variables, so it must not
    // outlive the test.
    void TearDown() override { headless::SetDialogDriver(nullptr); }
};

TEST_F(YuvDialog, OffersTheFrameSizesAndEndsWithItsButton)
{
    for (int ending : {IDOK, IDCANCEL}) {
        std::vector<std::string> texts;
        // The driver acts as the user while OpenControlDialog is running. The comparison of
        // `texts` afterwards also shows that it was called.
        headless::SetDialogDriver([&](HWND dialog) {
            for (int id : {1001, 1002, 1005}) {
                char text[64] = {};
                GetDlgItemText(dialog, id, text, sizeof text);
                texts.push_back(text);
            }
            EXPECT_NE(GetDlgItem(dialog, 1003), nullptr);
            EXPECT_NE(GetDlgItem(dialog, 1004), nullptr);
            SendMessage(GetDlgItem(dialog, 1005), BM_CLICK, 0, 0);
            // A custom width is entered before both endings, so the dialog's result is seen to
            // depend on the closing button and not on the entry.
            SetDlgItemText(dialog, 1003, "640");
            SendMessage(dialog, WM_COMMAND, ending, 0);
        });
        YuvIO io;
        EXPECT_EQ(io.OpenControlDialog(nullptr), ending == IDOK ? TRUE : FALSE);
        EXPECT_EQ(texts,
                  (std::vector<std::string>{"NTSC (486 lines)", "PAL (576 lines)", "Custom"}));
    }
}

}  // namespace
