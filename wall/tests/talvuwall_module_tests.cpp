/*
 * Checks the wall plugin from two sides. The ModuleFrame tests call the exported functions
 * directly and look at the descriptor, the texts and the cursors, while ModuleLoading goes through
 * the host's loader and registry to the built library and makes a wall from the class registered
 * there. Both sides expect the same description, class name and category.
 */
#include <gtest/gtest.h>

#include <string>

#include "classregistry.h"
#include "libloaderapi.h"
#include "moduleloader.h"
#include "pluginexports.h"
#include "scriptcommand.h"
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

class ModuleFrame : public ::testing::Test {
protected:
    // Nothing else calls DllMain for code reached directly, so the fixture does, with the handle
    // of the running program. It runs before each test with no detach in between, so attaching
    // must bear being repeated.
    void SetUp() override { DllMain(GetModuleHandle(nullptr), DLL_PROCESS_ATTACH, nullptr); }
};

}  // namespace

TEST_F(ModuleFrame, ExportsOneWallClass) {
    EXPECT_EQ(LibNumberClasses(), 1);
    EXPECT_EQ(LibClassDesc(0), &WallClassDesc);
    // An index outside the single class, above or below, gives null.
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
    // The identifier is written out in numbers, so a change to the constant shows up here. The
    // wall made below is then compared with the constant.
    EXPECT_EQ(d->GetClassIdentifier(), Class_ID(0x87D987F4, 0xBE7C7E52));
    EXPECT_EQ(d->ExtraCommandCount(), 1);
    // Only one extra command is counted, so 5 is out of range and must return 0.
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

TEST(ModuleLoading, TheHostLoadsTheRealModuleAndMakesAWall) {
    ClassRegistry registry;
    // The loader is declared after the registry it refers to, so it is destroyed first.
    ModuleLoader loader(registry);
    std::string error;
    const LoadedModule* module = loader.Load(std::string(MODULE_DIR) + "/talvuwall.so", error);
    // The assertion stops the test here on failure, since the lines below follow the pointer, and
    // prints the loader's own message.
    ASSERT_NE(module, nullptr) << error;
    EXPECT_EQ(module->description, "Talvu Procedural Wall Object");
    EXPECT_EQ(module->version, PluginApiVersion);
    ASSERT_EQ(module->classes.size(), 1u);
    const RegisteredClass* wallClass = registry.Find(GeomObjectSuperClass, WallClassID);
    ASSERT_NE(wallClass, nullptr);
    EXPECT_EQ(wallClass->className, "Wall");
    EXPECT_EQ(wallClass->category, "Standard Primitives");
    auto* object = static_cast<Animatable*>(wallClass->descriptor->CreateInstanceForHost(FALSE));
    ASSERT_NE(object, nullptr);
    // This cast goes sideways from one base of the wall to another and gives null if the wall does
    // not take script commands.
    auto* script = dynamic_cast<ScriptCommandTarget*>(object);
    ASSERT_NE(script, nullptr);
    std::string out;
    // An empty return means the command succeeded; results come back through the string argument.
    EXPECT_EQ(script->RunScriptCommand({"point", "0", "0", "0"}, out), "");
    EXPECT_EQ(script->RunScriptCommand({"point", "50", "0", "0"}, out), "");
    EXPECT_EQ(script->RunScriptCommand({"section", "0", "1", "4", "20"}, out), "");
    EXPECT_EQ(script->RunScriptCommand({"summary"}, out), "");
    // The section is 50 long with 4 and 20 as its other dimensions, so 50 * 4 * 20 = 4000.
    EXPECT_NE(out.find("volume 4000.0"), std::string::npos) << out;
    // The wall has to go before the unloading, because the code that destroys it lives in the
    // library.
    object->DeleteThis();
    loader.UnloadAll();
    // Unloading must also take the class out of the registry, or its descriptor would point into
    // an unloaded library.
    EXPECT_EQ(registry.Count(), 0);
}

// The texts that the creation, the command modes and their mouse procedures show or label their
// undo steps with.
TEST_F(ModuleFrame, TheModulesTextsArePresent) {
    const struct {
        int id;
        const char* text;
    } rows[] = {
        {3, "Wall"},
        {30214, "Attach Object"},
        {40190, "Wall Created"},
        {40192, "Vertex Connect"},
        {40193, "Section Refine"},
        {40197, "Weld Point?"},
        {40202, "Section Break"},
        {40207, "Insert Profile Vertex"},
        {40210, "Point selected too close to section end point."},
        {40212, "Invalid view for this subobject mode"},
    };
    for (const auto& r : rows) {
        const TCHAR* text = LoadResText(r.id);
        // The id is printed on failure to tell which row is meant, and the null check comes first
        // because the comparison needs a real text.
        ASSERT_NE(text, nullptr) << r.id;
        EXPECT_STREQ(text, r.text) << r.id;
    }
}

// The cursors of the editing modes: over a vertex, a section to break, a vertex to connect, a
// section to insert into and one to refine.
TEST_F(ModuleFrame, TheModesCursorsArePresent) {
    for (const int id : {101, 104, 106, 1057, 1058})
        EXPECT_NE(LoadCursor(ModuleHandle(), MAKEINTRESOURCE(id)), nullptr) << id;
    // An id that is absent must give null, which shows that the lookups above do not succeed for
    // just any number.
    EXPECT_EQ(LoadCursor(ModuleHandle(), MAKEINTRESOURCE(105)), nullptr);
}
