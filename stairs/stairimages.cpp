/*
 * Loads each button bitmap into a masked image list on the first request and hands out that same
 * list afterwards.
 */
#include "stairimages.h"

#include "resource.h"
#include "stairs.h"

namespace {

HIMAGELIST Build(int bitmap, int width, int height)
{
    HIMAGELIST images = ImageList_Create(width, height, ILC_COLOR24 | ILC_MASK, 4, 0);
    if (images) {
        HBITMAP strip = LoadBitmap(hInstance, MAKEINTRESOURCE(bitmap));
        ImageList_AddMasked(images, strip, RGB(192, 192, 192));
        // The image list holds its own copy of the pixels, so the bitmap can go.
        DeleteObject(strip);
    }
    return images;
}

}  // namespace

HIMAGELIST PinImages()
{
    static HIMAGELIST images = Build(IDB_PINS, 12, 11);
    return images;
}

HIMAGELIST SpacingImages()
{
    static HIMAGELIST images = Build(IDB_SPACING, 16, 15);
    return images;
}
