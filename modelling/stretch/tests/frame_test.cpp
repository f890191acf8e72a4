/*
 * Checks the stretch module's outer frame: its exported functions, the two class descriptors, the
 * resource texts and the entry function. The fixture attaches the module if that has not happened
 * yet, since the texts are loaded through the global hInstance. Two tests replace that global for
 * a while and must put the real handle back for the tests that follow.
 */
#include <gtest/gtest.h>

#include <vector>

#include "cstr.h"
#include "customcontrols.h"
#include "headless.h"
#include "modifier.h"
#include "moduleframe.h"
#include "simpleosmtowsm.h"
#include "stretch.h"
#include "pluginexports.h"
#include "controldrivers.h"

namespace {
const ModuleEntryPoints module{DllMain, LibDescription, LibNumberClasses, LibClassDesc, LibVersion};
// Rows stand in the order of LibClassDesc: the modifier at 0, the space warp at 1. Both are named
// "Stretch", so category, superclass and class ID tell them apart.
const std::vector<DescriptorRow> classRows{
    {"Stretch", "TALVU ADDITIONAL", 0x810, Class_ID(0x000100B0, 0x00BC2D21)},
    {"Stretch", "Modifier-Based", 0x830, Class_ID(0x000100B0, 0x98FE71A2)},
};

class StretchFrame : public testing::Test {
protected:
    void SetUp() override {
        if (!hInstance) DllMain(GetModuleHandle(nullptr), DLL_PROCESS_ATTACH, nullptr);
    }
};
}  // namespace

TEST_F(StretchFrame, ExportsAndDescriptors) {
    ExpectExports(module, "Stretch modifier (Brontal)", 2);
    for (int i = 0; i < 2; ++i) {
        PluginClassDescriptor* d = LibClassDesc(i);
        ASSERT_NE(d, nullptr);
        ExpectDescriptor(d, classRows[i]);

        // The void* must go back through Animatable*, the type the factory cast it from; only then
        // can dynamic_cast find the BaseObject.
        auto* made = dynamic_cast<BaseObject*>(static_cast<Animatable*>(d->CreateInstanceForHost(FALSE)));
        ASSERT_NE(made, nullptr);
        CStr written;
        made->GetClassName(written);
        EXPECT_EQ(written.str(), "Stretch");
        EXPECT_STREQ(made->GetObjectName(), "Stretch");
        EXPECT_EQ(made->ClassID(), classRows[i].classId);
        EXPECT_EQ(made->SuperClassID(), classRows[i].superClass);
        made->DeleteThis();
    }
}

TEST_F(StretchFrame, TextsAreLoadedOnceIntoTheirOwnBuffers) {
    const TCHAR* first = LoadResTextOnce(modClassNameText);
    HINSTANCE saved = hInstance;
    hInstance = nullptr;  // a second load would find nothing
    EXPECT_EQ(LoadResTextOnce(modClassNameText), first);
    EXPECT_STREQ(LoadResTextOnce(modClassNameText), "Stretch");
    hInstance = saved;
    // The same text for another use has a buffer of its own.
    EXPECT_NE(LoadResTextOnce(warpClassNameText), first);
    EXPECT_STREQ(LoadResTextOnce(warpClassNameText), "Stretch");
    EXPECT_STREQ(LoadResTextOnce(pageTitleText), "Parameters");
    // Parameter names share one buffer, loaded anew each time.
    const TCHAR* stretchName = LoadParamName(60002);
    // Equal pointers prove the sharing, which is why stretchName reads "Amplify" after this second
    // load.
    EXPECT_EQ(LoadParamName(60003), stretchName);
    EXPECT_STREQ(stretchName, "Amplify");
}

TEST_F(StretchFrame, EntryFunctionKeepsBothHandlesAndInitialisesControlsOnce) {
    HINSTANCE self = GetModuleHandle(nullptr);
    // An earlier attach may already have set the flag, and then the counts below would not move.
    controlsInit = FALSE;
    int custom = CustomControlsInitCount();
    int common = headless::CommonControlsInitCount();
    EXPECT_EQ(DllMain(self, DLL_PROCESS_ATTACH, nullptr), TRUE);
    // A made-up handle with a thread reason shows that the handles are stored whatever the reason
    // of the call.
    EXPECT_EQ(DllMain(reinterpret_cast<HINSTANCE>(0x1000), DLL_THREAD_ATTACH, nullptr), TRUE);
    EXPECT_EQ(hInstance, reinterpret_cast<HINSTANCE>(0x1000));
    EXPECT_EQ(hModule, reinterpret_cast<HINSTANCE>(0x1000));
    // The detach call also stores its handle, which brings the real one back. Over the three calls
    // each count rises by just one.
    EXPECT_EQ(DllMain(self, DLL_PROCESS_DETACH, nullptr), TRUE);
    EXPECT_EQ(hInstance, self);
    EXPECT_EQ(hModule, self);
    EXPECT_EQ(CustomControlsInitCount(), custom + 1);
    EXPECT_EQ(headless::CommonControlsInitCount(), common + 1);
}

TEST(StretchModule, LoadsThroughTheHostLoader) {
    ExpectModuleLoads(MODULE_DIR "/stretch.so", "Stretch modifier (Brontal)", classRows);
}
