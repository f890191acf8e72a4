// Keyboard state, cursor and capture. Keys are what the test scripted; the cursor position is
// the last one set, kept inside the clip rectangle; capture belongs to the calling thread, as on
// the real platform.
#include <algorithm>
#include <array>
#include <mutex>

#include "headless.h"
#include "window.h"

namespace headless {
namespace {

// Guards the key, cursor and clip state below. captureWindow needs no lock, as each thread has its
// own copy. The mutex isn't recursive, so no function may call another that locks it while holding
// it.
std::mutex inputMutex;
std::array<SHORT, 256> keyStates{};
HCURSOR currentCursor = nullptr;
POINT cursorPosition{0, 0};
bool cursorClipped = false;
RECT cursorClip{};
thread_local HWND captureWindow = nullptr;

SHORT keyState(int virtualKey)
{
    // Codes outside the table read as not pressed.
    if (virtualKey < 0 || virtualKey > 255)
        return 0;
    std::lock_guard<std::mutex> lock(inputMutex);
    return keyStates[virtualKey];
}

}  // namespace

void SetKeyState(int virtualKey, bool down, bool toggled)
{
    if (virtualKey < 0 || virtualKey > 255)
        return;
    std::lock_guard<std::mutex> lock(inputMutex);
    // The high bit means down and the low bit toggled, so a key that is both is stored as 0x8001.
    keyStates[virtualKey] = static_cast<SHORT>((down ? 0x8000 : 0) | (toggled ? 1 : 0));
}

void ResetKeyStates()
{
    std::lock_guard<std::mutex> lock(inputMutex);
    keyStates.fill(0);
}

}  // namespace headless

using namespace headless;

SHORT GetKeyState(int virtualKey)
{
    return keyState(virtualKey);
}

SHORT GetAsyncKeyState(int virtualKey)
{
    // The toggle bit is dropped, leaving only whether the key is down.
    return static_cast<SHORT>(keyState(virtualKey) & 0x8000);
}

BOOL GetKeyboardState(LPBYTE keys)
{
    if (!keys) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard<std::mutex> lock(inputMutex);
    for (size_t key = 0; key < keyStates.size(); ++key)
        keys[key] = static_cast<BYTE>(((keyStates[key] & 0x8000) ? 0x80 : 0) | (keyStates[key] & 1));
    return TRUE;
}

BOOL SetKeyboardState(LPBYTE keys)
{
    if (!keys) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard<std::mutex> lock(inputMutex);
    for (size_t key = 0; key < keyStates.size(); ++key)
        keyStates[key] = static_cast<SHORT>(((keys[key] & 0x80) ? 0x8000 : 0) | (keys[key] & 1));
    return TRUE;
}

HCURSOR SetCursor(HCURSOR cursor)
{
    std::lock_guard<std::mutex> lock(inputMutex);
    HCURSOR previous = currentCursor;
    currentCursor = cursor;
    return previous;
}

HCURSOR GetCursor()
{
    std::lock_guard<std::mutex> lock(inputMutex);
    return currentCursor;
}

BOOL GetCursorPos(LPPOINT point)
{
    if (!point) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard<std::mutex> lock(inputMutex);
    *point = cursorPosition;
    return TRUE;
}

BOOL SetCursorPos(int x, int y)
{
    std::lock_guard<std::mutex> lock(inputMutex);
    if (cursorClipped) {
        // The right and bottom edges are exclusive: with a clip from 10 to 20, an x of 25 becomes
        // 19. The max covers an empty rectangle, since std::clamp needs a lower bound no greater
        // than the upper.
        x = std::clamp(x, cursorClip.left, std::max(cursorClip.left, cursorClip.right - 1));
        y = std::clamp(y, cursorClip.top, std::max(cursorClip.top, cursorClip.bottom - 1));
    }
    cursorPosition = {x, y};
    return TRUE;
}

BOOL ClipCursor(const RECT* rect)
{
    POINT position{};
    {
        // The lock is confined to this block because SetCursorPos takes the same mutex.
        std::lock_guard<std::mutex> lock(inputMutex);
        cursorClipped = rect != nullptr;
        if (rect)
            cursorClip = *rect;
        position = cursorPosition;
    }
    // Setting the old position again pulls the cursor into a new clip rectangle. With a null rect,
    // clipping is off and the position stays unchanged.
    return SetCursorPos(position.x, position.y);
}

BOOL GetClipCursor(LPRECT rect)
{
    if (!rect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Fetched before locking, so no outside call runs while inputMutex is held.
    const ScreenFormat screen = GetScreenFormat();
    std::lock_guard<std::mutex> lock(inputMutex);
    *rect = cursorClipped ? cursorClip : RECT{0, 0, screen.width, screen.height};
    return TRUE;
}

HWND SetCapture(HWND window)
{
    HWND previous = GetCapture();
    // A window of another thread is refused and the present capture stays. A null window passes
    // and clears the capture.
    if (window && !ownedByCallingThread(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return previous;
    }
    // Changed before the message goes out, so a WM_CAPTURECHANGED handler that calls GetCapture
    // sees the new holder. Capturing the same window again sends nothing.
    captureWindow = window;
    if (previous && previous != window)
        SendMessage(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(window));
    return previous;
}

HWND GetCapture()
{
    // A window destroyed while holding the capture is forgotten here, so SetCapture and
    // ReleaseCapture, which ask through this function, don't send messages to it.
    if (captureWindow && !IsWindow(captureWindow))
        captureWindow = nullptr;
    return captureWindow;
}

BOOL ReleaseCapture()
{
    HWND previous = GetCapture();
    // Cleared before the old holder is told, so a handler that calls ReleaseCapture again finds no
    // capture and the calls don't recurse.
    captureWindow = nullptr;
    if (previous)
        SendMessage(previous, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}
