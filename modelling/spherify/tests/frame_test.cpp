/*
 * Checks the spherify module from the host's side: its exports, its one class row, its entry
 * function, its resource texts and its loading as a built module. The tests that call the exports
 * directly share a fixture that makes sure the module handle is set first, because the texts are
 * loaded through it.
 */
#include <gtest/gtest.h>

#include <string>

#include "cstr.h"
#include "modifier.h"
#include "moduleframe.h"
#include "spherify.h"
#include "pluginexports.h"
#include "superclass.h"

namespace {
const ModuleEntryPoints module{DllMain, LibDescription, LibNumberClasses, LibClassDesc, LibVersion};
// The class ID is written out as a literal, so a change to the module's own constant shows up
// here.
const DescriptorRow classRow{"Spherify", "TALVU ADDITIONAL", 0x810, Class_ID(0xDE17A34E, 0x8A41E2A0)};

class SpherifyFrame : public testing::Test {
protected:
    void SetUp() override {
        if (!hInstance) DllMain(GetModuleHandle(nullptr), DLL_PROCESS_ATTACH, nullptr);
    }
};
}  // namespace

TEST_F(SpherifyFrame, ExportsAndDescriptor) {
    EXPECT_STREQ(LibDescription(), "Spherify modifier (Brontal)");
    EXPECT_EQ(LibVersion(), 0x09C40500u);
    EXPECT_EQ(LibNumberClasses(), 1);
    PluginClassDescriptor* d = LibClassDesc(0);
    ASSERT_NE(d, nullptr);
    // Every index gives the one class.
    EXPECT_EQ(LibClassDesc(5), d);
    // A negative index is as good as any other, since LibClassDesc ignores its argument.
    EXPECT_EQ(LibClassDesc(-1), d);
    ExpectDescriptor(d, classRow);

    // The row creates its object as an Animatable, so the result is read as one before the cast to
    // Modifier.
    auto* mod = dynamic_cast<Modifier*>(static_cast<Animatable*>(d->CreateInstanceForHost(TRUE)));
    ASSERT_NE(mod, nullptr);
    CStr written;
    mod->GetClassName(written);
    EXPECT_EQ(written.str(), "Spherify Modifier");
    EXPECT_STREQ(mod->GetObjectName(), "Spherify");
    EXPECT_EQ(mod->ClassID(), d->GetClassIdentifier());
    EXPECT_EQ(mod->SuperClassID(), 0x810u);
    mod->DeleteThis();
}

TEST_F(SpherifyFrame, EntryFunctionKeepsEveryHandleAndInitialisesControlsOnce) {
    ExpectEntryKeepsEveryHandle(module, hInstance, controlsInit);
}

TEST(SpherifyTexts, NullWithoutHandleOrString) {
    ExpectResTexts(LoadResText, hInstance, 5, "Percent", 7);
}

TEST(SpherifyModule, LoadsThroughTheHostLoader) {
    ExpectModuleLoads(MODULE_DIR "/spherify.so", "Spherify modifier (Brontal)", {classRow}, LibClassDesc(0));
}
