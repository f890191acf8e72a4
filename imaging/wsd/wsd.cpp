// The wsd module as the host sees it: the entry function, the four exports and its one
// class. The module can be attached once per process; a second attach is refused. The first
// accepted attach initialises the host's custom controls.
#include "wsd.h"

#include "kit/classrow.h"
#include "kit/classtable.h"
#include "kit/entryforms.h"
#include "resource.h"
#include "wsdio.h"

namespace {

kit::RowDescriptor wsdIODesc({kit::TableText<IDS_CLASS_NAME>, kit::TableText<IDS_CATEGORY>,
                              BitmapIOSuperClass, Class_ID(9, 0), 1, kit::Create<WsdIO, BitmapIO>});

PluginClassDescriptor* const classTable[] = {&wsdIODesc};

}  // namespace

PLUGIN_EXPORT BOOL WINAPI DllMain(HINSTANCE hinstDLL, DWORD reason, LPVOID)
{
    return kit::AttachOnce(hinstDLL, reason, kit::Controls::Custom);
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
