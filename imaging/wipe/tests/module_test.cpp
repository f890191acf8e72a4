/*
 * Loads the built wipe library through the host's loader and checks that its single class can then
 * be found in the registry by superclass and class id, under its own name.
 */
#include <gtest/gtest.h>

#include <string>

#include "moduleloader.h"

namespace {

TEST(WipeFilterModule, LoadsThroughTheHostsLoader)
{
    ClassRegistry registry;
    ModuleLoader loader(registry);
    std::string error;
    const LoadedModule* module = loader.Load(std::string(MODULE_DIR) + "/wipe.so", error);
    ASSERT_NE(module, nullptr) << error;
    EXPECT_EQ(module->description, "Wipe transition (Brontal)");
    ASSERT_EQ(module->classes.size(), 1u);
    const RegisteredClass* found = registry.Find(0xE00, Class_ID(0xA4655434, 0));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->className, "Wipe");
}

}  // namespace
