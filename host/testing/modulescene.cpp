/*
 * Runs each test on a reset scene whose class lookup is a linear search of the module's
 * descriptors, in which the first match wins.
 */
#include "modulescene.h"

#include "interfacecontrols.h"
#include "pluginexports.h"
#include "windows.h"

void ModuleScene::SetUp() {
    // No detach follows in TearDown, so later tests find the handle set.
    if (!moduleInstance) DllMain(GetModuleHandle(nullptr), DLL_PROCESS_ATTACH, nullptr);
    ip = GetCOREInterface();
    standin::ResetScene(ip);
    standin::SetClassLookup(ip, FindModuleClass);
}

void ModuleScene::TearDown() {
    standin::ResetScene(ip);
}

PluginClassDescriptor* FindModuleClass(SClass_ID superClass, Class_ID classId) {
    for (int i = 0; i < LibNumberClasses(); ++i) {
        PluginClassDescriptor* d = LibClassDesc(i);
        if (d && d->GetSuperClassCode() == superClass && d->GetClassIdentifier() == classId) return d;
    }
    return nullptr;
}
