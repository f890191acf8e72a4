// The pixstore module as the host sees it: the entry function, the four exports and the seven
// storage classes in LibClassDesc order. The entry function keeps the handle on every call and
// never refuses a load.
#include "pixstore.h"

#include <iterator>

#include "resource.h"
#include "storage16bit.h"
#include "storage1bit.h"
#include "storage8bit.h"
#include "storageclassdesc.h"
#include "storagewide.h"

HINSTANCE hInstance = nullptr;

namespace {

StorageClassDesc<Storage1Bit> Storage1BitClassDesc("Standard 1-bit", 1);
StorageClassDesc<Storage8BitPaletted> Storage8BitPalettedClassDesc("Standard 8-bit Paletted", 2);
StorageClassDesc<Storage8BitGray> Storage8BitGrayClassDesc("Standard 8-bit Grayscale", 3);
StorageClassDesc<Storage16BitGray> Storage16BitGrayClassDesc("Standard 16-bit Grayscale", 4);
StorageClassDesc<Storage16Bit> Storage16BitClassDesc("Standard 16-bit", 5);
StorageClassDesc<Storage32Bit> Storage32BitClassDesc("Standard 32-bit", 6);
StorageClassDesc<Storage64Bit> Storage64BitClassDesc("Standard 64-bit Storage", 7);

PluginClassDescriptor* const classTable[] = {
    &Storage1BitClassDesc,      &Storage8BitPalettedClassDesc, &Storage8BitGrayClassDesc,
    &Storage16BitGrayClassDesc, &Storage16BitClassDesc,        &Storage32BitClassDesc,
    &Storage64BitClassDesc,
};

}  // namespace

PLUGIN_EXPORT BOOL WINAPI DllMain(HINSTANCE hinstDLL, DWORD, LPVOID)
{
    hInstance = hinstDLL;
    return TRUE;
}

PLUGIN_EXPORT const TCHAR* LibDescription()
{
    return LoadResText(IDS_LIBDESCRIPTION);
}

PLUGIN_EXPORT int LibNumberClasses()
{
    return static_cast<int>(std::size(classTable));
}

PLUGIN_EXPORT PluginClassDescriptor* LibClassDesc(int i)
{
    return static_cast<unsigned>(i) < std::size(classTable) ? classTable[i] : nullptr;
}

PLUGIN_EXPORT ULONG LibVersion()
{
    return PluginApiVersion;
}
