/*
 * Keeps at most one host bitmap at a time in a module-wide object; Release without a bitmap does
 * nothing, so it may be called repeatedly.
 */
#include "FaceBitmap.h"

#include "bitmapmanager.h"

FaceBitmap theFaceBitmap;

Bitmap* FaceBitmap::Create()
{
    Release();
    bitmap = TheManager->Create(&description);
    return bitmap;
}

void FaceBitmap::Release()
{
    if (bitmap == nullptr)
        return;
    bitmap->UnDisplay();
    bitmap->DeleteThis();
    bitmap = nullptr;
}
