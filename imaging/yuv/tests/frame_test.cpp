/*
 * Checks what the host sees of the YUV module apart from image data: its exports, its one class
 * descriptor, the fixed answers of its driver, its dialogs and its attach rules. The fixture's
 * tests call the entry points linked into the test program and attach the module first if need be.
 * The last test goes through the host's loader with the built library instead. Shared helpers
 * compare the results with the expected row and texts.
 */
#include <gtest/gtest.h>

#include <memory>

#include "bitmapio.h"
#include "moduleframe.h"
#include "yuv.h"
#include "yuvio.h"

namespace {

const ModuleEntryPoints module{DllMain, LibDescription, LibNumberClasses, LibClassDesc, LibVersion};
const DescriptorRow classRow{"YUV", "Bitmap I/O", 0xB30, Class_ID(7, 0)};

class YuvIOFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A second attach would be refused, so the call is made only while no handle is set.
        if (!hInstance) {
            DllMain(GetModuleHandle(nullptr), DLL_PROCESS_ATTACH, nullptr);
        }
    }
};

TEST_F(YuvIOFrame, ExportsDescribeTheModule)
{
    ExpectExports(module, "YUV file I/O (Brontal)", 1);
}

TEST_F(YuvIOFrame, DescriptorPublishesTheFilter)
{
    PluginClassDescriptor* d = LibClassDesc(0);
    ExpectDescriptor(d, classRow);
    std::unique_ptr<BitmapIO> io(static_cast<BitmapIO*>(d->CreateInstanceForHost(TRUE)));
    ASSERT_NE(io, nullptr);
    EXPECT_EQ(io->ExtensionCount(), 1);
    EXPECT_EQ(FrameText(io->ExtensionText(0)), "yuv");
    // An index beyond the single extension still gives "yuv".
    EXPECT_EQ(FrameText(io->ExtensionText(3)), "yuv");
    EXPECT_EQ(FrameText(io->LongDescriptionText()), "YUV Image File");
    EXPECT_EQ(FrameText(io->ShortDescriptionText()), "YUV");
    EXPECT_EQ(io->VersionNumber(), 100u);
    EXPECT_EQ(io->CapabilityBits(), 0x40000005);
    EXPECT_EQ(io->ConfigBlockSize(), 0u);
    // The block size is 0, so both calls must succeed and yet leave the caller's bytes alone.
    char block[4] = {1, 2, 3, 4};
    EXPECT_EQ(io->ReadConfigBlock(block), TRUE);
    EXPECT_EQ(io->WriteConfigBlock(block), TRUE);
    EXPECT_EQ(block[0], 1);
    EXPECT_EQ(io->EndOutput(FALSE), 1);
    EXPECT_EQ(FrameText(io->AuthorText()), "Brontal Imaging");
    EXPECT_EQ(FrameText(io->NoticeText()), "Copyright 1996, Brontal");
}

TEST_F(YuvIOFrame, DialogsEndWithTheirButtons)
{
    YuvIO io;
    const FrameDialogs seen = RunFrameDialogs([&] { io.OpenAboutBox(nullptr); },
                                              [&] { return io.OpenControlDialog(nullptr); });
    ExpectFrameDialogs(seen, {.aboutTemplate = 101, .author = "Brontal Imaging", .arrowAfterAbout = false,
                              .controlTemplate = 102, .arrowAfterControl = false, .controlOk = TRUE});
}

TEST_F(YuvIOFrame, RefusesASecondAttachAndForgetsItsHandleOnDetach)
{
    ExpectSecondAttachRefused(module, "YUV file I/O (Brontal)");
}

// A plain test without the fixture, because the library is loaded from its own file.
TEST(YuvIOModule, LoadsThroughTheHostsLoader)
{
    ExpectModuleLoads(MODULE_DIR "/yuv.so", "YUV file I/O (Brontal)", {classRow});
}

}  // namespace
