// The stretch module as the host sees it: the entry function, the four exports and the rows of
// its classes, the modifier first, then its space-warp form.
#include "stretch.h"

#include "kit/classtable.h"
#include "kit/entryforms.h"
#include "pluginexports.h"
#include "stretchmod.h"
#include "stretchwarp.h"

HINSTANCE hModule = nullptr;

namespace {
// The rows take functions and not strings, so a text is loaded when it is asked for and not during
// static initialisation, before DllMain has received the handle.
const TCHAR* ModClassName() {
    return LoadResTextOnce(modClassNameText);
}
const TCHAR* WarpClassName() {
    return LoadResTextOnce(warpClassNameText);
}
const TCHAR* ModCategory() {
    return LoadResTextOnce(categoryText);
}
const TCHAR* WarpCategory() {
    return GetSpaceWarpCatString(2);
}
}  // namespace

// Both descriptors stay outside the unnamed namespace because stretch.h declares them extern.
kit::RowDescriptor stretchModDesc({ModClassName, ModCategory, ObjectSpaceModifierSuperClass, StretchModClassID, 1,
                                   kit::Create<StretchMod, Animatable>});
kit::RowDescriptor stretchWarpDesc({WarpClassName, WarpCategory, SpaceWarpObjectSuperClass, StretchWarpClassID, 1,
                                    CreateStretchWarp});

namespace {
// The position here is the index the host passes to LibClassDesc: 0 is the modifier, 1 the space
// warp.
PluginClassDescriptor* const classTable[] = {&stretchModDesc, &stretchWarpDesc};
}  // namespace

PLUGIN_EXPORT BOOL WINAPI DllMain(HINSTANCE hinstDLL, DWORD, LPVOID) {
    // The edit page in stretchmod.cpp is created with this variable, so it must be set before a
    // page opens.
    hModule = hinstDLL;
    return kit::KeepEveryHandle(hinstDLL, kit::Controls::CustomAndCommon);
}

PLUGIN_EXPORT const TCHAR* LibDescription() {
    return LoadResTextOnce(descriptionText);
}

PLUGIN_EXPORT int LibNumberClasses() {
    // The count comes from the table, so a new row needs no change here.
    return kit::ClassCount(classTable);
}

PLUGIN_EXPORT PluginClassDescriptor* LibClassDesc(int i) {
    return kit::ClassAt(classTable, i);
}

PLUGIN_EXPORT ULONG LibVersion() {
    return PluginApiVersion;
}
