/*
 * Loads small modules from disk and checks which of them the loader keeps and what then stands in
 * the registry. A module has to accept the attach and report the host's interface version before
 * its classes are registered. Each test has its own registry and loader, so the counts start at 0.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "moduleloader.h"
#include "pluginexports.h"
#include "superclass.h"

namespace {
const std::filesystem::path Fixtures = std::filesystem::path(MODULE_DIR) / ".." / "tests" / "host-fixtures";

class ModuleLoaderTest : public testing::Test {
protected:
    // Declared before the loader, which is built on it and so is destroyed first.
    ClassRegistry registry;
    ModuleLoader loader{registry};
    std::string error;
};
}  // namespace

TEST_F(ModuleLoaderTest, RefusedAttachClosesTheModule) {
    EXPECT_EQ(loader.Load(Fixtures / "refusing_module.so", error), nullptr);
    EXPECT_NE(error.find("refused"), std::string::npos) << error;
    EXPECT_TRUE(loader.Modules().empty());
}

TEST_F(ModuleLoaderTest, WrongVersionIsRefusedBeforeItsClassesAreRead) {
    EXPECT_EQ(loader.Load(Fixtures / "wrong_version_module.so", error), nullptr);
    EXPECT_EQ(error, "plug-in interface version 0x09C40400, the host needs 0x09C40500");
    EXPECT_EQ(registry.Count(), 0);
}

TEST_F(ModuleLoaderTest, FolderLoadReportsEachRefusal) {
    auto failures = loader.LoadFolder(Fixtures);
    // The folder also holds a module that loads; only the two refused ones are listed, in the
    // order of their names.
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(failures[0].file.filename(), "refusing_module.so");
    EXPECT_EQ(failures[1].file.filename(), "wrong_version_module.so");
    // A missing folder is reported as a failure entry of its own.
    EXPECT_EQ(loader.LoadFolder(Fixtures / "missing")[0].message, "no such folder");
}

TEST_F(ModuleLoaderTest, LoadsAModuleAndRegistersItsClasses) {
    const LoadedModule* module = loader.Load(Fixtures / "fixture_module.so", error);
    ASSERT_NE(module, nullptr) << error;
    // The spaces at both ends show that the description is kept as the module gives it.
    EXPECT_EQ(module->description, " Fixture Library ");
    EXPECT_EQ(module->version, PluginApiVersion);
    ASSERT_EQ(module->classes.size(), 3u);
    EXPECT_TRUE(module->warnings.empty());
    EXPECT_EQ(registry.Count(), 3);

    const RegisteredClass* solid = registry.Find(GeomObjectSuperClass, Class_ID(0x5E7F1001, 0x0A0B0C0D));
    ASSERT_NE(solid, nullptr);
    EXPECT_EQ(solid->className, "Fixture Solid");
    EXPECT_EQ(solid->category, "Fixtures");
    // Index 1, because the module lists its classes with the path first and the solid second.
    EXPECT_EQ(solid->descriptor, module->classes[1].descriptor);
    EXPECT_EQ(registry.Find(ShapeSuperClass, Class_ID(0x5E7F1001, 0x0A0B0C0D))->className, "Fixture Path");
    EXPECT_EQ(registry.Find(HelperSuperClass, Class_ID(0x5E7F1001, 0x0A0B0C0D)), nullptr);
    EXPECT_EQ(registry.FindByName("Fixture Helper")->superClass, HelperSuperClass);

    // The refused second load must leave the three registered classes as they are.
    EXPECT_EQ(loader.Load(Fixtures / "fixture_module.so", error), nullptr);
    EXPECT_EQ(error, "the module is loaded already");
    EXPECT_EQ(registry.Count(), 3);

    loader.UnloadAll();
    EXPECT_EQ(registry.Count(), 0);
}
