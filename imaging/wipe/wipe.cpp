// The wipe module as the host sees it: the entry function, the four exports and its one
// class. The module can be attached once per process; a second attach is refused.
#include "wipe.h"

#include "kit/classrow.h"
#include "kit/classtable.h"
#include "kit/entryforms.h"
#include "resource.h"
#include "wipefilter.h"

namespace {

kit::RowDescriptor wipeFilterDesc({kit::TableText<IDS_CLASS_NAME>, kit::TableText<IDS_CATEGORY>,
                                   ImageFilterSuperClass, Class_ID(0xA4655434, 0), 1,
                                   kit::Create<WipeFilter, ImageFilter>});

PluginClassDescriptor* const classTable[] = {&wipeFilterDesc};

}  // namespace

PLUGIN_EXPORT BOOL WINAPI DllMain(HINSTANCE hinstDLL, DWORD reason, LPVOID)
{
    return kit::AttachOnce(hinstDLL, reason, kit::Controls::None);
}

PLUGIN_EXPORT const TCHAR* LibDescription()
{
    return LoadResText(IDS_LIBDESCRIPTION);
}

PLUGIN_EXPORT int LibNumberClasses()
{
    return kit::ClassCount(classTable);
}

PLUGIN_EXPORT PluginClassDescriptor* LibClassDesc(int i)
{
    return kit::ClassAt(classTable, i);
}

PLUGIN_EXPORT ULONG LibVersion()
{
    return PluginApiVersion;
}
