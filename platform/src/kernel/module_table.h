// What the platform knows of loaded modules, for the resource and version calls.
#pragma once

#include <string>

#include "windows.h"

namespace headless {

// The HINSTANCE of the loaded object that holds address (its load address), or null.
HINSTANCE instanceOf(const void* address);
HINSTANCE mainInstance();
// A null instance means the main program.
HINSTANCE effectiveInstance(HINSTANCE instance);
// The file of a loaded object, empty when no object is loaded there.
std::string loadedFileName(HINSTANCE instance);
// The loaded object whose file is path (compared as real paths), or null.
HINSTANCE findLoadedFile(const std::string& path);

}  // namespace headless
