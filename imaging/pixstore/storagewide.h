// The two wide layouts: 8 or 16 bits per colour channel (r, g, b of each pixel in turn), an
// optional alpha plane of the same depth, and G-buffer channels.
#pragma once

#include <cstdint>

#include "gbufferchannels.h"
#include "pixelmemory.h"
#include "standardstorage.h"

// The buffers, allocation and channels both wide layouts share; T is the channel type.
template <class T>
class StorageWide : public StandardStorage {
public:
    void* GetChannel(uint32_t channel, uint32_t* type) override { return channels_.Get(channel, type); }
    uint32_t CreateChannels(uint32_t channels) override
    {
        return channels_.Create(channels, PixelCount(bi));
    }
    void DeleteChannels(uint32_t channels) override { channels_.Delete(channels); }
    uint32_t ChannelsPresent() override { return channels_.Present(); }

protected:
    bool HasPixels() const override { return static_cast<bool>(pixels_); }
    void FreeBuffers() override
    {
        pixels_.Free();
        alpha_.Free();
    }
    bool AcceptsDescription(const BitmapInfo& info) const override
    {
        return HasSizeAndAspect(info) &&
               (!(info.Flags() & BMM_FLAG_GAMMA_GIVEN) || GammaInRange(info));
    }
    bool AllocatePixels(const BitmapInfo& info) override
    {
        return pixels_.Allocate(3 * PixelCount(info));
    }
    bool AllocateAlpha(const BitmapInfo& info) override { return alpha_.Allocate(PixelCount(info)); }
    bool KeepsAlpha() const override { return true; }
    // Channels follow the image's size, so that writers sized by the image stay inside them.
    bool FollowNewSize(const BitmapInfo& info) override { return channels_.Resize(PixelCount(info)); }

    PixelBuffer<T> pixels_;
    PixelBuffer<T> alpha_;
    GBufferChannels channels_;
};

class Storage32Bit : public StorageWide<uint8_t> {
public:
    int TopColourLevel() override { return 255; }
    int TopAlphaLevel() override { return 255; }
    void* GetStoragePtr(int* type) override;
    void* GetAlphaPtr(int* type) override;
    int ReadGrey16(int x, int y, int count, WORD* values) override;
    int WriteGrey16(int x, int y, int count, const WORD* values) override;
    int ReadGammaPixels(int x, int y, int count, BMM_Color_64* pixels) override;
    int ReadStoredPixels(int x, int y, int count, BMM_Color_64* pixels) override;
    int WritePixels(int x, int y, int count, const BMM_Color_64* pixels) override;
};

class Storage64Bit : public StorageWide<uint16_t> {
public:
    int TopColourLevel() override { return 65535; }
    int TopAlphaLevel() override { return 65535; }
    void* GetStoragePtr(int* type) override;
    void* GetAlphaPtr(int* type) override;
    int ReadGrey16(int x, int y, int count, WORD* values) override;
    int WriteGrey16(int x, int y, int count, const WORD* values) override;
    int ReadGammaPixels(int x, int y, int count, BMM_Color_64* pixels) override;
    int ReadStoredPixels(int x, int y, int count, BMM_Color_64* pixels) override;
    int WritePixels(int x, int y, int count, const BMM_Color_64* pixels) override;
};
