/*
 * Loads the built module through the host's loader and checks that its one class lands in the
 * registry under its superclass and class ID, with a failed load printing the loader's error.
 */
#include <gtest/gtest.h>

#include <string>

#include "moduleloader.h"

namespace {

TEST(WsdIOModule, LoadsThroughTheHostsLoader)
{
    ClassRegistry registry;
    ModuleLoader loader(registry);
    std::string error;
    const LoadedModule* module = loader.Load(std::string(MODULE_DIR) + "/wsd.so", error);
    ASSERT_NE(module, nullptr) << error;
    EXPECT_EQ(module->description, "WSD image I/O (Brontal)");
    ASSERT_EQ(module->classes.size(), 1u);
    const RegisteredClass* found = registry.Find(0xB30, Class_ID(9, 0));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->className, "WSD");
}

}  // namespace
