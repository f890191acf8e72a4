/*
 * Drives the manager's image loading and saving with a fake image I/O that opens no files and
 * records the load and save calls it gets. The fixture registers that I/O and a storage class with
 * the shared manager; the manager picks an I/O by the name's extension and calls it, and the tests
 * compare the recorded calls, status codes and error texts. The record is static and the manager
 * global, so the fixture resets both. Other tests cover the host a manager names and how I/O
 * errors reach the system log.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bitmapio.h"
#include "bitmapmanager.h"
#include "classregistry.h"
#include "interface.h"
#include "systemlog.h"
#include "test_storage.h"

namespace {

// An image I/O of the extensions "tst" and "Alt" that records the calls it gets: it reads a 4 x 3
// image, refusing names with "missing", and writes nothing anywhere.
class RecordingIO : public BitmapIO {
public:
    int ExtensionCount() override { return 2; }
    const char* ExtensionText(int index) override { return index == 0 ? "tst" : "Alt"; }
    const char* LongDescriptionText() override { return "Test images"; }
    const char* ShortDescriptionText() override { return "Test"; }
    const char* AuthorText() override { return ""; }
    const char* NoticeText() override { return ""; }
    unsigned int VersionNumber() override { return 100; }
    int CapabilityBits() override { return 0; }
    void OpenAboutBox(HWND) override {}
    // The size set here is what LoadFrame allocates from, so this call has to come first.
    int ReadImageInfo(BitmapInfo* info) override
    {
        calls.push_back("info");
        if (std::string(info->Name()).find("missing") != std::string::npos) {
            return BMMRES_FILENOTFOUND;
        }
        info->SetWidth(4);
        info->SetHeight(3);
        return BMMRES_SUCCESS;
    }
    BitmapStorage* LoadFrame(BitmapInfo* info, Bitmap*, int* status) override
    {
        calls.push_back("load");
        auto* storage = new TestStorage;
        storage->AllocateStorage(info, TheManager, BMM_OPEN_R);
        *status = BMMRES_SUCCESS;
        return storage;
    }
    int BeginOutput(BitmapInfo* info, Bitmap* output) override
    {
        calls.push_back("begin");
        // WriteFrame reads the width through this pointer, so BeginOutput has to run before it.
        map = output;
        bi.CopyImageInfo(info);
        return BMMRES_SUCCESS;
    }
    int WriteFrame(int frame) override
    {
        calls.push_back("write " + std::to_string(frame) + " " + std::to_string(map->Width()));
        return failWrite ? BMMRES_IOERROR : BMMRES_SUCCESS;
    }
    int EndOutput(BOOL flag) override
    {
        calls.push_back(flag ? "end ok" : "end failed");
        return 1;
    }

    // Static because the manager creates the I/O itself and a test has no pointer to that object.
    static std::vector<std::string> calls;
    static bool failWrite;
};

std::vector<std::string> RecordingIO::calls;
bool RecordingIO::failWrite = false;

class RecordingIODescriptor : public PluginClassDescriptor {
public:
    int IsPublicClass() override { return 1; }
    // The cast comes before the pointer turns into void*, so that the receiver may cast it back to
    // BitmapIO*.
    void* CreateInstanceForHost(BOOL) override { return static_cast<BitmapIO*>(new RecordingIO); }
    const TCHAR* GetClassNameText() override { return "Test I/O"; }
    SClass_ID GetSuperClassCode() override { return BitmapIOSuperClass; }
    Class_ID GetClassIdentifier() override { return Class_ID(99, 0); }
    const TCHAR* GetCategoryText() override { return "Bitmap I/O"; }
};

class ImageFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        RecordingIO::calls.clear();
        RecordingIO::failWrite = false;
        registry.Add(&io, nullptr);
        registry.Add(&storage, nullptr);
        TheManager->SetClassRegistry(&registry);
        TheManager->ClearErrors();
    }
    void TearDown() override
    {
        // The registry is a member of the fixture, so the global manager must let go of it before
        // it is destroyed.
        TheManager->SetClassRegistry(nullptr);
        TheManager->ClearErrors();
    }

    RecordingIODescriptor io;
    TestStorageDescriptor storage{BMM_TRUE_64};
    // Declared after the two descriptors it is given, so it is destroyed before them.
    ClassRegistry registry;
};

TEST_F(ImageFiles, TheExtensionChoosesTheIOWithoutCase)
{
    for (const char* name : {"a.tst", "C:\\images\\B.TST", "dir.x/c.alt"}) {
        std::unique_ptr<BitmapIO> found(TheManager->CreateImageIO(name));
        EXPECT_NE(found, nullptr) << name;
    }
    // In dir.tst/none the dot belongs to the folder, and a bare tst has no dot at all, so neither
    // name has an extension.
    for (const char* name : std::vector<const char*>{"a.bmp", "tst", "dir.tst/none", "", nullptr}) {
        std::unique_ptr<BitmapIO> found(TheManager->CreateImageIO(name));
        EXPECT_EQ(found, nullptr) << (name ? name : "null");
    }
}

TEST_F(ImageFiles, LoadAsksForTheInfoThenTheFrame)
{
    BitmapInfo info;
    info.SetName("picture.tst");
    int status = -1;
    Bitmap* bitmap = TheManager->Load(&info, &status);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(status, BMMRES_SUCCESS);
    EXPECT_EQ(bitmap->Width(), 4);
    EXPECT_EQ(bitmap->Height(), 3);
    EXPECT_EQ(RecordingIO::calls, (std::vector<std::string>{"info", "load"}));
    bitmap->DeleteThis();
}

TEST_F(ImageFiles, LoadReportsAMissingFileAndAMissingDriver)
{
    BitmapInfo info;
    info.SetName("missing.tst");
    int status = -1;
    EXPECT_EQ(TheManager->Load(&info, &status), nullptr);
    EXPECT_EQ(status, BMMRES_FILENOTFOUND);
    // The record stops at info: after a failed info call no frame is asked for.
    EXPECT_EQ(RecordingIO::calls, (std::vector<std::string>{"info"}));
    EXPECT_EQ(TheManager->LastError(), "File not found (missing.tst)");

    info.SetName("picture.png");
    EXPECT_EQ(TheManager->Load(&info, &status), nullptr);
    EXPECT_EQ(status, BMMRES_NODRIVER);
    EXPECT_EQ(TheManager->LastError(), "No driver for this image type (picture.png)");
}

// A module asks the manager for the host before any filter has run.
TEST(BitmapManagerHost, IsTheCoreInterfaceUntilTheApplicationSetsOne)
{
    BitmapManager manager;
    // Without this check two null pointers would compare equal below.
    ASSERT_NE(GetCOREInterface(), nullptr);
    EXPECT_EQ(manager.Max(), static_cast<Interface*>(GetCOREInterface()));
}

TEST_F(ImageFiles, ErrorReportsGoToTheHostsLog)
{
    // The log outlives a single test, so entries left by others would upset the count.
    standin::TheSystemLog()->Clear();
    RecordingIO io;
    BitmapInfo info;
    info.SetName("broken.tst");
    // A result code is turned into its text and returned unchanged; a ready text returns
    // BMMRES_ERRORTAKENCARE instead. Both get the file name in brackets.
    EXPECT_EQ(io.ProcessImageIOError(&info, BMMRES_CORRUPTFILE), BMMRES_CORRUPTFILE);
    EXPECT_EQ(io.ProcessImageIOError(&info, "Bad header"), BMMRES_ERRORTAKENCARE);
    const std::vector<LogSysEntry>& entries = standin::TheSystemLog()->Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].type, static_cast<DWORD>(SYSLOG_ERROR));
    EXPECT_EQ(entries[0].text, "The image file is damaged (broken.tst)");
    EXPECT_EQ(entries[1].text, "Bad header (broken.tst)");
    EXPECT_FALSE(entries[1].dialogue);
    standin::TheSystemLog()->Clear();
}

TEST_F(ImageFiles, SaveBeginsWritesTheCurrentFrameAndEnds)
{
    BitmapInfo made;
    made.SetWidth(5);
    made.SetHeight(2);
    made.SetType(BMM_TRUE_64);
    Bitmap* bitmap = TheManager->Create(&made);
    ASSERT_NE(bitmap, nullptr);
    BitmapInfo info;
    info.SetName("out.tst");
    // The frame number comes from info and the width from the bitmap, which gives the record
    // "write 7 5".
    info.SetCurrentFrame(7);
    EXPECT_EQ(TheManager->Save(bitmap, &info), BMMRES_SUCCESS);
    // A failed write still ends the output, with a false flag, and Save returns the write's error.
    RecordingIO::failWrite = true;
    EXPECT_EQ(TheManager->Save(bitmap, &info), BMMRES_IOERROR);
    EXPECT_EQ(RecordingIO::calls, (std::vector<std::string>{"begin", "write 7 5", "end ok", "begin",
                                                            "write 7 5", "end failed"}));
    info.SetName("out.png");
    EXPECT_EQ(TheManager->Save(bitmap, &info), BMMRES_NODRIVER);
    // The name still has no matching I/O here, yet the null bitmap decides the result, so it is
    // checked before the I/O is looked for.
    EXPECT_EQ(TheManager->Save(nullptr, &info), BMMRES_INTERNALERROR);
    bitmap->DeleteThis();
}

}  // namespace
