/*
 * Loads the built plug-in as the host would and checks what it publishes, then checks how it
 * behaves when its resource module is absent, of the wrong version or matching. The refusal cases
 * work on copies in folders of their own, so that the plug-in finds just the resource module the
 * case puts beside it. Message boxes and control initialisations are counted by the headless layer
 * or the control library for the whole process, so the tests clear them or compare differences.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <headless.h>
#include <windows.h>

#include "PanoramaStrings.h"
#include "ResourceCheck.h"
#include "classregistry.h"
#include "controldrivers.h"
#include "customcontrols.h"
#include "facesource.h"
#include "moduleloader.h"
#include "pluginexports.h"

namespace fs = std::filesystem;

namespace {

// One text for every refusal: a missing module and a module of another version read the same to
// the user.
const char* LoadFailureText =
    "The Glidera Panoramas Plugin failed to initialize because it could not load its resource DLL.";

// A folder holding a copy of the plug-in and, unless none is given, a resource module.
fs::path PluginFolder(const std::string& name, const char* resourceModule) {
    // The case name keeps the folders apart, so no case sees another's resource module.
    fs::path folder = fs::path(testing::TempDir()) / ("vistacast-" + name);
    // Leftovers of an earlier run go first: copy_file fails on an existing target, and an old
    // resource module would spoil the missing case.
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::copy_file(fs::path(MODULE_DIR) / "vistacast.so", folder / "vistacast.so");
    // The copy gets the name the plug-in looks for, whatever the source file is called.
    if (resourceModule) fs::copy_file(resourceModule, folder / "vistacastres.dll");
    return folder;
}

TEST(ModuleFrame, HostLoadsThePluginWithItsResourceModule) {
    ClassRegistry registry;
    ModuleLoader loader(registry);
    std::string error;
    const LoadedModule* module = loader.Load(fs::path(MODULE_DIR) / "vistacast.so", error);
    ASSERT_NE(module, nullptr) << error;
    EXPECT_EQ(module->version, PluginApiVersion);
    EXPECT_EQ(module->description, "Glidera Panoramas: renders the scene into panorama files and shows them");
    ASSERT_EQ(module->classes.size(), 1u);
    PluginClassDescriptor* descriptor = module->classes[0].descriptor;
    EXPECT_STREQ(descriptor->GetClassNameText(), "Glidera Panoramas");
    EXPECT_STREQ(descriptor->GetCategoryText(), "Glidera");
    EXPECT_EQ(descriptor->GetSuperClassCode(), 0x1020u);
    EXPECT_EQ(descriptor->GetClassIdentifier(), Class_ID(0x4E8B33EE, 0x44C078C9));
    EXPECT_EQ(descriptor->IsPublicClass(), 1);
    // Both arguments must give the same object: the plug-in hands out one shared instance, not a
    // new one per call.
    EXPECT_EQ(descriptor->CreateInstanceForHost(FALSE), descriptor->CreateInstanceForHost(TRUE));
    EXPECT_NE(descriptor->CreateInstanceForHost(FALSE), nullptr);

    auto classDesc =
        reinterpret_cast<LibClassDescFunction>(reinterpret_cast<void*>(GetProcAddress(module->handle, "LibClassDesc")));
    auto description = reinterpret_cast<LibDescriptionFunction>(
        reinterpret_cast<void*>(GetProcAddress(module->handle, "LibDescription")));
    ASSERT_NE(classDesc, nullptr);
    EXPECT_EQ(classDesc(0), descriptor);
    // The plug-in has one class, so index 0 is the sole valid one; indexes past either end give
    // null instead of reading outside.
    EXPECT_EQ(classDesc(1), nullptr);
    EXPECT_EQ(classDesc(-1), nullptr);
    EXPECT_EQ(description(), description());
}

// The texts the plug-in shows from its resource module are all there.
TEST(ModuleFrame, ResourceModuleHoldsTheTextsShown) {
    HMODULE resources = LoadLibrary(MODULE_DIR "/vistacastres.dll");
    ASSERT_NE(resources, nullptr) << headless::LastLoaderMessage();
    for (UINT id : {UINT(StringTextPageTitle), UINT(StringCategory), UINT(SeamStatusString), UINT(StringDescription),
                    UINT(StringClassName)}) {
        // LoadString returns the number of characters copied and 0 for an id the module lacks, so
        // a missing or empty text fails here and is named by its id.
        char text[256] = {};
        EXPECT_GT(LoadString(resources, id, text, sizeof text), 0) << id;
    }
    FreeLibrary(resources);
}

// The name serves as folder name and as test name suffix, so it must be unique and hold only
// letters, digits and underscores, as gtest requires.
struct RefusalCase {
    const char* name;
    const char* resourceModule;
    int customControlInits;  // with a resource module found, whatever its version
};

class ResourceModuleRefused : public testing::TestWithParam<RefusalCase> {};

TEST_P(ResourceModuleRefused, WithTheOneMessage) {
    fs::path folder = PluginFolder(GetParam().name, GetParam().resourceModule);
    headless::ClearMessageBoxes();
    // Other tests in this process may have loaded the plug-in already, so the count is compared
    // with its value before the load and not with zero.
    int inits = CustomControlsInitCount();
    HMODULE plugin = LoadLibrary((folder / "vistacast.so").string().c_str());
    EXPECT_EQ(plugin, nullptr);
    EXPECT_EQ(CustomControlsInitCount() - inits, GetParam().customControlInits);
    auto boxes = headless::MessageBoxes();
    // Exactly one box: the refusal is reported once, and the texts below are read only if that box
    // exists.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].owner, nullptr);
    EXPECT_EQ(boxes[0].text, LoadFailureText);
    EXPECT_EQ(boxes[0].caption, "Plugin Load Error");
    EXPECT_EQ(boxes[0].type, UINT(MB_ICONINFORMATION));
}

// With no module the load stops before the custom controls, hence 0. The two modules of unfit
// version are found first and refused afterwards, hence 1.
INSTANTIATE_TEST_SUITE_P(Cases, ResourceModuleRefused,
                         testing::Values(RefusalCase{"missing", nullptr, 0},
                                         RefusalCase{"other_version", FIXTURE_DIR "/other_version/vistacastres.dll", 1},
                                         RefusalCase{"no_version", FIXTURE_DIR "/no_version/vistacastres.dll", 1}),
                         [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

TEST(ModuleFrame, MatchingResourceModuleBesideACopyLoads) {
    fs::path folder = PluginFolder("matching", MODULE_DIR "/vistacastres.dll");
    headless::ClearMessageBoxes();
    HMODULE plugin = LoadLibrary((folder / "vistacast.so").string().c_str());
    EXPECT_NE(plugin, nullptr) << headless::LastLoaderMessage();
    EXPECT_TRUE(headless::MessageBoxes().empty());
    std::string resources = (folder / "vistacastres.dll").string();
    // The full path asks for the copy in this folder; the bare file name could match the module
    // loaded from the build folder.
    EXPECT_NE(GetModuleHandle(resources.c_str()), nullptr);
    FreeLibrary(plugin);
    EXPECT_EQ(GetModuleHandle(resources.c_str()), nullptr) << "the detach frees the resource module";
}

// In a child process, since the check is decided once per process: the test program has no
// resource module beside it.
TEST(ModuleFrameDeathTest, LaterAttachesFailSilently) {
    // The child reports through its exit code alone, 0 when all five conditions hold. All three
    // attaches must fail, yet only the first may show the box and initialise the common controls;
    // the later ones repeat the decision. The entry point is linked into the test program, so its
    // own handle is passed as the module.
    EXPECT_EXIT(
        {
            headless::ClearMessageBoxes();
            headless::ResetCommonControlsInitCount();
            HINSTANCE self = GetModuleHandle(nullptr);
            bool first = PluginModuleEntry(self, DLL_PROCESS_ATTACH, nullptr) == FALSE;
            bool thread = PluginModuleEntry(self, DLL_THREAD_ATTACH, nullptr) == FALSE;
            bool again = PluginModuleEntry(self, DLL_PROCESS_ATTACH, nullptr) == FALSE;
            bool oneBox = headless::MessageBoxes().size() == 1;
            bool controlsOnce = headless::CommonControlsInitCount() == 1;
            std::exit(first && thread && again && oneBox && controlsOnce ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
