#include <gtest/gtest.h>

#include <string>

#include "cstr.h"
#include "customcontrols.h"
#include "headless.h"
#include "moduleloader.h"
#include "modifier.h"
#include "spherify.h"
#include "spherifyexports.h"
#include "superclass.h"

namespace {
std::string Text(const char* text) { return text ? text : "(null)"; }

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
    EXPECT_EQ(LibClassDesc(-1), d);
    EXPECT_EQ(d->IsPublicClass(), 1);
    EXPECT_EQ(Text(d->GetClassNameText()), "Spherify");
    EXPECT_EQ(Text(d->GetCategoryText()), "TALVU ADDITIONAL");
    EXPECT_EQ(d->GetSuperClassCode(), 0x810u);
    EXPECT_EQ(d->GetClassIdentifier(), Class_ID(0xDE17A34E, 0x8A41E2A0));
    EXPECT_EQ(d->BeginCustomCreation(nullptr), 0);
    EXPECT_EQ(d->EndCustomCreation(nullptr), 0);
    EXPECT_EQ(d->MayCreate(nullptr), TRUE);
    EXPECT_EQ(d->HasClassOptions(), FALSE);
    EXPECT_EQ(d->ExtraCommandCount(), 0);
    EXPECT_EQ(d->RunExtraCommand(0), 0);
    EXPECT_EQ(d->ExtraQuery(0, 0, 0), 0u);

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
    HINSTANCE self = GetModuleHandle(nullptr);
    controlsInit = FALSE;
    int custom = CustomControlsInitCount();
    int common = headless::CommonControlsInitCount();
    EXPECT_EQ(DllMain(self, DLL_PROCESS_ATTACH, nullptr), TRUE);
    EXPECT_EQ(DllMain(reinterpret_cast<HINSTANCE>(0x1000), DLL_THREAD_ATTACH, nullptr), TRUE);
    EXPECT_EQ(hInstance, reinterpret_cast<HINSTANCE>(0x1000));
    EXPECT_EQ(DllMain(self, DLL_PROCESS_DETACH, nullptr), TRUE);
    EXPECT_EQ(hInstance, self);
    EXPECT_EQ(CustomControlsInitCount(), custom + 1);
    EXPECT_EQ(headless::CommonControlsInitCount(), common + 1);
}

TEST(SpherifyTexts, NullWithoutHandleOrString) {
    HINSTANCE saved = hInstance;
    hInstance = nullptr;
    EXPECT_EQ(LoadResText(1), nullptr);
    hInstance = GetModuleHandle(nullptr);
    EXPECT_STREQ(LoadResText(5), "Percent");
    EXPECT_EQ(LoadResText(7), nullptr);
    hInstance = saved;
}

TEST(SpherifyModule, LoadsThroughTheHostLoader) {
    ClassRegistry registry;
    ModuleLoader loader(registry);
    std::string error;
    const LoadedModule* module = loader.Load(std::string(MODULE_DIR) + "/spherify.so", error);
    ASSERT_NE(module, nullptr) << error;
    EXPECT_EQ(module->description, "Spherify modifier (Brontal)");
    EXPECT_EQ(module->version, 0x09C40500u);
    ASSERT_EQ(module->classes.size(), 1u);
    const RegisteredClass* entry = registry.Find(0x810, Class_ID(0xDE17A34E, 0x8A41E2A0));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->className, "Spherify");
    EXPECT_EQ(entry->category, "TALVU ADDITIONAL");
    EXPECT_NE(entry->descriptor, LibClassDesc(0));
}
