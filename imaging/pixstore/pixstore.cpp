// The pixstore module as the host sees it: the entry function, the four exports and the seven
// storage classes in LibClassDesc order. The entry function keeps the handle on every call and
// never refuses a load.
#include "pixstore.h"

#include <cstdint>

#include "kit/classrow.h"
#include "kit/classtable.h"
#include "kit/entryforms.h"
#include "resource.h"
#include "storage16bit.h"
#include "storage1bit.h"
#include "storage8bit.h"
#include "storagewide.h"
#include "superclass.h"

namespace {

// The standard storages: a literal name, the storage super-class, class id (type code, 0).
template <class Storage>
constexpr kit::ClassRow StorageRow(const TCHAR* className, uint32_t typeCode)
{
    return {className,
            "Bitmap Storage",
            BitmapStorageSuperClass,
            Class_ID(typeCode, 0),
            1,
            kit::Create<Storage, BitmapStorage>};
}

kit::RowDescriptor storage1BitDesc(StorageRow<Storage1Bit>("Standard 1-bit", 1));
kit::RowDescriptor
    storage8BitPalettedDesc(StorageRow<Storage8BitPaletted>("Standard 8-bit Paletted", 2));
kit::RowDescriptor storage8BitGrayDesc(StorageRow<Storage8BitGray>("Standard 8-bit Grayscale", 3));
kit::RowDescriptor storage16BitGrayDesc(StorageRow<Storage16BitGray>("Standard 16-bit Grayscale",
                                                                     4));
kit::RowDescriptor storage16BitDesc(StorageRow<Storage16Bit>("Standard 16-bit", 5));
kit::RowDescriptor storage32BitDesc(StorageRow<Storage32Bit>("Standard 32-bit", 6));
kit::RowDescriptor storage64BitDesc(StorageRow<Storage64Bit>("Standard 64-bit Storage", 7));

PluginClassDescriptor* const classTable[] = {
    &storage1BitDesc,  &storage8BitPalettedDesc, &storage8BitGrayDesc, &storage16BitGrayDesc,
    &storage16BitDesc, &storage32BitDesc,        &storage64BitDesc,
};

}  // namespace

PLUGIN_EXPORT BOOL WINAPI DllMain(HINSTANCE hinstDLL, DWORD, LPVOID)
{
    return kit::KeepEveryHandle(hinstDLL, kit::Controls::None);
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
