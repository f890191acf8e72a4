#include <gtest/gtest.h>

#include <string>

#include "customcontrols.h"
#include "headless.h"
#include "moduleloader.h"
#include "curvesnap.h"
#include "curvesnapexports.h"
#include "shapesnap.h"

namespace {
std::string Text(const char* text) { return text ? text : "(null)"; }

class CurvesnapFrame : public testing::Test {
protected:
    void SetUp() override {
        if (!hInstance) DllMain(GetModuleHandle(nullptr), DLL_PROCESS_ATTACH, nullptr);
    }
};
}  // namespace

TEST_F(CurvesnapFrame, ExportsAndDescriptor) {
    EXPECT_STREQ(LibDescription(), "Perpendicular and tangent snaps (Brontal)");
    EXPECT_EQ(LibVersion(), 0x09C40500u);
    EXPECT_EQ(LibNumberClasses(), 1);
    EXPECT_EQ(LibClassDesc(1), nullptr);
    EXPECT_EQ(LibClassDesc(-1), nullptr);
    PluginClassDescriptor* d = LibClassDesc(0);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->IsPublicClass(), 0);
    EXPECT_EQ(d->MayCreate(nullptr), TRUE);
    EXPECT_EQ(Text(d->GetClassNameText()), "ShapeSnap");
    EXPECT_EQ(Text(d->GetCategoryText()), "");
    EXPECT_EQ(d->GetSuperClassCode(), 0x1070u);
    EXPECT_EQ(d->GetClassIdentifier(), Class_ID(0x1F120DE7, 0x30BC716F));
    EXPECT_EQ(d->BeginCustomCreation(nullptr), 0);
    EXPECT_EQ(d->EndCustomCreation(nullptr), 0);
    EXPECT_EQ(d->HasClassOptions(), FALSE);
    EXPECT_EQ(d->ExtraCommandCount(), 0);
    EXPECT_EQ(d->RunExtraCommand(0), 0);
    EXPECT_EQ(d->ExtraQuery(0, 0, 0), 0u);
    auto* made = static_cast<Osnap*>(d->CreateInstanceForHost(FALSE));
    ASSERT_NE(dynamic_cast<ShapeSnap*>(made), nullptr);
    made->DeleteThis();
}

TEST_F(CurvesnapFrame, EntryFunctionKeepsEveryHandleAndInitialisesControlsOnce) {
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

TEST(CurvesnapTexts, NullWithoutHandleOrString) {
    HINSTANCE saved = hInstance;
    hInstance = nullptr;
    EXPECT_EQ(LoadResText(6), nullptr);
    hInstance = GetModuleHandle(nullptr);
    EXPECT_STREQ(LoadResText(6), "Perpendicular");
    EXPECT_EQ(LoadResText(5), nullptr);
    hInstance = saved;
}

TEST(CurvesnapModule, LoadsThroughTheHostLoader) {
    ClassRegistry registry;
    ModuleLoader loader(registry);
    std::string error;
    const LoadedModule* module = loader.Load(std::string(MODULE_DIR) + "/curvesnap.so", error);
    ASSERT_NE(module, nullptr) << error;
    EXPECT_EQ(module->description, "Perpendicular and tangent snaps (Brontal)");
    EXPECT_EQ(module->version, 0x09C40500u);
    ASSERT_EQ(module->classes.size(), 1u);
    const RegisteredClass* entry = registry.Find(0x1070, Class_ID(0x1F120DE7, 0x30BC716F));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->className, "ShapeSnap");
    EXPECT_NE(entry->descriptor, LibClassDesc(0));
}
