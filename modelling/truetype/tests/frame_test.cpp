/*
 * Checks the TrueType module's outer frame: its exports, its single class descriptor, its resource
 * texts and its entry function. Tests of the fixture first make sure that a module handle is set,
 * because the texts are loaded through it.
 */
#include <gtest/gtest.h>

#include "customcontrols.h"
#include "headless.h"
#include "moduleframe.h"
#include "truetype.h"
#include "truetypebezfont.h"
#include "pluginexports.h"
#include "controldrivers.h"

namespace {
const ModuleEntryPoints module{DllMain, LibDescription, LibNumberClasses, LibClassDesc, LibVersion};
const DescriptorRow classRow{"TrueType", "TrueType Bezier Font Loader", 0x1000, Class_ID(0x1800, 0)};

class TruetypeFrame : public testing::Test {
protected:
    void SetUp() override {
        if (!hInstance) DllMain(GetModuleHandle(nullptr), DLL_PROCESS_ATTACH, nullptr);
    }
};
}  // namespace

TEST_F(TruetypeFrame, ExportsAndDescriptor) {
    ExpectExports(module, "TrueType Bezier font file import (Brontal)", 1);
    PluginClassDescriptor* d = LibClassDesc(0);
    ExpectDescriptor(d, classRow);
    // The void* is taken straight as a BezFontLoader*; the dynamic_cast then confirms the real
    // type behind it.
    auto* made = static_cast<BezFontLoader*>(d->CreateInstanceForHost(FALSE));
    ASSERT_NE(dynamic_cast<TrueTypeBezFont*>(made), nullptr);
    made->DeleteThis();
}

TEST_F(TruetypeFrame, EntryFunctionKeepsEveryHandleAndInitialisesNoControls) {
    HINSTANCE self = GetModuleHandle(nullptr);
    int custom = CustomControlsInitCount();
    int common = headless::CommonControlsInitCount();
    // A made-up handle overwrites the one already set, so the last call wins. The detach call
    // below stores the real handle again, which later text loads need.
    EXPECT_EQ(DllMain(reinterpret_cast<HINSTANCE>(0x1000), DLL_PROCESS_ATTACH, nullptr), TRUE);
    EXPECT_EQ(hInstance, reinterpret_cast<HINSTANCE>(0x1000));
    EXPECT_EQ(DllMain(self, DLL_PROCESS_DETACH, nullptr), TRUE);
    EXPECT_EQ(hInstance, self);
    // Unlike an entry function that sets up controls, this one leaves both counts as they were.
    EXPECT_EQ(CustomControlsInitCount(), custom);
    EXPECT_EQ(headless::CommonControlsInitCount(), common);
}

TEST(TruetypeTexts, NullWithoutHandleOrString) {
    // String 1 is the class name; 4 is the first number after the module's three strings.
    ExpectResTexts(LoadResText, hInstance, 1, "TrueType", 4);
}

TEST(TruetypeModule, LoadsThroughTheHostLoader) {
    ExpectModuleLoads(MODULE_DIR "/truetype.so", "TrueType Bezier font file import (Brontal)",
                      {classRow}, LibClassDesc(0));
}
