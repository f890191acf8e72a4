/*
 * Checks how the module presents itself to a host: its exports, its one class descriptor, its
 * dialogs, and its attach and detach. The shared helpers receive the entry points as a table, so
 * most tests call the linked functions directly; the last one goes through the loader with the
 * built module.
 */
#include <gtest/gtest.h>

#include <memory>

#include "contrast.h"
#include "contrastfilter.h"
#include "imagefilter.h"
#include "moduleframe.h"

namespace {

const ModuleEntryPoints module{DllMain, LibDescription, LibNumberClasses, LibClassDesc, LibVersion};
const DescriptorRow contrastRow{"Contrast", "Image Filter", 0xE00, Class_ID(0x46554472, 0)};

class ContrastFilterFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A second attach is refused, so the fixture attaches only while no handle is held.
        if (!hInstance) {
            DllMain(GetModuleHandle(nullptr), DLL_PROCESS_ATTACH, nullptr);
        }
    }
};

TEST_F(ContrastFilterFrame, ExportsDescribeTheModule)
{
    ExpectExports(module, "Contrast image filter (Brontal)", 1);
}

TEST_F(ContrastFilterFrame, DescriptorPublishesTheFilter)
{
    PluginClassDescriptor* d = LibClassDesc(0);
    ExpectDescriptor(d, contrastRow);
    // The descriptor's new instance belongs to the caller, and the pointer deletes it.
    std::unique_ptr<ImageFilter> filter(static_cast<ImageFilter*>(d->CreateInstanceForHost(TRUE)));
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(FrameText(filter->DescriptionText()), "Contrast");
    EXPECT_EQ(filter->VersionNumber(), 100u);
    // 6 is IMGFLT_CONTROL and IMGFLT_FILTER combined.
    EXPECT_EQ(filter->CapabilityBits(), 6);
    EXPECT_EQ(filter->ConfigBlockSize(), 16u);
    EXPECT_EQ(FrameText(filter->AuthorText()), "Brontal Imaging");
    EXPECT_EQ(FrameText(filter->NoticeText()), "Copyright 1996, Brontal");
}

TEST_F(ContrastFilterFrame, DialogsEndWithTheirButtons)
{
    ContrastFilter filter;
    const FrameDialogs seen = RunFrameDialogs([&] { filter.OpenAboutBox(nullptr); },
                                              [&] { return filter.OpenControlDialog(nullptr); });
    ExpectFrameDialogs(seen, {.aboutTemplate = 101, .author = "Brontal Imaging", .arrowAfterAbout = true,
                              .controlTemplate = 102, .arrowAfterControl = false, .controlOk = TRUE});
}

TEST_F(ContrastFilterFrame, RefusesASecondAttachAndForgetsItsHandleOnDetach)
{
    ExpectSecondAttachRefused(module, "Contrast image filter (Brontal)");
}

TEST_F(ContrastFilterFrame, InitialisesTheCustomControlsOnFirstAttachOnly)
{
    ExpectControlsInitialisedOnFirstAttachOnly(module, controlsInit);
}

// Without the fixture, as the module loaded here is a separate file.
TEST(ContrastFilterModule, LoadsThroughTheHostsLoader)
{
    ExpectModuleLoads(MODULE_DIR "/contrast.so", "Contrast image filter (Brontal)", {contrastRow});
}

}  // namespace
