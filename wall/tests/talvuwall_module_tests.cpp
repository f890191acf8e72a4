#include <gtest/gtest.h>

#include <string>

#include "libloaderapi.h"
#include "pluginexports.h"
#include "talvuwall.h"
#include "wall_class_desc.h"
#include "wall_object.h"
#include "windows.h"

PLUGIN_EXPORT BOOL WINAPI DllMain(HINSTANCE instance, ULONG reason, LPVOID reserved);
PLUGIN_EXPORT const TCHAR* LibDescription();
PLUGIN_EXPORT int LibNumberClasses();
PLUGIN_EXPORT PluginClassDescriptor* LibClassDesc(int i);
PLUGIN_EXPORT ULONG LibVersion();

namespace {

template <typename F>
F exported(HMODULE module, const char* name) {
    return reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

class ModuleFrame : public ::testing::Test {
protected:
    void SetUp() override { DllMain(GetModuleHandle(nullptr), DLL_PROCESS_ATTACH, nullptr); }
};

}  // namespace

TEST_F(ModuleFrame, ExportsOneWallClass) {
    EXPECT_EQ(LibNumberClasses(), 1);
    EXPECT_EQ(LibClassDesc(0), &WallClassDesc);
    EXPECT_EQ(LibClassDesc(1), nullptr);
    EXPECT_EQ(LibClassDesc(-1), nullptr);
    EXPECT_EQ(LibVersion(), 0x09C40500u);
    ASSERT_NE(LibDescription(), nullptr);
    EXPECT_STREQ(LibDescription(), "Talvu Procedural Wall Object");
}

TEST_F(ModuleFrame, DescriptorNamesTheWall) {
    PluginClassDescriptor* d = LibClassDesc(0);
    EXPECT_EQ(d->IsPublicClass(), 1);
    EXPECT_STREQ(d->GetClassNameText(), "Wall");
    EXPECT_STREQ(d->GetCategoryText(), "Standard Primitives");
    EXPECT_EQ(d->GetSuperClassCode(), 0x10u);
    EXPECT_EQ(d->GetClassIdentifier(), Class_ID(0x87D987F4, 0xBE7C7E52));
    EXPECT_EQ(d->ExtraCommandCount(), 1);
    EXPECT_EQ(d->RunExtraCommand(5), 0);
    EXPECT_EQ(d->BeginCustomCreation(nullptr), 0);
    EXPECT_FALSE(d->HasClassOptions());

    auto* wall = static_cast<GeomObject*>(d->CreateInstanceForHost(FALSE));
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->ClassID(), WallClassID);
    EXPECT_EQ(wall->SuperClassID(), 0x10u);
    CStr name;
    wall->GetClassName(name);
    EXPECT_STREQ(name.data(), "Wall");
    wall->DeleteThis();
}

TEST(ModuleLoading, TheRealModuleLoadsAndOffersTheWall) {
    const std::string path = std::string(MODULE_DIR) + "/talvuwall.so";
    HMODULE module = LoadLibrary(path.c_str());
    ASSERT_NE(module, nullptr);
    auto count = exported<LibNumberClassesFunction>(module, "LibNumberClasses");
    auto classDesc = exported<LibClassDescFunction>(module, "LibClassDesc");
    auto description = exported<LibDescriptionFunction>(module, "LibDescription");
    auto version = exported<LibVersionFunction>(module, "LibVersion");
    ASSERT_TRUE(count && classDesc && description && version);
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(version(), PluginApiVersion);
    EXPECT_STREQ(description(), "Talvu Procedural Wall Object");
    PluginClassDescriptor* d = classDesc(0);
    ASSERT_NE(d, nullptr);
    EXPECT_STREQ(d->GetClassNameText(), "Wall");
    auto* wall = static_cast<Animatable*>(d->CreateInstanceForHost(FALSE));
    ASSERT_NE(wall, nullptr);
    wall->DeleteThis();
    EXPECT_TRUE(FreeLibrary(module));
}
