#include <gtest/gtest.h>

#include <string>

#include "customcontrols.h"
#include "headless.h"
#include "moduleloader.h"
#include "truetype.h"
#include "truetypeexports.h"
#include "truetypebezfont.h"

namespace {
std::string Text(const char* text) { return text ? text : "(null)"; }

class TruetypeFrame : public testing::Test {
protected:
    void SetUp() override {
        if (!hInstance) DllMain(GetModuleHandle(nullptr), DLL_PROCESS_ATTACH, nullptr);
    }
};
}  // namespace

TEST_F(TruetypeFrame, ExportsAndDescriptor) {
    EXPECT_STREQ(LibDescription(), "TrueType Bezier font file import (Brontal)");
    EXPECT_EQ(LibVersion(), 0x09C40500u);
    EXPECT_EQ(LibNumberClasses(), 1);
    EXPECT_EQ(LibClassDesc(1), nullptr);
    EXPECT_EQ(LibClassDesc(-1), nullptr);
    PluginClassDescriptor* d = LibClassDesc(0);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->IsPublicClass(), 1);
    EXPECT_EQ(d->MayCreate(nullptr), TRUE);
    EXPECT_EQ(Text(d->GetClassNameText()), "TrueType");
    EXPECT_EQ(Text(d->GetCategoryText()), "TrueType Bezier Font Loader");
    EXPECT_EQ(d->GetSuperClassCode(), 0x1000u);
    EXPECT_EQ(d->GetClassIdentifier(), Class_ID(0x1800, 0));
    EXPECT_EQ(d->BeginCustomCreation(nullptr), 0);
    EXPECT_EQ(d->EndCustomCreation(nullptr), 0);
    EXPECT_EQ(d->HasClassOptions(), FALSE);
    EXPECT_EQ(d->ExtraCommandCount(), 0);
    EXPECT_EQ(d->RunExtraCommand(0), 0);
    EXPECT_EQ(d->ExtraQuery(0, 0, 0), 0u);
    auto* made = static_cast<BezFontLoader*>(d->CreateInstanceForHost(FALSE));
    ASSERT_NE(dynamic_cast<TrueTypeBezFont*>(made), nullptr);
    made->DeleteThis();
}

TEST_F(TruetypeFrame, EntryFunctionKeepsEveryHandleAndInitialisesNoControls) {
    HINSTANCE self = GetModuleHandle(nullptr);
    int custom = CustomControlsInitCount();
    int common = headless::CommonControlsInitCount();
    EXPECT_EQ(DllMain(reinterpret_cast<HINSTANCE>(0x1000), DLL_PROCESS_ATTACH, nullptr), TRUE);
    EXPECT_EQ(hInstance, reinterpret_cast<HINSTANCE>(0x1000));
    EXPECT_EQ(DllMain(self, DLL_PROCESS_DETACH, nullptr), TRUE);
    EXPECT_EQ(hInstance, self);
    EXPECT_EQ(CustomControlsInitCount(), custom);
    EXPECT_EQ(headless::CommonControlsInitCount(), common);
}

TEST(TruetypeTexts, NullWithoutHandleOrString) {
    HINSTANCE saved = hInstance;
    hInstance = nullptr;
    EXPECT_EQ(LoadResText(1), nullptr);
    hInstance = GetModuleHandle(nullptr);
    EXPECT_STREQ(LoadResText(1), "TrueType");
    EXPECT_EQ(LoadResText(4), nullptr);
    hInstance = saved;
}

TEST(TruetypeModule, LoadsThroughTheHostLoader) {
    ClassRegistry registry;
    ModuleLoader loader(registry);
    std::string error;
    const LoadedModule* module = loader.Load(std::string(MODULE_DIR) + "/truetype.so", error);
    ASSERT_NE(module, nullptr) << error;
    EXPECT_EQ(module->description, "TrueType Bezier font file import (Brontal)");
    EXPECT_EQ(module->version, 0x09C40500u);
    ASSERT_EQ(module->classes.size(), 1u);
    const RegisteredClass* entry = registry.Find(0x1000, Class_ID(0x1800, 0));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->className, "TrueType");
    EXPECT_NE(entry->descriptor, LibClassDesc(0));
}
