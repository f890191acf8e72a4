// The platform's window table. Every field of a Window is read and written under tableMutex();
// window procedures are always called without it. A control's or dialog's own state hangs on its
// window as a ControlState that only the window's thread touches.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "windows.h"

namespace headless {

struct WindowClass {
    std::string name;
    ATOM atom = 0;
    UINT style = 0;
    WNDPROC procedure = nullptr;
    int classExtra = 0;
    int windowExtra = 0;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    std::string menuName;  // the class menu, by name or (menuName empty) by menuId
    WORD menuId = 0;
    bool system = false;
    int windows = 0;
};

struct ControlState {
    virtual ~ControlState() = default;
};

struct Window {
    HWND handle = nullptr;
    std::shared_ptr<WindowClass> windowClass;
    WNDPROC procedure = nullptr;
    std::string text;
    DWORD style = 0;
    DWORD exStyle = 0;
    LONG_PTR id = 0;
    HMENU menu = nullptr;
    HWND parent = nullptr;
    HWND owner = nullptr;
    std::vector<HWND> children;  // z-order, top first
    RECT rect{};                 // in the parent's client coordinates, or the screen's
    std::vector<unsigned char> extra;
    LONG_PTR userData = 0;
    HFONT font = nullptr;  // what WM_SETFONT gave; null means the system font
    HINSTANCE instance = nullptr;
    std::thread::id thread;
    bool destroying = false;
    std::shared_ptr<ControlState> state;
};

std::mutex& tableMutex();

// Under tableMutex():
Window* windowAt(HWND handle);
std::vector<HWND>& topLevelWindows();  // z-order, top first
void addWindow(std::shared_ptr<Window> window);
std::shared_ptr<Window> removeWindow(HWND handle);

// Without the lock held:
std::shared_ptr<Window> findWindowObject(HWND handle);
bool ownedByCallingThread(HWND handle);
// Forgets the windows of a thread that ended, without messages.
void forgetThreadWindows(std::thread::id thread);

// The state of the given kind on a window, made on first use.
template <class State>
std::shared_ptr<State> controlState(HWND handle)
{
    std::lock_guard<std::mutex> lock(tableMutex());
    Window* window = windowAt(handle);
    if (!window)
        return std::make_shared<State>();
    auto state = std::dynamic_pointer_cast<State>(window->state);
    if (!state) {
        state = std::make_shared<State>();
        window->state = state;
    }
    return state;
}

// The window's state of the given kind, or null when it has none.
template <class State>
std::shared_ptr<State> existingState(HWND handle)
{
    std::lock_guard<std::mutex> lock(tableMutex());
    Window* window = windowAt(handle);
    return window ? std::dynamic_pointer_cast<State>(window->state) : nullptr;
}

// Classes
std::shared_ptr<WindowClass> findClass(LPCSTR name, HINSTANCE instance);
void registerSystemClass(const char* name, WNDPROC procedure, int windowExtra, UINT style);

// Sends WM_COMMAND with a notification code to the control's parent.
void notifyParent(HWND control, WORD code);

}  // namespace headless
