// Device contexts and the selection and deletion of drawing objects.
#include "gdiobjects.h"

using namespace headless;

// A null window stands for the screen. Each successful call adds a new context to the table, so
// each needs its own ReleaseDC.
HDC GetDC(HWND window)
{
    if (window && !IsWindow(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    auto target = window ? DeviceContext::Target::Window : DeviceContext::Target::Screen;
    return deviceContexts().add(std::make_shared<DeviceContext>(target, window));
}

int ReleaseDC(HWND window, HDC dc)
{
    auto context = findDeviceContext(dc);
    // Only the window the context was made for can release it. Memory contexts are refused here
    // and belong to DeleteDC, which in turn refuses the ones from GetDC.
    if (!context || context->target == DeviceContext::Target::Memory || context->window != window)
        return 0;
    deviceContexts().remove(dc);
    return 1;
}

HDC CreateCompatibleDC(HDC dc)
{
    // The given context is only checked to exist, and null is accepted; none of its settings are
    // carried over to the new one.
    if (dc && !findDeviceContext(dc)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return deviceContexts().add(
        std::make_shared<DeviceContext>(DeviceContext::Target::Memory, nullptr));
}

BOOL DeleteDC(HDC dc)
{
    auto context = findDeviceContext(dc);
    if (!context || context->target != DeviceContext::Target::Memory) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    deviceContexts().remove(dc);
    return TRUE;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object)
{
    auto context = findDeviceContext(dc);
    auto found = gdiObjects().find(object);
    if (!context || !found || found->kind == GdiKind::Palette)
        return nullptr;
    // Only memory contexts draw into a bitmap of their own, so a window or screen context cannot
    // take one.
    if (found->kind == GdiKind::Bitmap && context->target != DeviceContext::Target::Memory)
        return nullptr;
    return context->select(object, found->kind);
}

BOOL DeleteObject(HGDIOBJ object)
{
    auto found = gdiObjects().find(object);
    if (!found) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Success is reported although nothing is removed, so a caller may pass on whatever
    // SelectObject returned, even a stock object.
    if (isStockObject(object) || found->permanent)
        return TRUE;
    // An object still selected stays alive and its handle valid; the caller has to select another
    // in its place and then delete again.
    if (found->selections > 0)
        return FALSE;
    gdiObjects().remove(object);
    return TRUE;
}

int SetMapMode(HDC dc, int mode)
{
    auto context = findDeviceContext(dc);
    // Valid modes start at MM_TEXT, which is 1, so a result of 0 can only mean failure.
    if (!context || mode < MM_TEXT || mode > MM_ANISOTROPIC)
        return 0;
    // exchange stores the new mode and returns the old one in a single atomic step, so a change
    // from another thread cannot slip in between.
    return context->mapMode.exchange(mode);
}

int GetMapMode(HDC dc)
{
    auto context = findDeviceContext(dc);
    return context ? context->mapMode.load() : 0;
}
