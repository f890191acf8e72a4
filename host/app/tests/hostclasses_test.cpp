/*
 * Takes the host's own class table through creation and lookup: the first two tests build
 * instances from super-class and class ids and look for repeats, and the last hands the table to a
 * registry and searches it by name. The ids link the two halves, since the instance, its
 * descriptor and the registered entry must all give the same ones.
 */
#include "hostclasses.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "classregistry.h"
#include "interface.h"

namespace {

// Each row makes an instance of the class it names, so loading by ids gives the class saved.
TEST(HostClasses, EveryRowMakesAnInstanceOfItsOwnClass) {
    for (PluginClassDescriptor* d : HostClassDescriptors()) {
        SCOPED_TRACE(d->GetClassNameText());
        // The instance is made from the two ids and not through d, so a row that shares another
        // row's ids or makes the wrong class shows up here.
        ReferenceTarget* obj = CreateHostClassInstance(d->GetSuperClassCode(), d->GetClassIdentifier());
        ASSERT_NE(obj, nullptr);
        EXPECT_EQ(obj->SuperClassID(), d->GetSuperClassCode());
        EXPECT_EQ(obj->ClassID(), d->GetClassIdentifier());
        EXPECT_EQ(FindHostClass(d->GetSuperClassCode(), d->GetClassIdentifier()), d);
        obj->DeleteThis();
    }
}

TEST(HostClasses, IdsAreUniqueAndUnknownIdsNameNone) {
    std::set<std::pair<SClass_ID, Class_ID>> seen;
    // The pair is the key, because a class id may repeat under another super-class; emplace gives
    // false for a pair already seen.
    for (PluginClassDescriptor* d : HostClassDescriptors())
        EXPECT_TRUE(seen.emplace(d->GetSuperClassCode(), d->GetClassIdentifier()).second) << d->GetClassNameText();
    EXPECT_EQ(CreateHostClassInstance(GeomObjectSuperClass, Class_ID(0x7777, 0x7777)), nullptr);
    EXPECT_EQ(FindHostClass(ShapeSuperClass, Class_ID(0x0010, 0)), nullptr);
}

// The registry gets the classes a user creates by name, and only those.
TEST(HostClasses, RegistryHoldsThePublicClassesAsTheHostsOwn) {
    ClassRegistry registry;
    AddHostClasses(registry);
    const RegisteredClass* box = registry.FindByName("Box");
    ASSERT_NE(box, nullptr);
    // A null module marks a class that came from no loaded plug-in.
    EXPECT_EQ(box->module, nullptr);
    EXPECT_EQ(box->category, "Standard Primitives");
    EXPECT_EQ(registry.FindByName("Node"), nullptr);
    EXPECT_EQ(registry.FindByName("Space Warp Binding"), nullptr);
    void* made = box->descriptor->CreateInstanceForHost(FALSE);
    auto* obj = static_cast<Animatable*>(made);
    EXPECT_EQ(obj->ClassID(), box->classId);
    obj->DeleteThis();
}

}  // namespace
