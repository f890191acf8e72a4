// The spherify module as the host sees it: the entry function, the four exports and the row of
// its one class. Every index of LibClassDesc gives the one class.
#include "spherify.h"

#include "kit/classrow.h"
#include "kit/entryforms.h"
#include "pluginexports.h"
#include "resource.h"
#include "spherifymod.h"

namespace {
kit::RowDescriptor spherifyModDesc({kit::TableText<IDS_CLASS_NAME>, kit::TableText<IDS_CATEGORY>,
                                    ObjectSpaceModifierSuperClass, SpherifyModClassID, 1,
                                    kit::Create<SpherifyMod, Animatable>});
}  // namespace

PLUGIN_EXPORT BOOL WINAPI DllMain(HINSTANCE hinstDLL, DWORD, LPVOID) {
    return kit::KeepEveryHandle(hinstDLL, kit::Controls::CustomAndCommon);
}

PLUGIN_EXPORT const TCHAR* LibDescription() {
    return LoadResText(IDS_LIB_DESCRIPTION);
}

PLUGIN_EXPORT int LibNumberClasses() {
    return 1;
}

PLUGIN_EXPORT PluginClassDescriptor* LibClassDesc(int) {
    return &spherifyModDesc;
}

PLUGIN_EXPORT ULONG LibVersion() {
    return PluginApiVersion;
}
