#include <gtest/gtest.h>

#include <string>

#include "customcontrols.h"
#include "headless.h"
#include "moduleloader.h"
#include "meshsnap.h"
#include "meshsnapexports.h"
#include "meshsnapsnap.h"

namespace {
std::string Text(const char* text) { return text ? text : "(null)"; }

class MeshsnapFrame : public testing::Test {
protected:
    void SetUp() override {
        if (!hInstance) DllMain(GetModuleHandle(nullptr), DLL_PROCESS_ATTACH, nullptr);
    }
};
}  // namespace

TEST_F(MeshsnapFrame, ExportsAndDescriptor) {
    EXPECT_STREQ(LibDescription(), "Mesh object snap (Brontal)");
    EXPECT_EQ(LibVersion(), 0x09C40500u);
    EXPECT_EQ(LibNumberClasses(), 1);
    EXPECT_EQ(LibClassDesc(1), nullptr);
    EXPECT_EQ(LibClassDesc(-1), nullptr);
    PluginClassDescriptor* d = LibClassDesc(0);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->IsPublicClass(), 0);
    EXPECT_EQ(d->MayCreate(nullptr), TRUE);
    EXPECT_EQ(Text(d->GetClassNameText()), "MeshsnapSnap");
    EXPECT_EQ(Text(d->GetCategoryText()), "");
    EXPECT_EQ(d->GetSuperClassCode(), 0x1070u);
    EXPECT_EQ(d->GetClassIdentifier(), Class_ID(0x52256183, 0x106B5FDA));
    EXPECT_EQ(d->BeginCustomCreation(nullptr), 0);
    EXPECT_EQ(d->EndCustomCreation(nullptr), 0);
    EXPECT_EQ(d->HasClassOptions(), FALSE);
    EXPECT_EQ(d->ExtraCommandCount(), 0);
    EXPECT_EQ(d->RunExtraCommand(0), 0);
    EXPECT_EQ(d->ExtraQuery(0, 0, 0), 0u);
    auto* made = static_cast<Osnap*>(d->CreateInstanceForHost(FALSE));
    ASSERT_NE(dynamic_cast<MeshsnapSnap*>(made), nullptr);
    made->DeleteThis();
}

TEST_F(MeshsnapFrame, EntryFunctionKeepsEveryHandleAndInitialisesControlsOnce) {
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

TEST(MeshsnapTexts, NullWithoutHandleOrString) {
    HINSTANCE saved = hInstance;
    hInstance = nullptr;
    EXPECT_EQ(LoadResText(5), nullptr);
    hInstance = GetModuleHandle(nullptr);
    EXPECT_STREQ(LoadResText(5), "Vertex");
    EXPECT_EQ(LoadResText(12), nullptr);
    hInstance = saved;
}

TEST(MeshsnapModule, LoadsThroughTheHostLoader) {
    ClassRegistry registry;
    ModuleLoader loader(registry);
    std::string error;
    const LoadedModule* module = loader.Load(std::string(MODULE_DIR) + "/meshsnap.so", error);
    ASSERT_NE(module, nullptr) << error;
    EXPECT_EQ(module->description, "Mesh object snap (Brontal)");
    EXPECT_EQ(module->version, 0x09C40500u);
    ASSERT_EQ(module->classes.size(), 1u);
    const RegisteredClass* entry = registry.Find(0x1070, Class_ID(0x52256183, 0x106B5FDA));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->className, "MeshsnapSnap");
    EXPECT_NE(entry->descriptor, LibClassDesc(0));
}
