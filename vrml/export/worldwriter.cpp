// The worldwriter module as the host sees it: the entry function, the four exports and the rows
// of its classes in LibClassDesc order: the exporter and three helper classes.
#include "worldwriter.h"

#include "classids.h"
#include "duduexport.h"
#include "inlineobject.h"
#include "kit/classrow.h"
#include "kit/classtable.h"
#include "kit/entryforms.h"
#include "lodobject.h"
#include "pluginexports.h"
#include "resource.h"
#include "triggerobject.h"

namespace {
kit::RowDescriptor lodDesc({"LOD", HelperCategory, HelperSuperClass, LodClassID, 1, kit::Create<LODObject, Object>});
kit::RowDescriptor exportDesc({"DUDU Export", kit::TableText<IDS_SCENE_EXPORT>, SceneExportSuperClass,
                               DuduExportClassID, 1, kit::Create<DUDUExport, SceneExporterBase>});
kit::RowDescriptor inlineDesc({"Inline", HelperCategory, HelperSuperClass, InlineClassID, 1,
                               kit::Create<InlineObject, Object>});
TriggerClassDesc triggerDesc;

PluginClassDescriptor* const classTable[] = {&lodDesc, &exportDesc, &inlineDesc, &triggerDesc};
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
