// The rules every standard layout shares: runs inside one line or refused whole, the palette
// range rule, the allocation steps and the use count. Each layout supplies its buffers and
// its conversions.
#pragma once

#include "bitmapstorage.h"

class StandardStorage : public BitmapStorage {
public:
    int ReadPalette(int first, int count, BMM_Color_48* out) override;
    int WritePalette(int first, int count, const BMM_Color_48* in) override;
    int AllocateStorage(const BitmapInfo* info, BitmapManager* manager, int openMode) override;
    int AddUser() override;
    int DropUser() override;
    int IsAllocated() override { return HasPixels() ? 1 : 0; }

protected:
    // Whether a run may be handled: allocated, inside the image, not past the line's end.
    bool RunFits(int x, int y, int count) const;
    size_t PixelIndex(int x, int y) const { return static_cast<size_t>(y) * Width() + x; }
    size_t PixelCount(const BitmapInfo& info) const
    {
        return static_cast<size_t>(info.Width()) * info.Height();
    }

    virtual bool HasPixels() const = 0;
    virtual void FreeBuffers() = 0;
    virtual bool AcceptsDescription(const BitmapInfo& info) const = 0;
    virtual bool AllocatePixels(const BitmapInfo& info) = 0;
    // Layouts with an alpha buffer allocate it here when the description asks for one.
    virtual bool AllocateAlpha(const BitmapInfo&) { return true; }
    virtual bool KeepsAlpha() const { return false; }
    // After the buffers: whatever else must follow the new size; false fails the allocation.
    virtual bool FollowNewSize(const BitmapInfo&) { return true; }
    virtual void DescriptionStored() {}
};

// The description checks of the layouts.
bool HasSizeAndAspect(const BitmapInfo& info);
bool GammaInRange(const BitmapInfo& info);
