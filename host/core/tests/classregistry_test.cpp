/*
 * Checks that class descriptors are registered under the pair of super class and class id, that
 * duplicates and null are refused, and that removing a module takes its classes along.
 * FakeClassDesc returns fixed answers and creates no instances.
 */
#include <gtest/gtest.h>

#include "classregistry.h"

namespace {
class FakeClassDesc : public PluginClassDescriptor {
public:
    FakeClassDesc(const char* n, SClass_ID s, Class_ID c) : name(n), superClass(s), id(c) {}
    int IsPublicClass() override { return 1; }
    void* CreateInstanceForHost(BOOL) override { return nullptr; }
    const TCHAR* GetClassNameText() override { return name; }
    SClass_ID GetSuperClassCode() override { return superClass; }
    Class_ID GetClassIdentifier() override { return id; }
    // The registry must turn this null into an empty category.
    const TCHAR* GetCategoryText() override { return nullptr; }

private:
    const char* name;
    SClass_ID superClass;
    Class_ID id;
};

// Points to no real module; it serves just as a key that tells modules apart.
HINSTANCE Module(int n) { return reinterpret_cast<HINSTANCE>(static_cast<intptr_t>(n)); }
}

TEST(ClassRegistry, KeysBySuperClassAndClassId) {
    FakeClassDesc box("Box", GeomObjectSuperClass, Class_ID(10, 0));
    FakeClassDesc boxMap("Box Map", TextureMapSuperClass, Class_ID(10, 0));
    // Repeats both parts of box's key, whereas boxMap shares only the class id and so can be
    // added.
    FakeClassDesc clash("Clash", GeomObjectSuperClass, Class_ID(10, 0));
    ClassRegistry registry;
    EXPECT_TRUE(registry.Add(&box, Module(1)));
    EXPECT_TRUE(registry.Add(&boxMap, Module(2)));
    EXPECT_FALSE(registry.Add(&clash, Module(2)));
    EXPECT_FALSE(registry.Add(nullptr, Module(2)));

    EXPECT_EQ(registry.Find(GeomObjectSuperClass, Class_ID(10, 0))->descriptor, &box);
    EXPECT_EQ(registry.Find(TextureMapSuperClass, Class_ID(10, 0))->className, "Box Map");
    EXPECT_EQ(registry.Find(TextureMapSuperClass, Class_ID(10, 1)), nullptr);
    EXPECT_EQ(registry.Find(GeomObjectSuperClass, Class_ID(10, 0))->category, "");
    EXPECT_EQ(registry.OfSuperClass(GeomObjectSuperClass).size(), 1u);

    // Module 2 owns only boxMap, as its other two additions were refused, so box remains.
    registry.RemoveModule(Module(2));
    EXPECT_EQ(registry.Count(), 1);
    EXPECT_EQ(registry.FindByName("Box Map"), nullptr);
}
