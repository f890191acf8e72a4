// The curvesnap module as the host sees it: the entry function, the four exports and the row of
// its one class.
#include "curvesnap.h"

#include "kit/classrow.h"
#include "kit/classtable.h"
#include "kit/entryforms.h"
#include "pluginexports.h"
#include "resource.h"
#include "shapesnap.h"

namespace {
kit::RowDescriptor shapeSnapDesc({"ShapeSnap", "", SnapSuperClass, ShapeSnapClassID, 0, kit::Create<ShapeSnap, Osnap>});

PluginClassDescriptor* const classTable[] = {&shapeSnapDesc};
}  // namespace

PLUGIN_EXPORT BOOL WINAPI DllMain(HINSTANCE hinstDLL, DWORD, LPVOID) {
    return kit::KeepEveryHandle(hinstDLL, kit::Controls::CustomAndCommon);
}

PLUGIN_EXPORT const TCHAR* LibDescription() {
    return LoadResText(IDS_LIB_DESCRIPTION);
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
