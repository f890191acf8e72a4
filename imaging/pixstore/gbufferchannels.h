// The G-buffer channels of the wide layouts: a singly linked list of per-pixel planes, newest
// first, one per channel bit, each as large as the image.
#pragma once

#include <cstdint>

#include "pixelmemory.h"

struct GBufferChannel {
    uint32_t channelBit = 0;
    uint32_t elementType = 0;
    PixelBuffer<uint8_t> buffer;
    GBufferChannel* next = nullptr;
};

// The element type of a channel bit, 0 for bits that make no channel.
uint32_t ChannelElementType(uint32_t channelBit);
// Bytes per pixel of an element type.
size_t ChannelElementBytes(uint32_t elementType);

class GBufferChannels {
public:
    GBufferChannels() = default;
    ~GBufferChannels() { Delete(0xFFFFFFFFu); }
    GBufferChannels(const GBufferChannels&) = delete;
    GBufferChannels& operator=(const GBufferChannels&) = delete;

    uint32_t Present() const;
    // Makes the requested channels that are missing, for an image of pixelCount pixels; returns
    // the requested and present bits, less any channel whose buffer could not be had.
    uint32_t Create(uint32_t requested, size_t pixelCount);
    void* Get(uint32_t channelBit, uint32_t* type) const;
    void Delete(uint32_t channelBits);
    // Gives every channel a buffer for the new image size; a channel whose buffer cannot be had
    // is removed, and the result is false.
    bool Resize(size_t pixelCount);
    const GBufferChannel* Head() const { return head_; }

private:
    GBufferChannel* head_ = nullptr;
};
