/*
 * Keeps an image as one row-major array of 64-bit colours for the bitmap tests. AllocateStorage
 * must succeed before pixels can be read or written, since Fits rejects every access while the
 * array is empty. Reads and writes share that check and report 1 or 0.
 */
#include "test_storage.h"

#include <algorithm>

#include "bitmapmanager.h"

int TestStorage::deleted = 0;

bool TestStorage::Fits(int x, int y, int count) const
{
    // A run must start inside the image and end in the same row. At width 10, x = 8 with count 2
    // passes (10 <= 10), while count 3 fails and nothing is copied.
    return !pixels_.empty() && x >= 0 && y >= 0 && x < Width() && y < Height() &&
           x + count <= Width();
}

int TestStorage::ReadGammaPixels(int x, int y, int count, BMM_Color_64* pixels)
{
    return ReadStoredPixels(x, y, count, pixels);
}

int CurvedStorage::ReadGammaPixels(int x, int y, int count, BMM_Color_64* pixels)
{
    const int read = ReadStoredPixels(x, y, count, pixels);
    // A failed read skips the loop, leaving the caller's buffer untouched. Blue and alpha keep
    // their stored values; red 65535 becomes 32767.
    for (int i = 0; i < count && read; ++i) {
        pixels[i].r = static_cast<uint16_t>(pixels[i].r / 2);
        pixels[i].g = static_cast<uint16_t>(pixels[i].g / 2);
    }
    return read;
}

int TestStorage::ReadStoredPixels(int x, int y, int count, BMM_Color_64* pixels)
{
    if (!Fits(x, y, count)) {
        return 0;
    }
    std::copy_n(pixels_.begin() + y * Width() + x, std::max(count, 0), pixels);
    return 1;
}

int TestStorage::WritePixels(int x, int y, int count, const BMM_Color_64* pixels)
{
    if (!Fits(x, y, count)) {
        return 0;
    }
    std::copy_n(pixels, std::max(count, 0), pixels_.begin() + y * Width() + x);
    return 1;
}

int TestStorage::WritePalette(int first, int count, const BMM_Color_48* in)
{
    std::copy_n(in, count, palette + first);
    return 1;
}

int TestStorage::AllocateStorage(const BitmapInfo* info, BitmapManager* owner, int mode)
{
    if (!info->Validate()) {
        return 0;
    }
    bi.CopyImageInfo(info);
    pixels_.assign(static_cast<size_t>(Width()) * Height(), BMM_Color_64{});
    manager = owner;
    if (owner) {
        owner->AddStorage(this);
    }
    openMode = mode;
    return 1;
}

int TestStorage::DropUser()
{
    // The last user deletes the object, so it must live on the heap. Only a constant is returned
    // afterwards, as no member may be touched by then.
    if (usageCount > 0 && --usageCount == 0) {
        ++deleted;
        delete this;
    }
    return 1;
}
