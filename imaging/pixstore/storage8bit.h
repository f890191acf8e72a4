// The two 8-bit layouts: indices into the palette, or grey levels; each with an optional alpha
// byte per pixel.
#pragma once

#include <cstdint>

#include "pixelmemory.h"
#include "standardstorage.h"

// The buffers and allocation both 8-bit layouts share.
class Storage8BitPlanes : public StandardStorage {
public:
    int TopColourLevel() override { return 255; }
    int TopAlphaLevel() override { return 255; }

protected:
    // The pixels alone decide; the alpha plane may be absent.
    bool HasPixels() const override { return static_cast<bool>(pixels_); }
    void FreeBuffers() override;
    bool AcceptsDescription(const BitmapInfo& info) const override;
    bool AllocatePixels(const BitmapInfo& info) override;
    bool AllocateAlpha(const BitmapInfo& info) override;
    // Lets AllocateStorage act on the description's alpha flag.
    bool KeepsAlpha() const override { return true; }

    // A stored alpha of 255 reads as 65280, while a missing plane reads as 65535, fully opaque.
    uint16_t AlphaAt(size_t index) const { return alpha_ ? alpha_[index] << 8 : 0xFFFF; }
    // Keeps the high byte, so AlphaAt returns 0xAB00 for a written 0xABCD; without a plane the
    // value is dropped.
    void SetAlpha(size_t index, uint16_t a)
    {
        if (alpha_) {
            alpha_[index] = static_cast<uint8_t>(a >> 8);
        }
    }

    PixelBuffer<uint8_t> pixels_;
    PixelBuffer<uint8_t> alpha_;
};

// Each byte selects a palette entry, so a palette change recolours the image without touching the
// pixels.
class Storage8BitPaletted : public Storage8BitPlanes {
public:
    int ReadGrey16(int x, int y, int count, WORD* values) override;
    // Grey writes are refused with 0, while grey reads work through the palette.
    int WriteGrey16(int, int, int, const WORD*) override { return 0; }
    int ReadGammaPixels(int x, int y, int count, BMM_Color_64* pixels) override;
    int ReadStoredPixels(int x, int y, int count, BMM_Color_64* pixels) override;
    int WritePixels(int x, int y, int count, const BMM_Color_64* pixels) override;
    int ReadIndices(int x, int y, int count, BYTE* indices) override;
    int WriteIndices(int x, int y, int count, const BYTE* indices) override;
};

// Each byte is itself a level: colour is reduced to the mean of its channels and the palette is
// not consulted.
class Storage8BitGray : public Storage8BitPlanes {
public:
    int ReadGrey16(int x, int y, int count, WORD* values) override;
    int WriteGrey16(int x, int y, int count, const WORD* values) override;
    int ReadGammaPixels(int x, int y, int count, BMM_Color_64* pixels) override;
    int ReadStoredPixels(int x, int y, int count, BMM_Color_64* pixels) override;
    int WritePixels(int x, int y, int count, const BMM_Color_64* pixels) override;
};
