// Menu objects, shared with the window calls (GetMenu, SetMenu).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "handle_table.h"
#include "windows.h"

namespace headless {

struct MenuItem {
    UINT flags = 0;  // MF_ type and state bits, without MF_POPUP
    UINT id = 0;
    std::string text;
    HMENU popup = nullptr;
};

struct MenuObject {
    std::vector<MenuItem> items;
};

HandleTable<MenuObject, HMENU>& menuTable();

}  // namespace headless
