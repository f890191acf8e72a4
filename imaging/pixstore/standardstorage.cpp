/*
 * Runs the allocation, palette and use-count steps around hooks that each layout supplies.
 * AllocateStorage drops the old buffers first and changes the manager, mode and stored description
 * only after the hooks have succeeded, so a refused call leaves no pixels. The use count owns the
 * object: the drop from 1 to 0 deletes it.
 */
#include "standardstorage.h"

#include <algorithm>
#include <cstdint>

#include "bitmapmanager.h"

bool HasSizeAndAspect(const BitmapInfo& info)
{
    return info.Width() != 0 && info.Height() != 0 && info.Aspect() > 0.0f;
}

bool GammaInRange(const BitmapInfo& info)
{
    return info.Gamma() >= 0.2f && info.Gamma() <= 5.0f;
}

bool StandardStorage::RunFits(int x, int y, int count) const
{
    // The sum is 64-bit because x = 10 with count = 2147483647 would overflow an int.
    return HasPixels() && x >= 0 && x < Width() && y >= 0 && y < Height() &&
           static_cast<int64_t>(x) + count <= Width();
}

int StandardStorage::ReadPalette(int first, int count, BMM_Color_48* out)
{
    // Comparing count with 256 - first avoids a sum that could overflow; first = 250 allows at
    // most 6 entries.
    if (first < 0 || first >= 256 || count < 0 || count > 256 - first) {
        return 0;
    }
    std::copy_n(palette + first, count, out);
    return 1;
}

int StandardStorage::WritePalette(int first, int count, const BMM_Color_48* in)
{
    if (first < 0 || first >= 256 || count < 0 || count > 256 - first) {
        return 0;
    }
    std::copy_n(in, count, palette + first);
    return 1;
}

int StandardStorage::AllocateStorage(const BitmapInfo* info, BitmapManager* owner, int mode)
{
    FreeBuffers();
    // The alpha flag says an alpha plane exists, so it goes with the old buffers.
    flags &= ~BMM_FLAG_ALPHA;
    if (!info || !AcceptsDescription(*info) || !AllocatePixels(*info)) {
        FreeBuffers();
        return 0;
    }
    if (KeepsAlpha() && (info->Flags() & BMM_FLAG_ALPHA)) {
        if (!AllocateAlpha(*info)) {
            FreeBuffers();
            return 0;
        }
        flags |= BMM_FLAG_ALPHA;
    }
    if (!FollowNewSize(*info)) {
        FreeBuffers();
        flags &= ~BMM_FLAG_ALPHA;
        return 0;
    }
    if (manager && manager != owner) {
        manager->DelStorage(this);
    }
    manager = owner;
    if (owner) {
        owner->AddStorage(this);
    }
    openMode = mode;
    bi.CopyImageInfo(info);
    // Must follow the copy into bi, from which Storage1Bit takes its row length.
    DescriptionStored();
    return 1;
}

int StandardStorage::AddUser()
{
    ++usageCount;
    return 1;
}

int StandardStorage::DropUser()
{
    // A count already at 0 belongs to no user: dropping it again must not delete the storage.
    if (usageCount > 0 && --usageCount == 0) {
        delete this;
    }
    return 1;
}
