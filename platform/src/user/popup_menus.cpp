// Popup menus: TrackPopupMenu asks the popup driver for the user's pick and records every call.
#include <mutex>

#include "headless.h"
#include "menus.h"

namespace headless {
namespace {

std::mutex popupMutex;
PopupMenuDriver popupDriver;
std::vector<PopupMenuRecord> popupRecords;

}  // namespace

void SetPopupMenuDriver(PopupMenuDriver driver)
{
    std::lock_guard<std::mutex> lock(popupMutex);
    popupDriver = std::move(driver);
}

std::vector<PopupMenuRecord> PopupMenus()
{
    std::lock_guard<std::mutex> lock(popupMutex);
    return popupRecords;
}

void ClearPopupMenus()
{
    std::lock_guard<std::mutex> lock(popupMutex);
    popupRecords.clear();
}

}  // namespace headless

using namespace headless;

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*)
{
    if (!menuTable().get(menu)) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    if (!IsWindow(owner)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    SendMessage(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
    PopupMenuRecord record{menu, owner, flags, x, y, 0};
    PopupMenuDriver driver;
    {
        std::lock_guard<std::mutex> lock(popupMutex);
        driver = popupDriver;
    }
    // The driver runs without the lock: it may send messages that open further popups.
    if (driver)
        record.pick = driver(record);
    {
        std::lock_guard<std::mutex> lock(popupMutex);
        popupRecords.push_back(record);
    }
    if (flags & TPM_RETURNCMD)
        return static_cast<BOOL>(record.pick);
    if (!record.pick)
        return FALSE;
    if (!(flags & TPM_NONOTIFY) && IsWindow(owner))
        SendMessage(owner, WM_COMMAND, MAKEWPARAM(record.pick, 0), 0);
    return TRUE;
}
