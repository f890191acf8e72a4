// A module the loader takes: two classes that share one class id under different super-classes
// (ids repeat across super-classes) and a third of its own.
#include "pluginexports.h"
#include "superclass.h"
#include "windows.h"

namespace {
constexpr Class_ID sharedId(0x5E7F1001, 0x0A0B0C0D);

// Answers with the values given to its constructor, so one class serves all rows of the table
// below.
class FixtureClassDesc : public PluginClassDescriptor {
public:
    FixtureClassDesc(const char* name, SClass_ID superClass, Class_ID id)
        : name(name), superClass(superClass), id(id) {}
    int IsPublicClass() override { return 1; }
    // The module is there for loading and registering, so no instance can be made from its
    // classes.
    void* CreateInstanceForHost(BOOL) override { return nullptr; }
    const TCHAR* GetClassNameText() override { return name; }
    SClass_ID GetSuperClassCode() override { return superClass; }
    Class_ID GetClassIdentifier() override { return id; }
    const TCHAR* GetCategoryText() override { return "Fixtures"; }

private:
    // Only the pointer is kept; the names are string literals and live as long as the module is
    // loaded.
    const char* name;
    SClass_ID superClass;
    Class_ID id;
};

// The loader's test reads the solid at index 1, so the order of these rows matters.
FixtureClassDesc classes[] = {
    {"Fixture Path", ShapeSuperClass, sharedId},
    {"Fixture Solid", GeomObjectSuperClass, sharedId},
    {"Fixture Helper", HelperSuperClass, Class_ID(0x5E7F1002, 0)},
};
constexpr int classCount = sizeof classes / sizeof classes[0];
}  // namespace

PLUGIN_EXPORT BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) {
    return TRUE;
}
PLUGIN_EXPORT const TCHAR* LibDescription() {
    return " Fixture Library ";
}
PLUGIN_EXPORT int LibNumberClasses() {
    return classCount;
}
PLUGIN_EXPORT PluginClassDescriptor* LibClassDesc(int i) {
    // An index outside 0 to 2 gives null.
    return i >= 0 && i < classCount ? &classes[i] : nullptr;
}
PLUGIN_EXPORT ULONG LibVersion() {
    return PluginApiVersion;
}
