// Menus: LoadMenu builds them from the module's resources; items are kept, nothing is shown.
#include "menus.h"

#include "resource_registry.h"
#include "text_copy.h"

using namespace headless;

namespace headless {

// The table is allocated once and never freed, so menu calls made while other statics are being
// destroyed still find it.
HandleTable<MenuObject, HMENU>& menuTable()
{
    static auto* table = new HandleTable<MenuObject, HMENU>;
    return *table;
}

}  // namespace headless

namespace {

HMENU newMenu()
{
    return menuTable().add(std::make_shared<MenuObject>());
}

// Builds the items of one level from position index on; returns the position after them.
unsigned buildLevel(const rc::Menu& menu, unsigned index, unsigned level, MenuObject& target)
{
    // The resource's items lie flat, each with its depth. For levels 0 (a popup), 1, 1, 0 the
    // outer call takes item 0, the inner call takes 1 and 2 and returns 3, and the outer call goes
    // on at 3.
    while (index < menu.itemCount && menu.items[index].level == level) {
        const rc::MenuItem& source = menu.items[index];
        MenuItem item;
        item.flags = source.type | source.state;
        item.id = source.id;
        item.text = source.text ? source.text : "";
        // Advanced before the recursion, which must start at the popup's first child.
        ++index;
        if (source.popup) {
            item.popup = newMenu();
            index = buildLevel(menu, index, level + 1, *menuTable().get(item.popup));
        }
        target.items.push_back(item);
    }
    return index;
}

// The item by command (searching popups too) or by position, and the menu that holds it.
MenuItem* findItem(HMENU menu, UINT item, UINT flags, std::shared_ptr<MenuObject>& holder)
{
    auto object = menuTable().get(menu);
    if (!object)
        return nullptr;
    if (flags & MF_BYPOSITION) {
        if (item >= object->items.size())
            return nullptr;
        // The holder keeps the menu object alive while the caller uses the pointer into its items.
        // Adding items to that menu may move them and leave the pointer dangling.
        holder = object;
        return &object->items[item];
    }
    for (auto& entry : object->items) {
        // An entry that opens a popup is not matched by its own id; its items are searched on the
        // spot, so the first match in depth-first order wins.
        if (!entry.popup && entry.id == item) {
            holder = object;
            return &entry;
        }
        if (entry.popup)
            if (MenuItem* found = findItem(entry.popup, item, flags, holder))
                return found;
    }
    return nullptr;
}

}  // namespace

HMENU LoadMenu(HINSTANCE instance, LPCSTR menuName)
{
    const rc::Menu* menu = findMenu(instance, menuName);
    if (!menu) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    HMENU handle = newMenu();
    buildLevel(*menu, 0, 0, *menuTable().get(handle));
    return handle;
}

HMENU CreateMenu()
{
    return newMenu();
}

HMENU CreatePopupMenu()
{
    return newMenu();
}

BOOL DestroyMenu(HMENU menu)
{
    // The menu leaves the table before its popups are destroyed, so a popup that leads back to it
    // finds it gone and the recursion ends.
    auto object = menuTable().remove(menu);
    if (!object) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    for (const auto& item : object->items)
        if (item.popup)
            DestroyMenu(item.popup);
    return TRUE;
}

BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCSTR text)
{
    auto object = menuTable().get(menu);
    if (!object) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    MenuItem item;
    // These two bits are not kept as item flags: a popup is told by item.popup instead. Once
    // appended, the popup belongs to this menu and goes with it in DestroyMenu.
    item.flags = flags & ~(MF_POPUP | MF_BYPOSITION);
    if (flags & MF_POPUP)
        item.popup = reinterpret_cast<HMENU>(idOrPopup);
    else
        item.id = static_cast<UINT>(idOrPopup);
    // For bitmap and owner-drawn items the argument need not point to a string, so it is not read.
    if (text && !(flags & (MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW)))
        item.text = text;
    object->items.push_back(item);
    return TRUE;
}

HMENU GetSubMenu(HMENU menu, int position)
{
    auto object = menuTable().get(menu);
    if (!object || position < 0 || position >= static_cast<int>(object->items.size()))
        return nullptr;
    return object->items[position].popup;
}

int GetMenuItemCount(HMENU menu)
{
    auto object = menuTable().get(menu);
    if (!object) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return -1;
    }
    return static_cast<int>(object->items.size());
}

UINT GetMenuItemID(HMENU menu, int position)
{
    auto object = menuTable().get(menu);
    // A popup entry has no command id and gets the same answer as a position out of range.
    if (!object || position < 0 || position >= static_cast<int>(object->items.size()) ||
        object->items[position].popup)
        return static_cast<UINT>(-1);
    return object->items[position].id;
}

int GetMenuString(HMENU menu, UINT item, LPSTR text, int size, UINT flags)
{
    std::shared_ptr<MenuObject> holder;
    MenuItem* found = findItem(menu, item, flags, holder);
    if (!found)
        return 0;
    // A null buffer asks for the length alone, without the closing null.
    if (!text)
        return static_cast<int>(found->text.size());
    return copyTruncated(found->text, text, size);
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags)
{
    std::shared_ptr<MenuObject> holder;
    MenuItem* found = findItem(menu, item, flags, holder);
    if (!found)
        return static_cast<UINT>(-1);
    if (found->popup) {
        int count = GetMenuItemCount(found->popup);
        // The popup's item count goes above the low byte: 3 items and no other flags give 0x300 |
        // MF_POPUP, which is 0x310.
        return (static_cast<UINT>(count) << 8) | MF_POPUP | (found->flags & 0xFF);
    }
    return found->flags;
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT check)
{
    std::shared_ptr<MenuObject> holder;
    // The check argument does two jobs: MF_BYPOSITION in it says how to read item, and MF_CHECKED
    // is the new state.
    MenuItem* found = findItem(menu, item, check, holder);
    if (!found)
        return static_cast<DWORD>(-1);
    DWORD previous = found->flags & MF_CHECKED;
    found->flags = (found->flags & ~MF_CHECKED) | (check & MF_CHECKED);
    return previous;
}

BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable)
{
    std::shared_ptr<MenuObject> holder;
    MenuItem* found = findItem(menu, item, enable, holder);
    if (!found)
        return -1;
    BOOL previous = static_cast<BOOL>(found->flags & (MF_GRAYED | MF_DISABLED));
    // MF_ENABLED is zero, so a call with neither bit set clears both and thereby enables the item.
    found->flags =
        (found->flags & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
    return previous;
}

BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags)
{
    if (check < first || check > last) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::shared_ptr<MenuObject> holder;
    // The item to check decides the menu: the loop below works on the one that holds it, which may
    // be a popup beneath the menu passed in.
    if (!findItem(menu, check, flags, holder)) {
        SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
        return FALSE;
    }
    const bool byPosition = flags & MF_BYPOSITION;
    for (size_t position = 0; position < holder->items.size(); ++position) {
        MenuItem& item = holder->items[position];
        const UINT key = byPosition ? static_cast<UINT>(position) : item.id;
        if (item.popup || key < first || key > last)
            continue;
        // With first 10, last 12 and check 11, item 11 gets the mark while 10 and 12 lose theirs;
        // ids outside the range are left alone.
        if (key == check)
            item.flags |= MF_CHECKED | MFT_RADIOCHECK;
        else
            item.flags &= ~MF_CHECKED;
    }
    return TRUE;
}
