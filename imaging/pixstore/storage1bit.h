// The 1-bit layout: one bit per pixel, leftmost pixel in the most significant bit of each 32-bit
// word, lines of whole words; written through a 4 x 4 ordered threshold.
#pragma once

#include <cstdint>

#include "pixelmemory.h"
#include "standardstorage.h"

// Indexed [line mod 4][run pixel mod 4].
extern const int32_t OneBitThreshold[4][4];

class Storage1Bit : public StandardStorage {
public:
    ~Storage1Bit() override;
    int TopColourLevel() override { return 1; }
    int TopAlphaLevel() override { return 1; }
    int ReadGrey16(int, int, int, WORD*) override { return 0; }
    int WriteGrey16(int, int, int, const WORD*) override { return 0; }
    int ReadGammaPixels(int x, int y, int count, BMM_Color_64* pixels) override;
    int ReadStoredPixels(int x, int y, int count, BMM_Color_64* pixels) override;
    int WritePixels(int x, int y, int count, const BMM_Color_64* pixels) override;

protected:
    bool HasPixels() const override { return static_cast<bool>(pixels_); }
    void FreeBuffers() override;
    bool AcceptsDescription(const BitmapInfo& info) const override { return info.Validate(); }
    bool AllocatePixels(const BitmapInfo& info) override;
    bool AllocateAlpha(const BitmapInfo& info) override;
    bool KeepsAlpha() const override { return true; }
    void DescriptionStored() override;

    static int WordsPerRow(const BitmapInfo& info) { return (info.Width() + 31) >> 5; }

    PixelBuffer<uint32_t> pixels_;
    PixelBuffer<uint32_t> alpha_;
    int wordsPerRow_ = 0;
};
