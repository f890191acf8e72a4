// The forms of a module's entry function, so that its DllMain is one call. Both keep the
// module's handle in hInstance and initialise the named controls once per process.
#pragma once

#include "windows.h"

namespace kit {

enum class Controls {
    None,
    Custom,
    CustomAndCommon,
};

// The image modules' form: one attach per process. A second attach is refused; a detach forgets
// the handle, so the module can be attached again. The first accepted attach initialises the
// controls.
BOOL AttachOnce(HINSTANCE hinstDLL, DWORD reason, Controls controls);

// Every call, whatever its reason, keeps its handle and is accepted; the first initialises the
// controls.
BOOL KeepEveryHandle(HINSTANCE hinstDLL, Controls controls);

}  // namespace kit
