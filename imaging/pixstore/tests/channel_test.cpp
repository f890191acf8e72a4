/*
 * Checks how the 32-bit and 64-bit storages keep their G-buffer channels: a linked list with one
 * buffer per channel bit, sized by the image. The tests allocate a storage, ask for channels by
 * bit mask and then walk the list through OpenWide. Allocation has to come first, because
 * CreateChannels takes its pixel count from the stored description. FailPixelMemoryAfter forces
 * failures and must be set back to -1 afterwards.
 */
#include <gtest/gtest.h>

#include <vector>

#include "pixelmemory.h"
#include "storagewide.h"

namespace {

BitmapInfo Description(int width, int height)
{
    BitmapInfo info;
    info.SetWidth(width);
    info.SetHeight(height);
    return info;
}

// The wide layouts with their channel list open for inspection.
template <class Base>
class OpenWide : public Base {
public:
    std::vector<uint32_t> Order() const
    {
        std::vector<uint32_t> bits;
        // The base is a template parameter, so the inherited channels_ has to be named through
        // this->.
        for (const GBufferChannel* node = this->channels_.Head(); node; node = node->next) {
            bits.push_back(node->channelBit);
        }
        return bits;
    }
    size_t BufferSize(uint32_t bit) const
    {
        for (const GBufferChannel* node = this->channels_.Head(); node; node = node->next) {
            if (node->channelBit == bit) {
                return node->buffer.size();
            }
        }
        return 0;
    }
};

template <class T>
class Channels : public ::testing::Test {};
using WideLayouts = ::testing::Types<OpenWide<Storage32Bit>, OpenWide<Storage64Bit>>;
TYPED_TEST_SUITE(Channels, WideLayouts);

TYPED_TEST(Channels, AreMadeInBitOrderAtTheHeadOfTheList)
{
    TypeParam storage;
    const BitmapInfo info = Description(3, 2);
    ASSERT_EQ(storage.AllocateStorage(&info, nullptr, 1), 1);
    EXPECT_EQ(storage.CreateChannels(0x3), 0x3u);
    EXPECT_EQ(storage.Order(), (std::vector<uint32_t>{0x2, 0x1}));
    EXPECT_EQ(storage.CreateChannels(0x3), 0x3u);
    EXPECT_EQ(storage.Order().size(), 2u);
    // The answer joins the bits asked for to those present, 0x3 | 0x200, while ChannelsPresent
    // shows that no 0x200 node was made. The next call adds 0x189 to 0x3, which gives 0x18B.
    EXPECT_EQ(storage.CreateChannels(0x200), 0x203u);
    EXPECT_EQ(storage.ChannelsPresent(), 0x3u);
    EXPECT_EQ(storage.CreateChannels(0x1 | 0x8 | 0x80 | 0x100), 0x18Bu);
    EXPECT_EQ(storage.Order(), (std::vector<uint32_t>{0x100, 0x80, 0x8, 0x2, 0x1}));
}

TYPED_TEST(Channels, HoldTheirElementsForEveryPixel)
{
    TypeParam storage;
    const BitmapInfo info = Description(3, 2);
    ASSERT_EQ(storage.AllocateStorage(&info, nullptr, 1), 1);
    storage.CreateChannels(0x1 | 0x2 | 0x4 | 0x8 | 0x10 | 0x20 | 0x40 | 0x80 | 0x100);
    // The image has 6 pixels, so 24 bytes mean 4 per pixel, 6 mean 1, 12 mean 2, 48 mean 8 and 18
    // mean 3.
    struct Case {
        uint32_t bit, type;
        size_t bytes;
    } cases[] = {{0x1, 4, 24}, {0x10, 4, 24}, {0x20, 4, 24}, {0x2, 2, 6}, {0x40, 2, 6},
                 {0x4, 3, 12}, {0x100, 3, 12}, {0x8, 6, 48}, {0x80, 8, 18}};
    for (const Case& c : cases) {
        uint32_t type = 99;
        EXPECT_NE(storage.GetChannel(c.bit, &type), nullptr) << c.bit;
        EXPECT_EQ(type, c.type) << c.bit;
        EXPECT_EQ(storage.BufferSize(c.bit), c.bytes) << c.bit;
    }
    // 99 must survive: a mask of two bits and an unknown bit both give null and leave the type
    // unwritten.
    uint32_t type = 99;
    EXPECT_EQ(storage.GetChannel(0x3, &type), nullptr);
    EXPECT_EQ(storage.GetChannel(0x200, &type), nullptr);
    EXPECT_EQ(type, 99u);
}

TYPED_TEST(Channels, AreDeletedByBitKeepingTheOthersInOrder)
{
    TypeParam storage;
    const BitmapInfo info = Description(2, 2);
    ASSERT_EQ(storage.AllocateStorage(&info, nullptr, 1), 1);
    storage.CreateChannels(0x1 | 0x2 | 0x4 | 0x8);
    // 0x400 matches no node and is passed over.
    storage.DeleteChannels(0x2 | 0x8 | 0x400);
    EXPECT_EQ(storage.Order(), (std::vector<uint32_t>{0x4, 0x1}));
    EXPECT_EQ(storage.ChannelsPresent(), 0x5u);
}

TYPED_TEST(Channels, FollowTheImageSizeThroughReallocation)
{
    TypeParam storage;
    const BitmapInfo small = Description(2, 2);
    const BitmapInfo large = Description(40, 30);
    ASSERT_EQ(storage.AllocateStorage(&small, nullptr, 1), 1);
    storage.CreateChannels(0x1 | 0x80);
    ASSERT_EQ(storage.AllocateStorage(&large, nullptr, 1), 1);
    EXPECT_EQ(storage.Order(), (std::vector<uint32_t>{0x80, 0x1}));
    EXPECT_EQ(storage.BufferSize(0x1), 40u * 30 * 4);
    EXPECT_EQ(storage.BufferSize(0x80), 40u * 30 * 3);
    auto* depth = static_cast<uint8_t*>(storage.GetChannel(0x1, nullptr));
    depth[40 * 30 * 4 - 1] = 7;  // the last pixel of the new size is inside the buffer
}

TYPED_TEST(Channels, NeverLinkANodeWithoutItsBuffer)
{
    TypeParam storage;
    const BitmapInfo info = Description(2, 2);
    ASSERT_EQ(storage.AllocateStorage(&info, nullptr, 1), 1);
    // One allocation succeeds and the next fails. 0x1 is made first and gets its buffer; 0x2 gets
    // none, so it must be missing from both the answer and the list.
    FailPixelMemoryAfter(1);
    const uint32_t made = storage.CreateChannels(0x1 | 0x2);
    FailPixelMemoryAfter(-1);
    EXPECT_EQ(made, 0x1u);
    EXPECT_EQ(storage.Order(), (std::vector<uint32_t>{0x1}));

    const BitmapInfo larger = Description(4, 4);
    FailPixelMemoryAfter(1);  // the pixels, then the channel fails
    EXPECT_EQ(storage.AllocateStorage(&larger, nullptr, 1), 0);
    FailPixelMemoryAfter(-1);
    // The failed resize undoes the whole allocation, including the pixels that did fit and the old
    // 0x1 channel.
    EXPECT_EQ(storage.IsAllocated(), 0);
    EXPECT_EQ(storage.ChannelsPresent(), 0u);
}

}  // namespace
