// The stars module as the host sees it: the entry function, the four exports and its one
// class. The module can be attached once per process; a second attach is refused.
#include "stars.h"

#include "kit/classrow.h"
#include "kit/classtable.h"
#include "kit/entryforms.h"
#include "resource.h"
#include "starsfilter.h"

namespace {

kit::RowDescriptor starsFilterDesc({kit::TableText<IDS_CLASS_NAME>, kit::TableText<IDS_CATEGORY>,
                                    ImageFilterSuperClass, Class_ID(0x97621334, 0x652136F2), 1,
                                    kit::Create<StarsFilter, ImageFilter>});

PluginClassDescriptor* const classTable[] = {&starsFilterDesc};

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
