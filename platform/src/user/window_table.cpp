/*
 * Maps window handles to their objects and keeps the child lists, the top-level list and the
 * classes' window counts in step with that map. addWindow, removeWindow, windowAt and
 * topLevelWindows take no lock, so their callers hold tableMutex(), as forgetThreadWindows does.
 * The lookups that return a shared object or an ownership answer lock for themselves and must not
 * be called with that mutex held.
 */
#include <algorithm>
#include <unordered_map>

#include "window.h"

namespace headless {
namespace {

std::unordered_map<HWND, std::shared_ptr<Window>>& windows()
{
    static auto* table = new std::unordered_map<HWND, std::shared_ptr<Window>>;
    return *table;
}

void unlink(Window& window)
{
    if (window.parent) {
        // The parent may have left the table already; then there is no child list to mend.
        if (Window* parent = windowAt(window.parent)) {
            auto& siblings = parent->children;
            siblings.erase(std::remove(siblings.begin(), siblings.end(), window.handle),
                           siblings.end());
        }
    } else {
        auto& top = topLevelWindows();
        top.erase(std::remove(top.begin(), top.end(), window.handle), top.end());
    }
}

}  // namespace

std::mutex& tableMutex()
{
    static auto* mutex = new std::mutex;
    return *mutex;
}

// The bare pointer is good only under the lock. Use findWindowObject to keep a window beyond it.
Window* windowAt(HWND handle)
{
    auto found = windows().find(handle);
    return found == windows().end() ? nullptr : found->second.get();
}

std::vector<HWND>& topLevelWindows()
{
    static auto* list = new std::vector<HWND>;
    return *list;
}

void addWindow(std::shared_ptr<Window> window)
{
    if (window->parent) {
        if (Window* parent = windowAt(window->parent))
            parent->children.push_back(window->handle);
    } else {
        // Top-level windows go in front, children at the back: adding A then B gives B, A here but
        // A, B under a parent.
        topLevelWindows().insert(topLevelWindows().begin(), window->handle);
    }
    ++window->windowClass->windows;
    windows().emplace(window->handle, std::move(window));
}

std::shared_ptr<Window> removeWindow(HWND handle)
{
    auto found = windows().find(handle);
    if (found == windows().end())
        return nullptr;
    // This copy keeps the window alive past the erase.
    auto window = found->second;
    unlink(*window);
    --window->windowClass->windows;
    windows().erase(found);
    return window;
}

std::shared_ptr<Window> findWindowObject(HWND handle)
{
    std::lock_guard<std::mutex> lock(tableMutex());
    auto found = windows().find(handle);
    return found == windows().end() ? nullptr : found->second;
}

bool ownedByCallingThread(HWND handle)
{
    std::lock_guard<std::mutex> lock(tableMutex());
    Window* window = windowAt(handle);
    return window && window->thread == std::this_thread::get_id();
}

void forgetThreadWindows(std::thread::id thread)
{
    // Declared before the lock so it is destroyed after it: the last references drop with the
    // mutex free.
    std::vector<std::shared_ptr<Window>> forgotten;
    std::lock_guard<std::mutex> lock(tableMutex());
    // Handles are collected first because removeWindow erases from the map being walked.
    std::vector<HWND> handles;
    for (const auto& [handle, window] : windows())
        if (window->thread == thread)
            handles.push_back(handle);
    for (HWND handle : handles)
        if (auto window = removeWindow(handle))
            forgotten.push_back(window);
}

void notifyParent(HWND control, WORD code)
{
    HWND parent = nullptr;
    LONG_PTR id = 0;
    {
        std::lock_guard<std::mutex> lock(tableMutex());
        Window* window = windowAt(control);
        if (!window || !(window->style & WS_CHILD))
            return;
        parent = window->parent;
        id = window->id;
    }
    // Sent after the lock is released, since the parent's handler may need the table. Id 5 with
    // code 2 makes a wParam of 0x00020005.
    SendMessage(parent, WM_COMMAND, MAKEWPARAM(LOWORD(id), code),
                reinterpret_cast<LPARAM>(control));
}

}  // namespace headless
