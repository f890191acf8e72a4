// A module built for an older plug-in interface, with one class the host must never register.
#include "pluginexports.h"
#include "superclass.h"
#include "windows.h"

namespace {
// A complete, public descriptor, so the class could be registered if the loader read it before the
// version.
class OldClassDesc : public PluginClassDescriptor {
public:
    int IsPublicClass() override { return 1; }
    void* CreateInstanceForHost(BOOL) override { return nullptr; }
    const TCHAR* GetClassNameText() override { return "Old"; }
    SClass_ID GetSuperClassCode() override { return GeomObjectSuperClass; }
    Class_ID GetClassIdentifier() override { return Class_ID(1, 2); }
    const TCHAR* GetCategoryText() override { return "Old"; }
};
OldClassDesc oldClassDesc;
}

// The attach is accepted, which leaves the version as the reason for the refusal.
PLUGIN_EXPORT BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
PLUGIN_EXPORT const TCHAR* LibDescription() { return "old"; }
PLUGIN_EXPORT int LibNumberClasses() { return 1; }
PLUGIN_EXPORT PluginClassDescriptor* LibClassDesc(int i) { return i == 0 ? &oldClassDesc : nullptr; }
// Written as a number, since PluginApiVersion would follow the host; the host needs 0x09C40500.
PLUGIN_EXPORT ULONG LibVersion() { return 0x09C40400; }
