// Window classes. A class belongs to its module (instance) unless it is global (CS_GLOBALCLASS)
// or the platform's own; lookups go module, then global, then the platform's, as on the real one.
#include <mutex>
#include <vector>

#include "controls.h"
#include "kernel/module_table.h"
#include "text_copy.h"
#include "window.h"

using namespace headless;

namespace {

// Guards the class list and nextAtom. UnregisterClass locks it before tableMutex(), so code that
// needs both must keep that order or risk a deadlock.
std::mutex classesMutex;
// The list is never freed, so it stays usable while static objects are being destroyed. Callers
// hold classesMutex.
std::vector<std::shared_ptr<WindowClass>>& classes()
{
    static auto* list = new std::vector<std::shared_ptr<WindowClass>>;
    return *list;
}

// Platform and module classes draw from the same counter, and unregistering gives no number back:
// the first class gets 0xC000, the next 0xC001.
ATOM nextAtom = 0xC000;

bool named(const WindowClass& windowClass, LPCSTR name)
{
    // A small integer in the pointer is an atom, not an address, so it must be tested before the
    // string is read. An argument of 0xC002 matches the class whose atom is 0xC002.
    if (IS_INTRESOURCE(name))
        return windowClass.atom == LOWORD(name);
    return equalsNoCase(windowClass.name, name);
}

void registerPlatformClasses()
{
    // Runs before the callers lock classesMutex, because registerSystemClass locks it too and the
    // mutex is not recursive. A second thread waits in call_once until the list is complete.
    static std::once_flag once;
    std::call_once(once, [] {
        registerButtonClass();
        registerEditClass();
        registerStaticClass();
        registerListBoxClass();
        registerComboBoxClass();
        registerDialogClass();
    });
}

// Expects classesMutex held and an instance already passed through effectiveInstance. The order of
// the passes decides, not the order in the list: a module's own "Button" hides the platform's for
// that module, while others still reach the platform's.
std::shared_ptr<WindowClass> lookup(LPCSTR name, HINSTANCE instance)
{
    for (const auto& c : classes())
        if (!c->system && !(c->style & CS_GLOBALCLASS) && c->instance == instance &&
            named(*c, name))
            return c;
    // Platform classes carry CS_GLOBALCLASS as well, so without the system test an earlier one
    // could win over a module's global class.
    for (const auto& c : classes())
        if (!c->system && (c->style & CS_GLOBALCLASS) && named(*c, name))
            return c;
    for (const auto& c : classes())
        if (c->system && named(*c, name))
            return c;
    return nullptr;
}

ATOM add(const WNDCLASSEX& description)
{
    // A new class needs a real, non-empty string as its name. The atom test stands before the
    // dereference, since an atom cannot be read as text.
    if (!description.lpszClassName || IS_INTRESOURCE(description.lpszClassName) ||
        !*description.lpszClassName || description.cbWndExtra < 0 || description.cbClsExtra < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    registerPlatformClasses();
    HINSTANCE instance = effectiveInstance(description.hInstance);
    std::lock_guard<std::mutex> lock(classesMutex);
    // Within one instance a name may be used once; across instances it clashes only if both
    // classes are global. Platform classes are skipped, which lets a module register its own
    // "Edit".
    for (const auto& c : classes())
        if (!c->system && equalsNoCase(c->name, description.lpszClassName) &&
            (c->instance == instance ||
             ((c->style & CS_GLOBALCLASS) && (description.style & CS_GLOBALCLASS)))) {
            SetLastError(ERROR_CLASS_ALREADY_EXISTS);
            return 0;
        }
    auto windowClass = std::make_shared<WindowClass>();
    windowClass->name = description.lpszClassName;
    windowClass->atom = nextAtom++;
    windowClass->style = description.style;
    windowClass->procedure = description.lpfnWndProc;
    windowClass->classExtra = description.cbClsExtra;
    windowClass->windowExtra = description.cbWndExtra;
    windowClass->instance = instance;
    windowClass->icon = description.hIcon;
    windowClass->cursor = description.hCursor;
    windowClass->background = description.hbrBackground;
    // Either menuId or menuName gets filled, and GetClassInfo picks between them by whether
    // menuName is empty.
    if (description.lpszMenuName && IS_INTRESOURCE(description.lpszMenuName))
        windowClass->menuId = LOWORD(description.lpszMenuName);
    else if (description.lpszMenuName)
        windowClass->menuName = description.lpszMenuName;
    classes().push_back(windowClass);
    return windowClass->atom;
}

}  // namespace

namespace headless {

// The shared pointer keeps the class object alive after the lock is gone, even if UnregisterClass
// then drops it from the list. A miss returns null and sets no error here.
std::shared_ptr<WindowClass> findClass(LPCSTR name, HINSTANCE instance)
{
    if (!name)
        return nullptr;
    registerPlatformClasses();
    std::lock_guard<std::mutex> lock(classesMutex);
    return lookup(name, effectiveInstance(instance));
}

void registerSystemClass(const char* name, WNDPROC procedure, int windowExtra, UINT style)
{
    std::lock_guard<std::mutex> lock(classesMutex);
    // A repeated name is ignored and the first registration stays.
    for (const auto& c : classes())
        if (c->system && equalsNoCase(c->name, name))
            return;
    auto windowClass = std::make_shared<WindowClass>();
    windowClass->name = name;
    windowClass->atom = nextAtom++;
    // GetClassInfo takes this flag off again for platform classes, so callers don't see it.
    windowClass->style = style | CS_GLOBALCLASS;
    windowClass->procedure = procedure;
    windowClass->windowExtra = windowExtra;
    windowClass->system = true;
    classes().push_back(windowClass);
}

}  // namespace headless

ATOM RegisterClass(const WNDCLASS* windowClass)
{
    if (!windowClass) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    WNDCLASSEX description{
        sizeof(WNDCLASSEX),        windowClass->style,         windowClass->lpfnWndProc,
        windowClass->cbClsExtra,   windowClass->cbWndExtra,    windowClass->hInstance,
        windowClass->hIcon,        windowClass->hCursor,       windowClass->hbrBackground,
        windowClass->lpszMenuName, windowClass->lpszClassName, nullptr};
    return add(description);
}

ATOM RegisterClassEx(const WNDCLASSEX* windowClass)
{
    // The size must match exactly, and is checked before any other field is used.
    if (!windowClass || windowClass->cbSize != sizeof(WNDCLASSEX)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return add(*windowClass);
}

BOOL UnregisterClass(LPCSTR className, HINSTANCE instance)
{
    if (!className) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    instance = effectiveInstance(instance);
    std::lock_guard<std::mutex> lock(classesMutex);
    // Holding the table lock too keeps removeWindow from changing the window count between the
    // check and the erase.
    std::lock_guard<std::mutex> tableLock(tableMutex());
    for (auto it = classes().begin(); it != classes().end(); ++it) {
        const WindowClass& c = **it;
        if (c.system || !named(c, className) ||
            (c.instance != instance && !(c.style & CS_GLOBALCLASS)))
            continue;
        if (c.windows > 0) {
            SetLastError(ERROR_CLASS_HAS_WINDOWS);
            return FALSE;
        }
        // The iterator and c are invalid after this, hence the immediate return.
        classes().erase(it);
        return TRUE;
    }
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
}

BOOL GetClassInfo(HINSTANCE instance, LPCSTR className, LPWNDCLASS windowClass)
{
    // The class name handed back is the caller's own pointer. A string menu name points into the
    // class object and lasts only as long as that object does.
    auto found = findClass(className, instance);
    if (!found || !windowClass) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    *windowClass = {found->style & ~static_cast<UINT>(found->system ? CS_GLOBALCLASS : 0),
                    found->procedure,
                    found->classExtra,
                    found->windowExtra,
                    found->instance,
                    found->icon,
                    found->cursor,
                    found->background,
                    found->menuName.empty() ? MAKEINTRESOURCE(found->menuId)
                                            : found->menuName.c_str(),
                    className};
    return TRUE;
}

int GetClassName(HWND window, LPSTR className, int size)
{
    // This call takes and releases tableMutex() itself, so it has to finish before the lock below.
    auto object = findWindowObject(window);
    if (!object) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    std::string name;
    {
        std::lock_guard<std::mutex> lock(tableMutex());
        name = object->windowClass->name;
    }
    return copyTruncated(name, className, size);
}
