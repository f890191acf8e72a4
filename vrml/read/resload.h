// The module's string loaders. Each returns the string-table text with the given id in a static
// 256-byte buffer of its own (valid until that loader's next call), or null when the module
// handle is not stored or the table has no such entry. The texts are the module's string table
// (worldreader.rc), loaded through the platform's LoadString with the stored module handle, which
// is the kit's, and LoadResText is the kit's.
#pragma once

#include "resource.h"
#include "wintypes.h"

void SetModuleInstance(HINSTANCE instance);
HINSTANCE ModuleInstance();

const char* LoadResText(int id);
const char* LoadResTextAlt(int id);
