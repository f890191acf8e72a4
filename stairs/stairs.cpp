// The stairs module as the host sees it: the entry function, the four exports and the class
// table in LibClassDesc order.
#include "stairs.h"

#include "kit/classtable.h"
#include "kit/entryforms.h"
#include "ltypestair.h"
#include "spiralstair.h"
#include "stairpath.h"
#include "stairsexports.h"
#include "straightstair.h"
#include "utypestair.h"

namespace {
PluginClassDescriptor* const classTable[] = {
    &spiralStairDesc, &straightStairDesc, &lTypeStairDesc, &uTypeStairDesc, &stairPathDesc,
};
}

PLUGIN_EXPORT BOOL WINAPI DllMain(HINSTANCE hinstDLL, DWORD, LPVOID) {
    return kit::KeepEveryHandle(hinstDLL, kit::Controls::CustomAndCommon);
}

PLUGIN_EXPORT const TCHAR* LibDescription() {
    return " Stair Library ";
}

PLUGIN_EXPORT int LibNumberClasses() {
    return kit::ClassCount(classTable);
}

PLUGIN_EXPORT PluginClassDescriptor* LibClassDesc(int i) {
    return kit::ClassAt(classTable, i);
}

PLUGIN_EXPORT ULONG LibVersion() {
    return PluginApiVersion;
}
