// FindResource and friends over the registered bitmaps, icons and cursors. An HRSRC is the
// registry entry itself; the data stay in the module and need no freeing.
#include "resource_registry.h"

using namespace headless;

HRSRC FindResource(HMODULE module, LPCSTR name, LPCSTR type)
{
    if (!name || !type || !IS_INTRESOURCE(type)) {
        SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
        return nullptr;
    }
    const rc::Binary* binary = findBinary(module, name, LOWORD(type));
    if (!binary) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<HRSRC>(const_cast<rc::Binary*>(binary));
}

namespace {

// Whether a handle is an entry of the registry, so that a stale or made-up one fails cleanly.
const rc::Binary* known(HRSRC resource)
{
    auto* wanted = reinterpret_cast<const rc::Binary*>(resource);
    if (!wanted)
        return nullptr;
    for (const rc::Module* module : resourceTablesOfAnyModule())
        for (unsigned i = 0; i < module->binaryCount; ++i)
            if (&module->binaries[i] == wanted)
                return wanted;
    return nullptr;
}

}  // namespace

HGLOBAL LoadResource(HMODULE, HRSRC resource)
{
    if (!known(resource)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    auto* binary = reinterpret_cast<const rc::Binary*>(resource);
    return reinterpret_cast<HGLOBAL>(const_cast<unsigned char*>(binary->data));
}

LPVOID LockResource(HGLOBAL resourceData)
{
    return resourceData;
}

DWORD SizeofResource(HMODULE, HRSRC resource)
{
    if (!known(resource)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return static_cast<DWORD>(reinterpret_cast<const rc::Binary*>(resource)->size);
}

BOOL FreeResource(HGLOBAL)
{
    return FALSE;
}
