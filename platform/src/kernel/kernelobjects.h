// The kernel's objects behind HANDLEs (open files so far). CloseHandle removes the handle; the
// object goes when its last user lets it go.
#pragma once

#include "handle_table.h"
#include "windows.h"

namespace headless {

struct KernelObject {
    virtual ~KernelObject() = default;
};

HandleTable<KernelObject, HANDLE>& kernelObjects();

}  // namespace headless
