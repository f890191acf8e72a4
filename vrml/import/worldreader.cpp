// The worldreader module as the host sees it: the entry function, the four exports and the row of
// its one class, the VRML scene importer.
#include "importer.h"
#include "kit/classtable.h"
#include "kit/entryforms.h"
#include "pluginexports.h"
#include "resload.h"

kit::RowDescriptor WorldReaderClassDesc({"WorldReader", "", SceneImportSuperClass, WorldReaderClassID, 1,
                                         kit::Create<WorldReaderImporter, SceneImporterBase>});

namespace {
PluginClassDescriptor* const classTable[] = {&WorldReaderClassDesc};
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
