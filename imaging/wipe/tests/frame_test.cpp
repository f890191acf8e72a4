/*
 * Checks the wipe module from the outside: its exports, the one class its descriptor publishes,
 * the constants the filter answers, its two dialogs and how it attaches. The expected values sit
 * in two shared records, and the Expect helpers compare them with what the module returns. The
 * fixture attaches the module by hand for the tests that call it directly, while the last test
 * loads the built library by path.
 */
#include <gtest/gtest.h>

#include <memory>

#include "imagefilter.h"
#include "moduleframe.h"
#include "wipe.h"
#include "wipefilter.h"

namespace {

const ModuleEntryPoints module{DllMain, LibDescription, LibNumberClasses, LibClassDesc, LibVersion};
const DescriptorRow classRow{"Wipe", "Image Filter", 0xE00, Class_ID(0xA4655434, 0)};

class WipeFilterFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A second attach is refused, so DllMain is called only while no handle is held.
        if (!hInstance) {
            DllMain(GetModuleHandle(nullptr), DLL_PROCESS_ATTACH, nullptr);
        }
    }
};

TEST_F(WipeFilterFrame, ExportsDescribeTheModule)
{
    ExpectExports(module, "Wipe transition (Brontal)", 1);
}

TEST_F(WipeFilterFrame, DescriptorPublishesTheFilter)
{
    PluginClassDescriptor* d = LibClassDesc(0);
    ExpectDescriptor(d, classRow);
    std::unique_ptr<ImageFilter> filter(static_cast<ImageFilter*>(d->CreateInstanceForHost(TRUE)));
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(FrameText(filter->DescriptionText()), "Simple Wipe");
    EXPECT_EQ(filter->VersionNumber(), 100u);
    // The control, filter and compositor flags combined.
    EXPECT_EQ(filter->CapabilityBits(), 14);
    // Four 32-bit settings.
    EXPECT_EQ(filter->ConfigBlockSize(), 16u);
    EXPECT_EQ(FrameText(filter->AuthorText()), "Brontal Imaging");
    EXPECT_EQ(FrameText(filter->NoticeText()), "Copyright 1996, Brontal");
}

TEST_F(WipeFilterFrame, DialogsEndWithTheirButtons)
{
    WipeFilter filter;
    const FrameDialogs seen = RunFrameDialogs([&] { filter.OpenAboutBox(nullptr); },
                                              [&] { return filter.OpenControlDialog(nullptr); });
    ExpectFrameDialogs(seen, {.aboutTemplate = 101, .author = "Brontal Imaging", .arrowAfterAbout = true,
                              .controlTemplate = 102, .arrowAfterControl = true, .controlOk = TRUE});
}

TEST_F(WipeFilterFrame, RefusesASecondAttachAndForgetsItsHandleOnDetach)
{
    ExpectSecondAttachRefused(module, "Wipe transition (Brontal)");
}

TEST(WipeFilterModule, LoadsThroughTheHostsLoader)
{
    ExpectModuleLoads(MODULE_DIR "/wipe.so", "Wipe transition (Brontal)", {classRow});
}

}  // namespace
