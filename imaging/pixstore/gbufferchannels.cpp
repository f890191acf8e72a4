/*
 * Keeps one buffer per channel bit in a linked list. The bit gives an element type, the type gives
 * the bytes per pixel, and that times the pixel count gives the buffer size: bit 0x80 has type 8,
 * so 1000 pixels take 3000 bytes. The list owns its nodes and buffers, and a channel that cannot
 * get memory is left out or removed while the others stay.
 */
#include "gbufferchannels.h"

#include <new>

uint32_t ChannelElementType(uint32_t channelBit)
{
    switch (channelBit) {
    case 0x1:
    case 0x10:
    case 0x20:
        return 4;
    case 0x2:
    case 0x40:
        return 2;
    case 0x4:
    case 0x100:
        return 3;
    case 0x8:
        return 6;
    case 0x80:
        return 8;
    default:
        return 0;
    }
}

size_t ChannelElementBytes(uint32_t elementType)
{
    switch (elementType) {
    case 2:
        return 1;
    case 3:
        return 2;
    case 4:
        return 4;
    case 6:
        return 8;
    case 8:
        return 3;
    default:
        return 0;
    }
}

uint32_t GBufferChannels::Present() const
{
    uint32_t bits = 0;
    for (const GBufferChannel* node = head_; node; node = node->next) {
        bits |= node->channelBit;
    }
    return bits;
}

uint32_t GBufferChannels::Create(uint32_t requested, size_t pixelCount)
{
    const uint32_t present = Present();
    if ((requested & ~present) == 0) {
        return requested | present;
    }
    uint32_t result = requested | present;
    // Goes from the lowest bit up and adds at the head, so a request for 0x1 and 0x4 leaves 0x4
    // first. A bit without an element type, such as 0x200, makes no node but stays in the result.
    for (int position = 0; position < 32; ++position) {
        const uint32_t bit = 1u << position;
        const uint32_t type = ChannelElementType(bit);
        if (!(requested & bit) || (present & bit) || type == 0) {
            continue;
        }
        auto* node = new (std::nothrow) GBufferChannel;
        if (!node || !node->buffer.Allocate(pixelCount * ChannelElementBytes(type))) {
            // The list never holds a node without its buffer.
            delete node;
            result &= ~bit;
            continue;
        }
        node->channelBit = bit;
        node->elementType = type;
        node->next = head_;
        head_ = node;
    }
    return result;
}

// The list keeps the buffer; the pointer ends with the channel or with a resize that replaces it.
// For a missing channel type is left unwritten.
void* GBufferChannels::Get(uint32_t channelBit, uint32_t* type) const
{
    for (const GBufferChannel* node = head_; node; node = node->next) {
        if (node->channelBit == channelBit) {
            if (type) {
                *type = node->elementType;
            }
            return node->buffer.get();
        }
    }
    return nullptr;
}

void GBufferChannels::Delete(uint32_t channelBits)
{
    // link is the pointer that leads to the current node, so the head is unlinked like any other
    // node. After a removal it stays put and already leads to the next one.
    GBufferChannel** link = &head_;
    while (*link) {
        GBufferChannel* node = *link;
        if (node->channelBit & channelBits) {
            *link = node->next;
            delete node;
        } else {
            link = &node->next;
        }
    }
}

bool GBufferChannels::Resize(size_t pixelCount)
{
    uint32_t lost = 0;
    for (GBufferChannel* node = head_; node; node = node->next) {
        const size_t bytes = pixelCount * ChannelElementBytes(node->elementType);
        // A buffer that already has the right size is kept.
        if (node->buffer.size() != bytes && !node->buffer.Allocate(bytes)) {
            lost |= node->channelBit;
        }
    }
    // Removal waits until the walk is over, because it frees nodes the loop would still step
    // through.
    Delete(lost);
    return lost == 0;
}
