// Bitmaps, cursors and icons from resources. A bitmap is the GDI's, with the resource's pixels;
// cursors and icons stand for their resource, and are shared, as on the real platform: loading one
// twice gives one handle.
#include <map>
#include <mutex>
#include <utility>

#include "gdi/packeddib.h"
#include "handle_table.h"
#include "images.h"
#include "resource_registry.h"

using namespace headless;

namespace {

// What a cursor or icon handle stands for: its type and source, with no pixels decoded. The
// resource is only pointed to, not owned.
struct Image {
    unsigned type;
    const rc::Binary* resource;  // null for a standard cursor or icon
};

HandleTable<Image, HANDLE>& imageTable()
{
    static auto* table = new HandleTable<Image, HANDLE>;
    return *table;
}

std::mutex sharedMutex;
// Keyed by type and by the resource's address or, for a standard image, its numeric name as a
// pointer. The type is needed because cursors and icons share standard ids such as 32512.
std::map<std::pair<unsigned, const void*>, HANDLE>& sharedImages()
{
    static auto* images = new std::map<std::pair<unsigned, const void*>, HANDLE>;
    return *images;
}

bool isStandard(LPCSTR name, unsigned type)
{
    if (!IS_INTRESOURCE(name))
        return false;
    WORD id = LOWORD(name);
    return type == 1 ? (id >= 32512 && id <= 32651) : (id >= 32512 && id <= 32517);
}

HANDLE loadShared(HINSTANCE instance, LPCSTR name, unsigned type)
{
    const rc::Binary* resource = nullptr;
    const void* key = name;
    // Only a null instance gives a standard image. With an instance, the same id is looked up
    // among the resources and can fail.
    if (instance || !isStandard(name, type)) {
        resource = findBinary(instance, name, type);
        if (!resource) {
            SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
            return nullptr;
        }
        key = resource;
    }
    std::lock_guard<std::mutex> lock(sharedMutex);
    // A new key starts with a null handle, which is filled in below. The lock covers both steps,
    // so two threads loading the same image can't create two handles.
    HANDLE& handle = sharedImages()[{type, key}];
    if (!handle)
        handle = imageTable().add(std::make_shared<Image>(Image{type, resource}));
    return handle;
}

}  // namespace

namespace headless {

bool bitmapSize(HBITMAP bitmap, SIZE& size)
{
    auto found = findGdiObject<Bitmap>(bitmap, GdiKind::Bitmap);
    if (!found)
        return false;
    size = {found->width, found->height};
    return true;
}

bool isIcon(HICON icon)
{
    auto image = imageTable().get(icon);
    // Cursors live in the same table, so a valid handle alone doesn't prove an icon.
    return image && image->type == 3;
}

}  // namespace headless

HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR bitmapName)
{
    const rc::Binary* resource = findBinary(instance, bitmapName, 2);
    if (!resource) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    // A resource that exists but can't be turned into a bitmap gives a different error from a
    // missing one.
    auto bitmap = bitmapFromPackedDib(resource->data, resource->size);
    if (!bitmap) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    // Not shared, unlike cursors and icons: each call adds a new GDI object, which the caller has
    // to delete.
    return static_cast<HBITMAP>(gdiObjects().add(std::move(bitmap)));
}

HCURSOR LoadCursor(HINSTANCE instance, LPCSTR cursorName)
{
    return static_cast<HCURSOR>(loadShared(instance, cursorName, 1));
}

HICON LoadIcon(HINSTANCE instance, LPCSTR iconName)
{
    return static_cast<HICON>(loadShared(instance, iconName, 3));
}
