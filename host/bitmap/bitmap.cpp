/*
 * Forwards pixel access to a BitmapStorage that several bitmaps can share, each registering as a
 * user for its lifetime. The bitmap itself adds only its display state and its tie to the manager
 * that lists it.
 */
#include "bitmap.h"

#include <cstring>
#include <vector>

#include "bitmapmanager.h"

// The storage must not be null. The AddUser here is matched by the DropUser in the destructor.
Bitmap::Bitmap(BitmapManager* manager, BitmapStorage* storage) : manager_(manager), storage_(storage)
{
    storage_->AddUser();
}

Bitmap::~Bitmap()
{
    storage_->DropUser();
}

int Bitmap::GetPixels(int x, int y, int count, BMM_Color_64* pixels)
{
    return storage_->ReadStoredPixels(x, y, count, pixels);
}

int Bitmap::GetLinearPixels(int x, int y, int count, BMM_Color_64* pixels)
{
    return storage_->ReadGammaPixels(x, y, count, pixels);
}

int Bitmap::PutPixels(int x, int y, int count, const BMM_Color_64* pixels)
{
    return storage_->WritePixels(x, y, count, pixels);
}

int Bitmap::Fill(int r, int g, int b, int a)
{
    const BMM_Color_64 colour{static_cast<uint16_t>(r), static_cast<uint16_t>(g),
                              static_cast<uint16_t>(b), static_cast<uint16_t>(a)};
    // One line is built and written to each row; the first failing row ends the fill and leaves
    // the rows above it filled.
    const std::vector<BMM_Color_64> line(Width(), colour);
    for (int y = 0; y < Height(); ++y) {
        if (!storage_->WritePixels(0, y, Width(), line.data())) {
            return 0;
        }
    }
    return 1;
}

BOOL Bitmap::CopyImage(Bitmap* from, int operation, BMM_Color_64 fill)
{
    return storage_->CopyImage(from, operation, fill);
}

// Opens no window: it keeps the title, cut to fit, and marks the bitmap as displayed.
int Bitmap::Display(const char* title, int, BOOL, BOOL, HWND)
{
    title_[0] = '\0';
    if (title) {
        std::strncat(title_, title, sizeof(title_) - 1);
    }
    displayed_ = true;
    return 1;
}

void Bitmap::UnDisplay()
{
    displayed_ = false;
}

// A managed bitmap goes through DelBitmap, so that it leaves the manager's list before it is
// deleted.
void Bitmap::DeleteThis()
{
    if (manager_) {
        manager_->DelBitmap(this);
    } else {
        delete this;
    }
}
