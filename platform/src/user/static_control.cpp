// The "STATIC" class: text, and the icon or bitmap of SS_ICON and SS_BITMAP statics (named by the
// template's text as a resource of the creating module).
#include "controls.h"
#include "window.h"

namespace headless {
namespace {

struct StaticState : ControlState {
    HANDLE image = nullptr;
};

// Neither handle is destroyed here: the previous one goes back to the caller, who decides what
// becomes of it.
HANDLE swapImage(HWND control, HANDLE image)
{
    auto state = controlState<StaticState>(control);
    HANDLE previous = state->image;
    state->image = image;
    return previous;
}

LRESULT CALLBACK staticProcedure(HWND control, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCCREATE: {
        auto* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
        DWORD type = static_cast<DWORD>(create->style) & SS_TYPEMASK;
        // For these two types the window name is a resource name, not text, so the message ends
        // here and the name isn't passed to DefWindowProc. TRUE lets creation go on even when
        // loading gave null; the static then simply has no image.
        if (create->lpszName && (type == SS_ICON || type == SS_BITMAP)) {
            HANDLE image =
                type == SS_ICON
                    ? static_cast<HANDLE>(LoadIcon(create->hInstance, create->lpszName))
                    : static_cast<HANDLE>(LoadBitmap(create->hInstance, create->lpszName));
            swapImage(control, image);
            return TRUE;
        }
        return DefWindowProc(control, message, wParam, lParam);
    }
    // STM_SETICON carries the handle in wParam, STM_SETIMAGE in lParam. Both use the same slot,
    // and the image type that STM_SETIMAGE and STM_GETIMAGE pass in wParam isn't looked at.
    case STM_SETICON:
        return reinterpret_cast<LRESULT>(swapImage(control, reinterpret_cast<HANDLE>(wParam)));
    case STM_GETICON:
    case STM_GETIMAGE:
        return reinterpret_cast<LRESULT>(controlState<StaticState>(control)->image);
    case STM_SETIMAGE:
        return reinterpret_cast<LRESULT>(swapImage(control, reinterpret_cast<HANDLE>(lParam)));
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    default:
        return DefWindowProc(control, message, wParam, lParam);
    }
}

}  // namespace

void registerStaticClass()
{
    registerSystemClass("STATIC", staticProcedure, 0, CS_DBLCLKS | CS_PARENTDC);
}

}  // namespace headless
