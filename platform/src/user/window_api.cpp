// Windows: creation and destruction with their messages, window words, text, state, the tree,
// rectangles, focus and activation.
#include <algorithm>
#include <cstring>

#include "menus.h"
#include "message_queue.h"
#include "kernel/module_table.h"
#include "text_copy.h"
#include "window.h"

using namespace headless;

namespace {

// Implements the window calls on top of the shared window table. A call typically looks up or
// changes a Window under tableMutex(), releases the lock, and then tells the window procedure what
// happened through callProcedure or SendMessage. That order matters because the mutex is not
// recursive and procedures call back into these functions. Since a procedure may also destroy
// windows or move the focus, code that goes on after a message often checks the handle or the
// focus again. Focus and activation are kept per thread, outside the table, and are cleared lazily
// when their window is gone.
thread_local HWND focusWindow = nullptr;
thread_local HWND activeWindow = nullptr;

// Returns false so that callers giving a BOOL or a count can return it directly as FALSE or 0.
// Those that return a handle call it for the error code and return nullptr themselves.
bool invalidWindow()
{
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
}

// Runs f on the window under the lock; gives fallback (and the error) for a bad handle.
template <class F, class R>
R withWindow(HWND handle, R fallback, F f)
{
    // The lock is held while f runs, so f must use windowAt and never IsWindow, GetParent or
    // another function that locks, which would deadlock. It must not send messages either. The
    // reference passed to f is good only until f returns.
    std::lock_guard<std::mutex> lock(tableMutex());
    Window* window = windowAt(handle);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return fallback;
    }
    return f(*window);
}

// The screen position of a window's client origin.
POINT clientOrigin(HWND handle)
{
    // Sums the corners up the parent chain. A child at (10, 20) in a top-level window at (100, 50)
    // gives (110, 70). A window's client area starts at its own corner, as no frame is added. An
    // unknown handle gives (0, 0).
    POINT origin{0, 0};
    std::lock_guard<std::mutex> lock(tableMutex());
    for (Window* window = windowAt(handle); window; window = windowAt(window->parent)) {
        origin.x += window->rect.left;
        origin.y += window->rect.top;
        // A window without WS_CHILD is already placed in screen coordinates, so the sum ends with
        // it.
        if (!(window->style & WS_CHILD))
            break;
    }
    return origin;
}

// Destroys a window in a fixed order: owned windows, then WM_DESTROY to the window, then its
// children, then WM_NCDESTROY, then removal from the table. The window can therefore still reach
// its children in WM_DESTROY, and has none of those left by WM_NCDESTROY. Call it without the
// lock, on the thread that owns the window.
void destroyTree(HWND handle)
{
    std::vector<HWND> owned;
    std::vector<HWND> children;
    {
        std::lock_guard<std::mutex> lock(tableMutex());
        Window* window = windowAt(handle);
        // The flag makes re-entry harmless: a procedure that calls DestroyWindow on the same
        // window from WM_DESTROY comes back here and returns at once, so the messages are not sent
        // twice.
        if (!window || window->destroying)
            return;
        window->destroying = true;
        window->style &= ~WS_VISIBLE;
        // Owned windows are gathered into a list first, because destroying them changes the
        // top-level list and needs the lock to be free.
        for (HWND top : topLevelWindows())
            if (Window* other = windowAt(top); other && other->owner == handle)
                owned.push_back(top);
    }
    for (HWND other : owned)
        destroyTree(other);
    // IsChild takes the lock, so this stands outside the locked blocks. The focus is dropped
    // without a WM_KILLFOCUS.
    if (focusWindow == handle || IsChild(handle, focusWindow))
        focusWindow = nullptr;
    if (activeWindow == handle) {
        // Cleared before the message, so a procedure that asks for the active window while
        // handling it no longer gets this one.
        activeWindow = nullptr;
        callProcedure(handle, WM_ACTIVATE, WA_INACTIVE, 0);
    }
    callProcedure(handle, WM_DESTROY, 0, 0);
    {
        std::lock_guard<std::mutex> lock(tableMutex());
        // Read only after WM_DESTROY, since its handler may have created or destroyed children.
        // The copy keeps the loop below valid while the real list shrinks.
        if (Window* window = windowAt(handle))
            children = window->children;
    }
    for (HWND child : children)
        destroyTree(child);
    callProcedure(handle, WM_NCDESTROY, 0, 0);
    // Keeps the Window alive after it leaves the table, so its menu can be read and destroyed once
    // the lock is released.
    std::shared_ptr<Window> removed;
    {
        std::lock_guard<std::mutex> lock(tableMutex());
        removed = removeWindow(handle);
    }
    // The menu of a top-level window goes with it.
    if (removed && removed->menu && !(removed->style & WS_CHILD))
        DestroyMenu(removed->menu);
}

// A null name matches any text; otherwise the whole text must match, ignoring case.
bool nameMatches(const std::string& actual, LPCSTR wanted)
{
    return !wanted || equalsNoCase(actual, wanted);
}

// Gives the first match in z-order, starting just past after when that is given. An after that is
// not among the candidates finds nothing. The caller must hold the table lock, as windowAt and the
// candidate list both depend on it.
HWND findAmong(const std::vector<HWND>& candidates, HWND after, LPCSTR className, LPCSTR name)
{
    auto start = candidates.begin();
    if (after) {
        start = std::find(candidates.begin(), candidates.end(), after);
        if (start == candidates.end())
            return nullptr;
        ++start;
    }
    for (auto it = start; it != candidates.end(); ++it) {
        Window* window = windowAt(*it);
        if (!window)
            continue;
        // A class may be given as a name or as an atom packed into the pointer. The atom form must
        // be told apart first, because such a pointer cannot be read as a string.
        bool classMatches =
            !className ||
            (IS_INTRESOURCE(className) ? window->windowClass->atom == LOWORD(className)
                                       : equalsNoCase(window->windowClass->name, className));
        if (classMatches && nameMatches(window->text, name))
            return *it;
    }
    return nullptr;
}

// Lists a window's descendants depth first, each child directly before its own children: with
// children A and B, and A1 inside A, the order is A, A1, B. The caller holds the lock throughout
// the recursion.
void collectDescendants(HWND handle, std::vector<HWND>& out)
{
    Window* window = windowAt(handle);
    if (!window)
        return;
    for (HWND child : window->children) {
        out.push_back(child);
        collectDescendants(child, out);
    }
}

// Stores the new rectangle, then reports only real changes. Going from {10, 20, 110, 70} to {30,
// 20, 130, 70} sends WM_MOVE, as left changed, but no WM_SIZE, as the width is still 100. The
// flags can suppress either message but do not affect what is stored.
void changeRect(HWND handle, const RECT& rect, bool move, bool size)
{
    RECT previous{};
    if (!withWindow(handle, false, [&](Window& window) {
            previous = window.rect;
            window.rect = rect;
            return true;
        }))
        return;
    if (move && (previous.left != rect.left || previous.top != rect.top))
        callProcedure(handle, WM_MOVE, 0, MAKELPARAM(rect.left, rect.top));
    if (size && (previous.right - previous.left != rect.right - rect.left ||
                 previous.bottom - previous.top != rect.bottom - rect.top))
        callProcedure(handle, WM_SIZE, 0,
                      MAKELPARAM(rect.right - rect.left, rect.bottom - rect.top));
}

}  // namespace

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                    LPVOID param)
{
    // The checks run before anything is created, so these failures leave no window behind and no
    // message is sent.
    auto windowClass = findClass(className, instance);
    if (!windowClass) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    if (parent && !IsWindow(parent)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    if ((style & WS_CHILD) && !parent) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    bool child = style & WS_CHILD;
    // A top-level window without a menu of its own gets its class menu.
    if (!child && !menu && (!windowClass->menuName.empty() || windowClass->menuId))
        menu = LoadMenu(windowClass->instance, windowClass->menuName.empty()
                                                   ? MAKEINTRESOURCE(windowClass->menuId)
                                                   : windowClass->menuName.c_str());
    // The default in x decides for both coordinates, and y is then ignored. The same holds for
    // width and height below.
    if (x == CW_USEDEFAULT) {
        x = 0;
        y = 0;
    }
    if (width == CW_USEDEFAULT) {
        width = child ? 0 : 640;
        height = child ? 0 : 480;
    }

    // The creating thread owns the window: it needs its queue before anyone sends to it.
    currentQueue();
    // The window is filled in completely before addWindow publishes it, so no other thread can
    // find it half built.
    auto window = std::make_shared<Window>();
    window->handle = reinterpret_cast<HWND>(nextHandleValue());
    window->windowClass = windowClass;
    window->procedure = windowClass->procedure;
    window->style = style;
    window->exStyle = exStyle;
    window->instance = effectiveInstance(instance);
    window->thread = std::this_thread::get_id();
    // Zero-filled and never resized here; the window word functions check their indexes against
    // this size.
    window->extra.assign(windowClass->windowExtra, 0);
    // Edges are stored, not extents: x 10, y 20, width 100 and height 50 give {10, 20, 110, 70}.
    window->rect = {x, y, x + width, y + height};
    if (child) {
        window->parent = parent;
        // For a child the menu argument carries the control id, which GetDlgItem later looks for.
        // It is not treated as a menu.
        window->id = reinterpret_cast<LONG_PTR>(menu);
    } else {
        window->menu = menu;
        // An owner has to be a top-level window, so a child passed as parent is replaced by the
        // window at the top of its chain. This runs before the lock is taken because both calls
        // lock.
        HWND owner = parent;
        while (owner && (GetWindowLongPtr(owner, GWL_STYLE) & WS_CHILD))
            owner = GetParent(owner);
        window->owner = owner;
    }
    HWND handle = window->handle;
    {
        std::lock_guard<std::mutex> lock(tableMutex());
        addWindow(window);
    }

    // Lives on this stack frame, so a procedure must copy what it wants to keep. The
    // lpCreateParams pointer is passed through untouched.
    CREATESTRUCT create{};
    create.lpCreateParams = param;
    create.hInstance = window->instance;
    create.hMenu = menu;
    create.hwndParent = parent;
    create.cx = width;
    create.cy = height;
    create.x = x;
    create.y = y;
    create.style = static_cast<LONG>(style);
    create.lpszName = windowName;
    create.lpszClass = className;
    create.dwExStyle = exStyle;
    // Zero refuses the window. It then gets WM_NCDESTROY but no WM_DESTROY, since it never reached
    // WM_CREATE. The window text is set while DefWindowProc handles this message, so a procedure
    // that does not pass it on starts with empty text.
    if (!callProcedure(handle, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create))) {
        callProcedure(handle, WM_NCDESTROY, 0, 0);
        std::lock_guard<std::mutex> lock(tableMutex());
        removeWindow(handle);
        return nullptr;
    }
    // By now the window may have children and state, so a refusal goes through the full
    // destruction sequence.
    if (callProcedure(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        DestroyWindow(handle);
        return nullptr;
    }
    // The WM_CREATE handler may have destroyed the window itself and still returned success.
    if (!IsWindow(handle))
        return nullptr;
    // Sent even when the values are zero, so a procedure can lay itself out from its first
    // WM_SIZE.
    callProcedure(handle, WM_SIZE, 0, MAKELPARAM(width, height));
    callProcedure(handle, WM_MOVE, 0, MAKELPARAM(x, y));
    if (style & WS_VISIBLE)
        callProcedure(handle, WM_SHOWWINDOW, TRUE, 0);
    return handle;
}

BOOL DestroyWindow(HWND window)
{
    auto object = findWindowObject(window);
    if (!object)
        return invalidWindow();
    // Only the creating thread may destroy a window. Its procedure is called directly, and the
    // focus and active window cleared on the way are those of the calling thread.
    if (object->thread != std::this_thread::get_id()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    destroyTree(window);
    return TRUE;
}

BOOL IsWindow(HWND window)
{
    std::lock_guard<std::mutex> lock(tableMutex());
    return window && windowAt(window) != nullptr;
}

// Supplies the text, font and closing behaviour for messages a window procedure passes on. Other
// messages get 0, which for WM_CREATE means that creation goes on.
LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCCREATE: {
        auto* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
        // The name may be a packed integer instead of a string, and that must not be read as text.
        if (create && create->lpszName && !IS_INTRESOURCE(create->lpszName))
            withWindow(window, false, [create](Window& w) {
                w.text = create->lpszName;
                return true;
            });
        // Must be nonzero even when no text was given, or CreateWindowEx would give up the window.
        return TRUE;
    }
    case WM_SETTEXT:
        return withWindow(window, FALSE, [lParam](Window& w) {
            auto* text = reinterpret_cast<const char*>(lParam);
            w.text = text ? text : "";
            return TRUE;
        });
    case WM_GETTEXT:
        return withWindow(window, 0, [wParam, lParam](Window& w) {
            // wParam is the size of the caller's buffer, which bounds the copy.
            return copyTruncated(w.text, reinterpret_cast<char*>(lParam), static_cast<int>(wParam));
        });
    case WM_GETTEXTLENGTH:
        return withWindow(window, 0, [](Window& w) { return static_cast<int>(w.text.size()); });
    case WM_SETFONT:
        withWindow(window, false, [wParam](Window& w) {
            w.font = reinterpret_cast<HFONT>(wParam);
            return true;
        });
        return 0;
    case WM_GETFONT:
        return withWindow(window, LRESULT{0},
                          [](Window& w) { return reinterpret_cast<LRESULT>(w.font); });
    case WM_CLOSE:
        // Reached only when the procedure lets WM_CLOSE through; one that handles it itself can
        // keep the window open.
        DestroyWindow(window);
        return 0;
    default:
        return 0;
    }
}

LRESULT CallWindowProc(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return procedure ? procedure(window, message, wParam, lParam) : 0;
}

// Negative indexes name fields of the Window, and the rest are byte offsets into its extra bytes.
// A result of 0 may be a stored value or a failure, so the last error is needed to tell them
// apart.
LONG_PTR GetWindowLongPtr(HWND window, int index)
{
    return withWindow(window, LONG_PTR{0}, [index](Window& w) -> LONG_PTR {
        switch (index) {
        case GWLP_WNDPROC:
            return reinterpret_cast<LONG_PTR>(w.procedure);
        case GWLP_HINSTANCE:
            return reinterpret_cast<LONG_PTR>(w.instance);
        case GWLP_HWNDPARENT:
            return reinterpret_cast<LONG_PTR>(w.parent ? w.parent : w.owner);
        case GWLP_ID:
            return w.id;
        case GWL_STYLE:
            // Goes through the signed LONG, so a style with its top bit set comes back negative
            // where LONG_PTR is wider.
            return static_cast<LONG>(w.style);
        case GWL_EXSTYLE:
            return static_cast<LONG>(w.exStyle);
        case GWLP_USERDATA:
            return w.userData;
        default:
            // The whole value has to fit. With 8 extra bytes and an 8-byte LONG_PTR, index 0
            // passes, but index 4 fails because 12 > 8. The sign is tested first, as the cast
            // would turn a negative index into a huge one.
            if (index < 0 || static_cast<size_t>(index) + sizeof(LONG_PTR) > w.extra.size()) {
                SetLastError(ERROR_INVALID_INDEX);
                return 0;
            }
            LONG_PTR value;
            // Copied bytewise because an offset need not be aligned for a LONG_PTR.
            std::memcpy(&value, w.extra.data() + index, sizeof(value));
            return value;
        }
    });
}

// Swaps in the new value and returns the old one under a single lock, so no other thread can
// change it in between. No message is sent, even when a style bit such as WS_VISIBLE changes.
LONG_PTR SetWindowLongPtr(HWND window, int index, LONG_PTR value)
{
    return withWindow(window, LONG_PTR{0}, [index, value](Window& w) -> LONG_PTR {
        LONG_PTR previous = 0;
        switch (index) {
        case GWLP_WNDPROC:
            previous = reinterpret_cast<LONG_PTR>(w.procedure);
            // Returning the old procedure lets the caller subclass the window and forward to it
            // with CallWindowProc.
            w.procedure = reinterpret_cast<WNDPROC>(value);
            return previous;
        case GWLP_HINSTANCE:
            previous = reinterpret_cast<LONG_PTR>(w.instance);
            w.instance = reinterpret_cast<HINSTANCE>(value);
            return previous;
        case GWLP_HWNDPARENT:
            previous = reinterpret_cast<LONG_PTR>(w.owner);
            if (!(w.style & WS_CHILD))
                w.owner = reinterpret_cast<HWND>(value);
            return previous;
        case GWLP_ID:
            previous = w.id;
            w.id = value;
            return previous;
        case GWL_STYLE:
            previous = static_cast<LONG>(w.style);
            w.style = static_cast<DWORD>(value);
            return previous;
        case GWL_EXSTYLE:
            previous = static_cast<LONG>(w.exStyle);
            w.exStyle = static_cast<DWORD>(value);
            return previous;
        case GWLP_USERDATA:
            previous = w.userData;
            w.userData = value;
            return previous;
        default:
            if (index < 0 || static_cast<size_t>(index) + sizeof(LONG_PTR) > w.extra.size()) {
                SetLastError(ERROR_INVALID_INDEX);
                return 0;
            }
            std::memcpy(&previous, w.extra.data() + index, sizeof(previous));
            std::memcpy(w.extra.data() + index, &value, sizeof(value));
            return previous;
        }
    });
}

LONG GetWindowLong(HWND window, int index)
{
    // Extra bytes are handled here because the check needs the smaller size. With 8 extra bytes
    // and a 4-byte LONG, index 4 is valid, while GetWindowLongPtr would refuse it. Negative
    // indexes go to that function and are cut to a LONG.
    if (index >= 0) {
        return withWindow(window, LONG{0}, [index](Window& w) -> LONG {
            if (static_cast<size_t>(index) + sizeof(LONG) > w.extra.size()) {
                SetLastError(ERROR_INVALID_INDEX);
                return 0;
            }
            LONG value;
            std::memcpy(&value, w.extra.data() + index, sizeof(value));
            return value;
        });
    }
    return static_cast<LONG>(GetWindowLongPtr(window, index));
}

LONG SetWindowLong(HWND window, int index, LONG value)
{
    // Writes just sizeof(LONG) bytes, so a neighbouring value in the extra bytes is left alone.
    if (index >= 0) {
        return withWindow(window, LONG{0}, [index, value](Window& w) -> LONG {
            if (static_cast<size_t>(index) + sizeof(LONG) > w.extra.size()) {
                SetLastError(ERROR_INVALID_INDEX);
                return 0;
            }
            LONG previous;
            std::memcpy(&previous, w.extra.data() + index, sizeof(previous));
            std::memcpy(w.extra.data() + index, &value, sizeof(value));
            return previous;
        });
    }
    return static_cast<LONG>(SetWindowLongPtr(window, index, value));
}

BOOL SetWindowText(HWND window, LPCSTR text)
{
    if (!IsWindow(window))
        return invalidWindow();
    // Goes through the window procedure, so a control can react to its text changing or keep the
    // text elsewhere.
    return static_cast<BOOL>(SendMessage(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)));
}

int GetWindowText(HWND window, LPSTR text, int size)
{
    if (!IsWindow(window)) {
        // Leaves the caller with an empty string instead of old buffer contents when the handle is
        // bad.
        if (text && size > 0)
            text[0] = 0;
        return invalidWindow();
    }
    if (!text || size <= 0)
        return 0;
    return static_cast<int>(SendMessage(window, WM_GETTEXT, size, reinterpret_cast<LPARAM>(text)));
}

int GetWindowTextLength(HWND window)
{
    if (!IsWindow(window))
        return invalidWindow();
    return static_cast<int>(SendMessage(window, WM_GETTEXTLENGTH, 0, 0));
}

// Returns whether the window was disabled before, not whether the call succeeded.
BOOL EnableWindow(HWND window, BOOL enable)
{
    bool wasDisabled = false;
    if (!withWindow(window, false, [&](Window& w) {
            wasDisabled = w.style & WS_DISABLED;
            if (enable)
                w.style &= ~WS_DISABLED;
            else
                w.style |= WS_DISABLED;
            return true;
        }))
        return FALSE;
    // No change, no message: a disabled window that is disabled again has true on both sides and
    // returns here.
    if (wasDisabled == !enable)
        return wasDisabled;
    // A disabled window cannot keep the focus, nor can one inside it. This clears only the calling
    // thread's focus.
    if (!enable && (focusWindow == window || IsChild(window, focusWindow)))
        focusWindow = nullptr;
    SendMessage(window, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND window)
{
    return withWindow(window, FALSE,
                      [](Window& w) { return (w.style & WS_DISABLED) ? FALSE : TRUE; });
}

BOOL ShowWindow(HWND window, int command)
{
    bool wasVisible = false;
    // Any command other than SW_HIDE just shows the window. The result is the earlier visibility,
    // and WM_SHOWWINDOW is sent only when that changes.
    bool show = command != SW_HIDE;
    if (!withWindow(window, false, [&](Window& w) {
            wasVisible = w.style & WS_VISIBLE;
            if (show)
                w.style |= WS_VISIBLE;
            else
                w.style &= ~WS_VISIBLE;
            return true;
        }))
        return FALSE;
    if (wasVisible != show)
        SendMessage(window, WM_SHOWWINDOW, show, 0);
    return wasVisible;
}

// A window counts as visible only if it and each ancestor have WS_VISIBLE, so a shown child of a
// hidden parent gives FALSE. A bad handle gives FALSE without setting an error.
BOOL IsWindowVisible(HWND window)
{
    std::lock_guard<std::mutex> lock(tableMutex());
    for (Window* w = windowAt(window); w; w = windowAt(w->parent)) {
        if (!(w->style & WS_VISIBLE))
            return FALSE;
        if (!w->parent)
            return TRUE;
    }
    return FALSE;
}

BOOL UpdateWindow(HWND window)
{
    return IsWindow(window) ? TRUE : invalidWindow();
}

BOOL InvalidateRect(HWND window, const RECT*, BOOL)
{
    // A null window is accepted as valid.
    return !window || IsWindow(window) ? TRUE : invalidWindow();
}

HWND GetParent(HWND window)
{
    return withWindow(window, HWND{nullptr}, [](Window& w) -> HWND {
        if (w.style & WS_CHILD)
            return w.parent;
        // An owner is reported only for popups; another top-level window gives null even when it
        // has one.
        return (w.style & WS_POPUP) ? w.owner : nullptr;
    });
}

HWND SetParent(HWND child, HWND newParent)
{
    if (!IsWindow(child) || (newParent && !IsWindow(newParent))) {
        invalidWindow();
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(tableMutex());
    // The window leaves the table and returns under one lock, so no thread sees it missing. It is
    // taken out before parent changes, while that field still tells which list holds it. The
    // rectangle is kept as it is and from then on counts from the new parent.
    auto window = removeWindow(child);
    HWND previous = window->parent;
    window->parent = newParent;
    // The walks in IsChild and clientOrigin go on only through WS_CHILD windows, so the style has
    // to follow the new parent.
    if (newParent)
        window->style = (window->style & ~WS_POPUP) | WS_CHILD;
    addWindow(window);
    return previous;
}

HWND GetWindow(HWND window, UINT relation)
{
    return withWindow(window, HWND{nullptr}, [window, relation](Window& w) -> HWND {
        if (relation == GW_CHILD)
            return w.children.empty() ? nullptr : w.children.front();
        if (relation == GW_OWNER)
            return w.owner;
        Window* parent = windowAt(w.parent);
        // Without a parent the siblings are the top-level windows. Both lists are in z-order, so
        // GW_HWNDNEXT means the window just below.
        const std::vector<HWND>& siblings = parent ? parent->children : topLevelWindows();
        auto at = std::find(siblings.begin(), siblings.end(), window);
        switch (relation) {
        case GW_HWNDFIRST:
            return siblings.front();
        case GW_HWNDLAST:
            return siblings.back();
        case GW_HWNDNEXT:
            return at + 1 < siblings.end() ? *(at + 1) : nullptr;
        case GW_HWNDPREV:
            return at > siblings.begin() ? *(at - 1) : nullptr;
        default:
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
    });
}

BOOL IsChild(HWND parent, HWND window)
{
    std::lock_guard<std::mutex> lock(tableMutex());
    Window* w = windowAt(window);
    // Looks for parent strictly above the window, so a window is not its own child. The walk ends
    // at the first window without WS_CHILD, and owners are not followed.
    while (w && (w->style & WS_CHILD)) {
        if (w->parent == parent)
            return TRUE;
        w = windowAt(w->parent);
    }
    return FALSE;
}

HWND GetDlgItem(HWND dialog, int id)
{
    HWND found = withWindow(dialog, HWND{nullptr}, [id](Window& w) -> HWND {
        // Searches direct children only and gives the topmost one when several share an id.
        for (HWND child : w.children)
            if (Window* c = windowAt(child); c && static_cast<int>(c->id) == id)
                return child;
        return nullptr;
    });
    // A bad dialog handle has already set its own error, which must not be overwritten here.
    if (!found && IsWindow(dialog))
        SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
    return found;
}

int GetDlgCtrlID(HWND window)
{
    return withWindow(window, 0, [](Window& w) {
        if (!(w.style & WS_CHILD)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        return static_cast<int>(w.id);
    });
}

BOOL GetWindowRect(HWND window, LPRECT rect)
{
    if (!rect || !IsWindow(window))
        return invalidWindow();
    HWND parent = nullptr;
    RECT local = withWindow(window, RECT{}, [&parent](Window& w) {
        if (w.style & WS_CHILD)
            parent = w.parent;
        return w.rect;
    });
    // Computed after withWindow has released the lock, because clientOrigin takes it again. A
    // child at {10, 20, 60, 40} in a top-level window at (100, 50) gives {110, 70, 160, 90}.
    POINT origin = parent ? clientOrigin(parent) : POINT{0, 0};
    *rect = {local.left + origin.x, local.top + origin.y, local.right + origin.x,
             local.bottom + origin.y};
    return TRUE;
}

// The client area is the full window size moved to (0, 0), so {10, 20, 110, 70} gives {0, 0, 100,
// 50}.
BOOL GetClientRect(HWND window, LPRECT rect)
{
    if (!rect)
        return invalidWindow();
    return withWindow(window, FALSE, [rect](Window& w) {
        *rect = {0, 0, w.rect.right - w.rect.left, w.rect.bottom - w.rect.top};
        return TRUE;
    });
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL)
{
    if (!IsWindow(window))
        return invalidWindow();
    changeRect(window, {x, y, x + width, y + height}, true, true);
    return TRUE;
}

BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags)
{
    if (!IsWindow(window))
        return invalidWindow();
    RECT rect = withWindow(window, RECT{}, [](Window& w) { return w.rect; });
    if (!(flags & SWP_NOMOVE)) {
        // The far edges are shifted while left and top still hold the old values. Moving {10, 20,
        // 110, 70} to (30, 40) makes right 110 + 20 = 130 and bottom 70 + 20 = 90, which keeps the
        // size.
        rect.right += x - rect.left;
        rect.bottom += y - rect.top;
        rect.left = x;
        rect.top = y;
    }
    if (!(flags & SWP_NOSIZE)) {
        // Measured from left and top after any move, so this step has to come second.
        rect.right = rect.left + width;
        rect.bottom = rect.top + height;
    }
    changeRect(window, rect, !(flags & SWP_NOMOVE), !(flags & SWP_NOSIZE));
    if (!(flags & SWP_NOZORDER)) {
        std::lock_guard<std::mutex> lock(tableMutex());
        Window* w = windowAt(window);
        Window* parent = w ? windowAt(w->parent) : nullptr;
        std::vector<HWND>& siblings = parent ? parent->children : topLevelWindows();
        // Taken out before the insertion point is sought, since erasing would invalidate it. With
        // A, B, C, placing A after B leaves B, C and then gives B, A, C.
        siblings.erase(std::remove(siblings.begin(), siblings.end(), window), siblings.end());
        auto at = siblings.begin();
        if (insertAfter == HWND_BOTTOM)
            at = siblings.end();
        else if (insertAfter != HWND_TOP && insertAfter != HWND_TOPMOST &&
                 insertAfter != HWND_NOTOPMOST) {
            at = std::find(siblings.begin(), siblings.end(), insertAfter);
            // An insertAfter that is not a sibling puts the window on top.
            at = at == siblings.end() ? siblings.begin() : at + 1;
        }
        siblings.insert(at, window);
    }
    if (flags & SWP_SHOWWINDOW)
        ShowWindow(window, SW_SHOWNA);
    if (flags & SWP_HIDEWINDOW)
        ShowWindow(window, SW_HIDE);
    return TRUE;
}

BOOL ScreenToClient(HWND window, LPPOINT point)
{
    if (!point || !IsWindow(window))
        return invalidWindow();
    // Fetched once, outside any lock held here, then applied to the caller's point; ClientToScreen
    // adds the same offset back.
    POINT origin = clientOrigin(window);
    point->x -= origin.x;
    point->y -= origin.y;
    return TRUE;
}

BOOL ClientToScreen(HWND window, LPPOINT point)
{
    if (!point || !IsWindow(window))
        return invalidWindow();
    POINT origin = clientOrigin(window);
    point->x += origin.x;
    point->y += origin.y;
    return TRUE;
}

HWND FindWindow(LPCSTR className, LPCSTR windowName)
{
    std::lock_guard<std::mutex> lock(tableMutex());
    return findAmong(topLevelWindows(), nullptr, className, windowName);
}

HWND FindWindowEx(HWND parent, HWND childAfter, LPCSTR className, LPCSTR windowName)
{
    std::lock_guard<std::mutex> lock(tableMutex());
    if (!parent)
        return findAmong(topLevelWindows(), childAfter, className, windowName);
    Window* window = windowAt(parent);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    return findAmong(window->children, childAfter, className, windowName);
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC callback, LPARAM lParam)
{
    if (!parent)
        return EnumWindows(callback, lParam);
    // Callbacks run on a list taken beforehand, with the lock released, so they may create,
    // destroy or query windows. Windows created meanwhile are not visited, and those destroyed are
    // skipped by the IsWindow test.
    std::vector<HWND> found;
    {
        std::lock_guard<std::mutex> lock(tableMutex());
        if (!windowAt(parent))
            return invalidWindow();
        collectDescendants(parent, found);
    }
    for (HWND window : found)
        if (IsWindow(window) && !callback(window, lParam))
            break;
    // TRUE even when the callback stopped early, whereas EnumWindows reports a stop as FALSE.
    return TRUE;
}

BOOL EnumWindows(WNDENUMPROC callback, LPARAM lParam)
{
    std::vector<HWND> found;
    {
        std::lock_guard<std::mutex> lock(tableMutex());
        found = topLevelWindows();
    }
    for (HWND window : found)
        if (IsWindow(window) && !callback(window, lParam))
            return FALSE;
    return TRUE;
}

HWND SetFocus(HWND window)
{
    HWND previous = GetFocus();
    if (window && !ownedByCallingThread(window)) {
        invalidWindow();
        return nullptr;
    }
    if (window == previous)
        return previous;
    // Set before the messages, so a WM_KILLFOCUS handler that calls GetFocus already sees the new
    // window.
    focusWindow = window;
    if (previous)
        SendMessage(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
    // The WM_KILLFOCUS handler may have moved the focus elsewhere; this window then no longer has
    // it and must not be told that it does.
    if (window && focusWindow == window)
        SendMessage(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    return previous;
}

HWND GetFocus()
{
    // The window may have gone without passing through destroyTree on this thread, so a stale
    // handle is dropped when it is next read.
    if (focusWindow && !IsWindow(focusWindow))
        focusWindow = nullptr;
    return focusWindow;
}

HWND SetActiveWindow(HWND window)
{
    HWND previous = GetActiveWindow();
    if (window && !ownedByCallingThread(window)) {
        invalidWindow();
        return nullptr;
    }
    // A child activates the top-level window that holds it.
    while (window && (GetWindowLongPtr(window, GWL_STYLE) & WS_CHILD))
        window = GetParent(window);
    // Compared only after the climb to the top level, so activating a child of the active window
    // sends nothing.
    if (window == previous)
        return previous;
    activeWindow = window;
    if (previous)
        SendMessage(previous, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(window));
    // As in SetFocus, the handler for the first message may have activated another window.
    if (window && activeWindow == window)
        SendMessage(window, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(previous));
    return previous;
}

HWND GetActiveWindow()
{
    if (activeWindow && !IsWindow(activeWindow))
        activeWindow = nullptr;
    return activeWindow;
}

HMENU GetMenu(HWND window)
{
    return withWindow(window, HMENU{nullptr}, [](Window& w) { return w.menu; });
}

BOOL SetMenu(HWND window, HMENU menu)
{
    // Checked before the table lock is taken; a null menu is allowed and clears the window's menu.
    if (menu && !menuTable().get(menu)) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    return withWindow(window, FALSE, [menu](Window& w) {
        if (w.style & WS_CHILD) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        // The old menu is not destroyed, so it stays the caller's to free, while the new one is
        // destroyed with a top-level window.
        w.menu = menu;
        return TRUE;
    });
}
