/*
 * Keeps one handle table for the process, made on first use and never destroyed, and closes
 * handles by removing them.
 */
#include "kernelobjects.h"

namespace headless {

HandleTable<KernelObject, HANDLE>& kernelObjects()
{
    static auto* objects = new HandleTable<KernelObject, HANDLE>;
    return *objects;
}

}  // namespace headless

BOOL CloseHandle(HANDLE object)
{
    if (!headless::kernelObjects().remove(object)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}
