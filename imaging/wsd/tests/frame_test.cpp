/*
 * Checks what the module shows its host: the exported descriptions, the class descriptor and the
 * driver it creates, the two dialogs and the attach handling. The shared Expect helpers do the
 * comparing against the entry points and the row at the top. WsdIOFrame writes an ini file before
 * each test, so the control dialog opens straight away and its login fails quickly.
 */
#include <gtest/gtest.h>

#include <memory>

#include "bitmapio.h"
#include "moduleframe.h"
#include "wsd.h"
#include "wsdio.h"
#include "wsdtestsetup.h"

namespace {

const ModuleEntryPoints module{DllMain, LibDescription, LibNumberClasses, LibClassDesc, LibVersion};
const DescriptorRow classRow{"WSD", "Bitmap I/O", 0xB30, Class_ID(9, 0)};

// The control dialog reads "wsd.ini" and logs in: a file that names a port nobody listens on.
class WsdIOFrame : public WsdScene {
protected:
    void SetUp() override
    {
        WsdScene::SetUp();
        WriteIni("127.0.0.1:1", "ntsc");
    }
};

TEST_F(WsdIOFrame, ExportsDescribeTheModule)
{
    ExpectExports(module, "WSD image I/O (Brontal)", 1);
}

TEST_F(WsdIOFrame, DescriptorPublishesTheFilter)
{
    PluginClassDescriptor* d = LibClassDesc(0);
    ExpectDescriptor(d, classRow);
    // The descriptor hands over a new object, which the unique_ptr deletes.
    std::unique_ptr<BitmapIO> io(static_cast<BitmapIO*>(d->CreateInstanceForHost(TRUE)));
    ASSERT_NE(io, nullptr);
    EXPECT_EQ(io->ExtensionCount(), 0);
    EXPECT_EQ(FrameText(io->ExtensionText(0)), "");
    EXPECT_EQ(FrameText(io->ExtensionText(2)), "");
    EXPECT_EQ(FrameText(io->LongDescriptionText()), "Accom WSD Digital Recorder");
    EXPECT_EQ(FrameText(io->ShortDescriptionText()), "Accom WSD");
    EXPECT_EQ(io->VersionNumber(), 201u);
    // Compared as unsigned because the top bit is set: as a 32-bit int the value would be
    // negative.
    EXPECT_EQ(static_cast<unsigned>(io->CapabilityBits()), 0xE000086Bu);
    // Three 4-byte fields, a 260-byte host name and two more 4-byte fields: 12 + 260 + 8 = 280.
    EXPECT_EQ(io->ConfigBlockSize(), 280u);
    EXPECT_EQ(FrameText(io->AuthorText()), "Brontal Imaging");
    EXPECT_EQ(FrameText(io->NoticeText()), "Copyright 1996, Brontal");
}

TEST_F(WsdIOFrame, DialogsEndWithTheirButtons)
{
    WsdIO io;
    const FrameDialogs seen = RunFrameDialogs([&] { io.OpenAboutBox(nullptr); },
                                              [&] { return io.OpenControlDialog(nullptr); });
    // The control dialog ends with TRUE although its login failed: OK does not depend on a link.
    ExpectFrameDialogs(seen, {.aboutTemplate = 101,
                              .author = "Brontal Imaging",
                              .arrowAfterAbout = true,
                              .controlTemplate = 102,
                              .arrowAfterControl = true,
                              .controlOk = TRUE});
}

TEST_F(WsdIOFrame, RefusesASecondAttachAndForgetsItsHandleOnDetach)
{
    ExpectSecondAttachRefused(module, "WSD image I/O (Brontal)");
}

TEST_F(WsdIOFrame, InitialisesTheCustomControlsOnFirstAttachOnly)
{
    ExpectControlsInitialisedOnFirstAttachOnly(module, controlsInit);
}

TEST(WsdIOModule, LoadsThroughTheHostsLoader)
{
    ExpectModuleLoads(MODULE_DIR "/wsd.so", "WSD image I/O (Brontal)", {classRow});
}

}  // namespace
