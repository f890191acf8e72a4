/*
 * Checks the filter as a plug-in: its exports, class descriptor, dialogs, attach rules and
 * loading. The fixture attaches the module inside the test process, while the last test goes
 * through the loader with the built file.
 */
#include <gtest/gtest.h>

#include <memory>

#include "imagefilter.h"
#include "moduleframe.h"
#include "stars.h"
#include "starsfilter.h"

namespace {

const ModuleEntryPoints module{DllMain, LibDescription, LibNumberClasses, LibClassDesc, LibVersion};
const DescriptorRow classRow{"Stars", "Image Filter", 0xE00, Class_ID(0x97621334, 0x652136F2)};

class StarsFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Attaches only when no handle is held, because a second attach is refused.
        if (!hInstance) {
            DllMain(GetModuleHandle(nullptr), DLL_PROCESS_ATTACH, nullptr);
        }
    }
};

TEST_F(StarsFrame, ExportsDescribeTheModule)
{
    ExpectExports(module, "Stars image filter (Brontal)", 1);
}

TEST_F(StarsFrame, DescriptorPublishesTheFilter)
{
    PluginClassDescriptor* d = LibClassDesc(0);
    ExpectDescriptor(d, classRow);
    std::unique_ptr<ImageFilter> filter(static_cast<ImageFilter*>(d->CreateInstanceForHost(TRUE)));
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(FrameText(filter->DescriptionText()), "Starfield");
    EXPECT_EQ(filter->VersionNumber(), 100u);
    // The control and filter bits together make 6.
    EXPECT_EQ(filter->CapabilityBits(), 6);
    // Config blocks are raw copies of StarsConfig, so this size pins the layout that saved blocks
    // depend on.
    EXPECT_EQ(filter->ConfigBlockSize(), 560u);
    EXPECT_EQ(FrameText(filter->AuthorText()), "Brontal Imaging");
    EXPECT_EQ(FrameText(filter->NoticeText()), "Copyright 1996, Brontal");
}

TEST_F(StarsFrame, DialogsEndWithTheirButtons)
{
    StarsFilter filter;
    const FrameDialogs seen = RunFrameDialogs([&] { filter.OpenAboutBox(nullptr); },
                                              [&] { return filter.OpenControlDialog(nullptr); });
    // The control dialog must return TRUE, which OpenControlDialog gives only for an end result of
    // 1, and initialise the custom controls once.
    ExpectFrameDialogs(seen, {.aboutTemplate = 101, .author = "Brontal Imaging", .arrowAfterAbout = true,
                              .controlTemplate = 102, .arrowAfterControl = true, .controlOk = TRUE,
                              .controlsInitialised = 1});
}

TEST_F(StarsFrame, RefusesASecondAttachAndForgetsItsHandleOnDetach)
{
    ExpectSecondAttachRefused(module, "Stars image filter (Brontal)");
}

TEST(StarsModule, LoadsThroughTheHostsLoader)
{
    ExpectModuleLoads(MODULE_DIR "/stars.so", "Stars image filter (Brontal)", {classRow});
}

}  // namespace
