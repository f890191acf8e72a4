// Each module's resource tables, by HINSTANCE.
#pragma once

#include <vector>

#include "headless_resources.h"
#include "windows.h"

namespace headless {

// The tables registered under instance (null: the main program).
std::vector<const rc::Module*> resourceTables(HINSTANCE instance);
std::vector<const rc::Module*> resourceTablesOfAnyModule();

// Whether a resource name matches a query: an id (MAKEINTRESOURCE), "#id", or a name without case.
bool nameMatches(const rc::Name& name, LPCSTR query);

const rc::String* findString(HINSTANCE instance, UINT id);
const rc::Dialog* findDialog(HINSTANCE instance, LPCSTR name);
const rc::Menu* findMenu(HINSTANCE instance, LPCSTR name);
const rc::Binary* findBinary(HINSTANCE instance, LPCSTR name, unsigned type);
const rc::Version* findVersion(HINSTANCE instance);

}  // namespace headless
