// The two 16-bit layouts: 16-bit grey levels, and 5-5-5 colour with one alpha bit. Neither has
// an alpha buffer.
#pragma once

#include <cstdint>

#include "pixelmemory.h"
#include "standardstorage.h"

// Owns the single word buffer of both layouts, one uint16_t per pixel. KeepsAlpha is not
// overridden, so AllocateStorage asks for no alpha plane and leaves BMM_FLAG_ALPHA clear.
class Storage16BitWords : public StandardStorage {
protected:
    bool HasPixels() const override { return static_cast<bool>(pixels_); }
    void FreeBuffers() override { pixels_.Free(); }
    bool AllocatePixels(const BitmapInfo& info) override
    {
        // Sized from the new description, because bi still holds the old one at this point.
        return pixels_.Allocate(PixelCount(info));
    }

    PixelBuffer<uint16_t> pixels_;
};

// Colour writes store the mean of the three channels and drop alpha; colour reads answer full
// alpha.
class Storage16BitGray : public Storage16BitWords {
public:
    int TopColourLevel() override { return 65535; }
    int TopAlphaLevel() override { return 0; }
    void* GetStoragePtr(int* type) override;
    int ReadGrey16(int x, int y, int count, WORD* values) override;
    int WriteGrey16(int x, int y, int count, const WORD* values) override;
    int ReadGammaPixels(int x, int y, int count, BMM_Color_64* pixels) override;
    int ReadStoredPixels(int x, int y, int count, BMM_Color_64* pixels) override;
    int WritePixels(int x, int y, int count, const BMM_Color_64* pixels) override;

protected:
    bool AcceptsDescription(const BitmapInfo& info) const override
    {
        // Gamma is not checked, since the gamma read of this layout returns the stored levels
        // without a table.
        return HasSizeAndAspect(info);
    }
};

class Storage16Bit : public Storage16BitWords {
public:
    // Levels are five-bit fields, hence 31; the one alpha bit gives the 1 below.
    int TopColourLevel() override { return 31; }
    int TopAlphaLevel() override { return 1; }
    int ReadGrey16(int x, int y, int count, WORD* values) override;
    int WriteGrey16(int x, int y, int count, const WORD* values) override;
    int ReadGammaPixels(int x, int y, int count, BMM_Color_64* pixels) override;
    int ReadStoredPixels(int x, int y, int count, BMM_Color_64* pixels) override;
    int WritePixels(int x, int y, int count, const BMM_Color_64* pixels) override;

protected:
    bool AcceptsDescription(const BitmapInfo& info) const override
    {
        // The gamma read looks levels up in the input gamma table, so the gamma must lie between
        // 0.2 and 5.
        return HasSizeAndAspect(info) && GammaInRange(info);
    }
};
