// The truetype module as the host sees it: the entry function (it keeps the handle and
// initialises no controls), the four exports and the row of its one class.
#include "truetype.h"

#include "kit/classrow.h"
#include "kit/classtable.h"
#include "kit/entryforms.h"
#include "pluginexports.h"
#include "resource.h"
#include "truetypebezfont.h"

namespace {
kit::RowDescriptor trueTypeBezFontDesc({kit::TableText<IDS_CLASS_NAME>, kit::TableText<IDS_CATEGORY>,
                                        FontLoaderSuperClass, TrueTypeBezFontClassID, 1,
                                        kit::Create<TrueTypeBezFont, BezFontLoader>});

PluginClassDescriptor* const classTable[] = {&trueTypeBezFontDesc};
}  // namespace

PLUGIN_EXPORT BOOL WINAPI DllMain(HINSTANCE hinstDLL, DWORD, LPVOID) {
    return kit::KeepEveryHandle(hinstDLL, kit::Controls::None);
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
