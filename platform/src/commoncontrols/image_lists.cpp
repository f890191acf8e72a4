// Image lists: their image size and count, as the calls that add, replace and remove set them.
#include "commctrl.h"
#include "handle_table.h"
#include "user/images.h"

using namespace headless;

namespace {

// No pixels are kept. Valid image indexes run from 0 to count - 1, and the calls below work only
// on the size and that count.
struct ImageList {
    int cx;
    int cy;
    UINT flags;
    int count = 0;
};

// The table is created on first use and never deleted, so handles can still be looked up while
// other static objects are being destroyed at exit.
HandleTable<ImageList, HIMAGELIST>& imageLists()
{
    static auto* table = new HandleTable<ImageList, HIMAGELIST>;
    return *table;
}

// The index of the first image added from the bitmap, or -1.
int addBitmap(HIMAGELIST list, HBITMAP image)
{
    auto object = imageLists().get(list);
    SIZE size;
    // A bitmap narrower than one image is refused, so an accepted one adds at least one image. The
    // height is not compared.
    if (!object || !bitmapSize(image, size) || size.cx < object->cx) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    int first = object->count;
    // The bitmap is a horizontal strip of images. With cx 16, a 70 pixel wide bitmap adds 4 images
    // and the 6 left over pixels count for nothing; if the list held 3, the call returns 3 and the
    // count becomes 7.
    object->count += size.cx / object->cx;
    return first;
}

}  // namespace

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int, int)
{
    if (cx <= 0 || cy <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return imageLists().add(std::make_shared<ImageList>(ImageList{cx, cy, flags}));
}

BOOL ImageList_Destroy(HIMAGELIST list)
{
    if (!imageLists().remove(list)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP)
{
    return addBitmap(list, image);
}

int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF)
{
    return addBitmap(list, image);
}

int ImageList_ReplaceIcon(HIMAGELIST list, int index, HICON icon)
{
    auto object = imageLists().get(list);
    if (!object || !isIcon(icon) || index < -1 || index >= object->count) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    // Index -1 appends, and the old count is the new image's index. Any other index replaces an
    // image in place, so the count stays as it was.
    return index == -1 ? object->count++ : index;
}

BOOL ImageList_Remove(HIMAGELIST list, int index)
{
    auto object = imageLists().get(list);
    if (!object || index < -1 || index >= object->count) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Index -1 empties the list, which also succeeds when it is already empty; any other index
    // takes away one image.
    object->count = index == -1 ? 0 : object->count - 1;
    return TRUE;
}

int ImageList_GetImageCount(HIMAGELIST list)
{
    auto object = imageLists().get(list);
    return object ? object->count : 0;
}

BOOL ImageList_SetImageCount(HIMAGELIST list, UINT count)
{
    auto object = imageLists().get(list);
    if (!object)
        return FALSE;
    object->count = static_cast<int>(count);
    return TRUE;
}

HIMAGELIST ImageList_LoadImageA(HINSTANCE instance, LPCSTR name, int cx, int grow, COLORREF mask, UINT type,
                                UINT)
{
    if (type != IMAGE_BITMAP) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    HBITMAP bitmap = LoadBitmap(instance, name);
    SIZE size;
    // The width test here is the one addBitmap makes, so a strip that passes holds at least one
    // image. A bitmap that loaded but does not fit must still be deleted before returning.
    if (!bitmap || !bitmapSize(bitmap, size) || cx <= 0 || size.cx < cx) {
        if (bitmap)
            DeleteObject(bitmap);
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    // The bitmap's full height becomes the image height. The list takes only sizes from the
    // bitmap, which is why it can be deleted right after the add.
    HIMAGELIST list = ImageList_Create(cx, size.cy, mask == CLR_NONE ? ILC_COLOR : ILC_MASK, 0, grow);
    addBitmap(list, bitmap);
    DeleteObject(bitmap);
    return list;
}

BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy)
{
    auto object = imageLists().get(list);
    if (!object || !cx || !cy)
        return FALSE;
    *cx = object->cx;
    *cy = object->cy;
    return TRUE;
}
