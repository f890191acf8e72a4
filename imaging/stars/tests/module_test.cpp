/*
 * Loads the built module through the host's loader and checks that its single class can be looked
 * up in the registry.
 */
#include <gtest/gtest.h>

#include <string>

#include "moduleloader.h"

namespace {

TEST(StarsModule, LoadsThroughTheHostsLoader)
{
    ClassRegistry registry;
    ModuleLoader loader(registry);
    std::string error;
    const LoadedModule* module = loader.Load(std::string(MODULE_DIR) + "/stars.so", error);
    // A failed load prints the loader's own error text.
    ASSERT_NE(module, nullptr) << error;
    EXPECT_EQ(module->description, "Stars image filter (Brontal)");
    ASSERT_EQ(module->classes.size(), 1u);
    const RegisteredClass* found = registry.Find(0xE00, Class_ID(0x97621334, 0x652136F2));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->className, "Stars");
}

}  // namespace
