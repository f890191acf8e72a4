/*
 * Finds, adds, replaces, removes and reads in tagged chunks held in one malloc'd block. The block
 * is its own bookkeeping: total size and chunk count are read back from its header, and a null
 * block stands for an empty container. PutChunk pads the tag, looks it up with FindChunk, then
 * overwrites in place or goes through DeleteChunk and one of the two inserts. Those build a
 * complete new block, shift the directory's offsets and only then free the old one. ReadFrom runs
 * both Check functions on outside data before it copies anything.
 */
#include "ChunkContainer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ByteOrder.h"
#include "ImageType.h"

namespace {

constexpr uint32_t HeaderSize = 16;
constexpr uint32_t EntrySize = 16;
constexpr uint64_t MaxContainerSize = UINT32_MAX;

uint8_t* EntryAddress(uint8_t* block, uint32_t index)
{
    return block + HeaderSize + EntrySize * index;
}

void WriteEntry(uint8_t* at, const char* paddedTag, uint32_t offset, uint32_t size)
{
    std::memcpy(at, paddedTag, 4);
    WriteU32(at + 4, offset);
    WriteU32(at + 8, size);
    WriteU32(at + 12, 0);
}

// Neither side need end in a zero byte, but the tag has to be padded already: a bare "AB" does not
// match a stored "AB  ".
bool SameTag(const uint8_t* entry, const char* paddedTag)
{
    return std::strncmp(reinterpret_cast<const char*>(entry), paddedTag, 4) == 0;
}

// The directory of a block that lies inside totalSize bytes, or 0 entries when it does not.
uint32_t UsableCount(const uint8_t* block, size_t totalSize)
{
    if (totalSize < HeaderSize)
        return 0;
    uint64_t count = ReadU32(block + 8);
    // Worked out in 64 bits, since a count of 0x10000000 times 16 would wrap to 0 in 32 bits and
    // pass.
    if (HeaderSize + EntrySize * count > totalSize)
        return 0;
    return uint32_t(count);
}

}  // namespace

// "AB" becomes "AB  " and "ABCDE" is cut to "ABCD"; strnlen stops at four, so an unterminated
// four-byte tag works too.
const char* PadChunkTag(const char* tag)
{
    static char padded[5];
    size_t length = strnlen(tag, 4);
    std::memcpy(padded, tag, length);
    std::memset(padded + length, ' ', 4 - length);
    padded[4] = 0;
    return padded;
}

// Expects a padded tag and returns the size of the first match. When nothing matches, *data is
// left alone, so callers preset it to null and can test the pointer.
uint32_t FindChunk(const char* tag, const void* block, size_t totalSize, const uint8_t** data)
{
    const auto* bytes = static_cast<const uint8_t*>(block);
    if (tag == nullptr || DetectImageType(block, totalSize) != ImageTypeContainer)
        return 0;
    uint32_t count = UsableCount(bytes, totalSize);
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* entry = bytes + HeaderSize + EntrySize * i;
        uint64_t offset = ReadU32(entry + 4);
        uint64_t size = ReadU32(entry + 8);
        if (!SameTag(entry, tag) || offset + size > totalSize)
            continue;
        *data = bytes + offset;
        return uint32_t(size);
    }
    return 0;
}

const char* CheckContainerHeader(const uint8_t* header, uint64_t available, uint64_t* total, uint32_t* count)
{
    *total = ReadU32(header + 4);
    *count = ReadU32(header + 8);
    if (*total > available || *total < HeaderSize + EntrySize * uint64_t(*count))
        return "Damaged panorama file: sizes do not match the file";
    return nullptr;
}

const char* CheckContainerEntries(const uint8_t* entries, uint32_t count, uint64_t total)
{
    // Every chunk's bytes, to refuse chunks that share them: copying those would multiply them.
    std::vector<std::pair<uint64_t, uint64_t>> extents;
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* entry = entries + EntrySize * i;
        uint64_t offset = ReadU32(entry + 4);
        uint64_t size = ReadU32(entry + 8);
        if (offset < HeaderSize + EntrySize * uint64_t(count) || offset + size > total)
            return "Damaged panorama file: a chunk lies outside the file";
        // An empty chunk shares no bytes, yet its offset could fall inside another chunk's range
        // and look like an overlap.
        if (size != 0)
            extents.emplace_back(offset, offset + size);
    }
    std::sort(extents.begin(), extents.end());
    // After sorting by start, comparing neighbours is enough: 48..60 followed by 56..70 is refused
    // as 56 < 60, while 60..70 passes because ends are exclusive.
    for (size_t i = 1; i < extents.size(); ++i)
        if (extents[i].first < extents[i - 1].second)
            return "Damaged panorama file: chunks overlap";
    return nullptr;
}

ChunkContainer::~ChunkContainer()
{
    ReleaseBlock();
}

void ChunkContainer::ReleaseBlock()
{
    std::free(block_);
    block_ = nullptr;
}

uint32_t ChunkContainer::TotalSize() const
{
    return block_ ? ReadU32(block_ + 4) : 0;
}

uint32_t ChunkContainer::ChunkCount() const
{
    return block_ ? ReadU32(block_ + 8) : 0;
}

ChunkEntry ChunkContainer::EntryAt(uint32_t index) const
{
    ChunkEntry entry{};
    if (index < ChunkCount()) {
        const uint8_t* at = EntryAddress(block_, index);
        std::memcpy(entry.tag, at, 4);
        entry.offset = ReadU32(at + 4);
        entry.size = ReadU32(at + 8);
        entry.reserved = ReadU32(at + 12);
    }
    return entry;
}

bool ChunkContainer::ReadContainerHeader(ChunkHeader* header) const
{
    if (block_ == nullptr || std::memcmp(block_, "HLGV", 4) != 0)
        return false;
    std::memcpy(header->magic, block_, 4);
    header->totalSize = ReadU32(block_ + 4);
    header->count = ReadU32(block_ + 8);
    std::memcpy(header->revision, block_ + 12, 4);
    return true;
}

uint32_t ChunkContainer::ChunkSize(const char* tag) const
{
    const uint8_t* data = nullptr;
    return tag ? FindChunk(PadChunkTag(tag), block_, TotalSize(), &data) : 0;
}

// Copies at most bufferSize bytes and returns how many: a 100-byte chunk with a 16-byte buffer
// gives its first 16. An absent chunk gives 0 and leaves the buffer untouched.
uint32_t ChunkContainer::CopyChunk(const char* tag, void* buffer, uint32_t bufferSize) const
{
    const uint8_t* data = nullptr;
    if (tag == nullptr)
        return 0;
    uint32_t size = FindChunk(PadChunkTag(tag), block_, TotalSize(), &data);
    uint32_t copied = size < bufferSize ? size : bufferSize;
    if (copied)
        std::memcpy(buffer, data, copied);
    return copied;
}

bool ChunkContainer::IsFirstChunk(const char* tag) const
{
    return ChunkCount() > 0 && SameTag(EntryAddress(block_, 0), tag);
}

bool ChunkContainer::IsLastChunk(const char* tag) const
{
    uint32_t count = ChunkCount();
    return count > 0 && SameTag(EntryAddress(block_, count - 1), tag);
}

// Returns the stored size, or 0 after a removal or a failure. Null data or a zero size means
// removal. ChunkFirst wins over ChunkLast; with neither, a new chunk goes last, an equal-sized one
// stays in place and one whose size changed moves to the end.
uint32_t ChunkContainer::PutChunk(const char* tag, const void* data, uint32_t size, uint32_t flags)
{
    if (tag == nullptr)
        return 0;
    const char* padded = PadChunkTag(tag);
    char ownTag[5];
    std::memcpy(ownTag, padded, 5);
    bool removal = data == nullptr || size == 0;

    if (block_ == nullptr) {
        if (removal || uint64_t(size) + 32 > MaxContainerSize)
            return 0;
        block_ = static_cast<uint8_t*>(std::malloc(size_t(size) + 32));
        if (block_ == nullptr)
            return 0;
        std::memcpy(block_, "HLGV", 4);
        WriteU32(block_ + 4, size + 32);
        WriteU32(block_ + 8, 1);
        WriteU32(block_ + 12, 0);
        WriteEntry(EntryAddress(block_, 0), ownTag, 32, size);
        std::memcpy(block_ + 32, data, size);
        return size;
    }

    // Data taken from this very container must outlive the block it came from.
    std::vector<uint8_t> ownCopy;
    const auto* bytes = static_cast<const uint8_t*>(data);
    if (!removal && bytes >= block_ && bytes < block_ + TotalSize()) {
        ownCopy.assign(bytes, bytes + size);
        data = ownCopy.data();
    }

    const uint8_t* existing = nullptr;
    uint32_t existingSize = FindChunk(ownTag, block_, TotalSize(), &existing);
    bool exists = existing != nullptr;

    if (removal) {
        if (exists) {
            // Removing the sole chunk frees the block, which returns the container to the null
            // state handled by the first branch above.
            if (ChunkCount() == 1)
                ReleaseBlock();
            else
                DeleteChunk(ownTag);
        }
        return 0;
    }
    if (!exists)
        return (flags & ChunkFirst) ? InsertChunkFirst(ownTag, data, size)
                                    : InsertChunkLast(ownTag, data, size);
    if (existingSize == size) {
        bool toFront = (flags & ChunkFirst) && !IsFirstChunk(ownTag);
        bool toBack = !(flags & ChunkFirst) && (flags & ChunkLast) && !IsLastChunk(ownTag);
        if (!toFront && !toBack) {
            std::memcpy(const_cast<uint8_t*>(existing), data, size);
            return size;
        }
    }
    // PutChunk and ReadFrom store no empty chunks, so 0 means that the delete did not happen and
    // the old chunk is still in place. Deleting a sole chunk here leaves a bare header for a
    // moment, which both inserts accept.
    if (DeleteChunk(ownTag) == 0)
        return 0;
    return (flags & ChunkFirst) ? InsertChunkFirst(ownTag, data, size)
                                : InsertChunkLast(ownTag, data, size);
}

// Example: a 10-byte chunk at 32 makes a total of 42. Adding 5 bytes gives 42 + 5 + 16 = 63; the
// new entry is first written with the old total, 42, and the loop then moves both offsets past the
// longer directory, to 48 and 58.
uint32_t ChunkContainer::InsertChunkLast(const char* tag, const void* data, uint32_t size)
{
    uint32_t total = TotalSize();
    uint32_t count = ChunkCount();
    uint64_t newTotal = uint64_t(total) + size + EntrySize;
    if (newTotal > MaxContainerSize)
        return 0;
    auto* block = static_cast<uint8_t*>(std::malloc(size_t(newTotal)));
    if (block == nullptr)
        return 0;
    uint32_t oldDirectoryEnd = HeaderSize + EntrySize * count;
    std::memcpy(block, block_, oldDirectoryEnd);
    WriteEntry(EntryAddress(block, count), tag, total, size);
    std::memcpy(block + oldDirectoryEnd + EntrySize, block_ + oldDirectoryEnd, total - oldDirectoryEnd);
    std::memcpy(block + total + EntrySize, data, size);
    WriteU32(block + 4, uint32_t(newTotal));
    WriteU32(block + 8, count + 1);
    for (uint32_t i = 0; i <= count; ++i) {
        uint8_t* entry = EntryAddress(block, i);
        WriteU32(entry + 4, ReadU32(entry + 4) + EntrySize);
    }
    std::free(block_);
    block_ = block;
    return size;
}

uint32_t ChunkContainer::InsertChunkFirst(const char* tag, const void* data, uint32_t size)
{
    uint32_t total = TotalSize();
    uint32_t count = ChunkCount();
    uint64_t newTotal = uint64_t(total) + size + EntrySize;
    if (newTotal > MaxContainerSize)
        return 0;
    auto* block = static_cast<uint8_t*>(std::malloc(size_t(newTotal)));
    if (block == nullptr)
        return 0;
    uint32_t oldDirectoryEnd = HeaderSize + EntrySize * count;
    std::memcpy(block, block_, HeaderSize);
    WriteEntry(EntryAddress(block, 0), tag, oldDirectoryEnd, size);
    std::memcpy(EntryAddress(block, 1), EntryAddress(block_, 0), EntrySize * count);
    std::memcpy(block + oldDirectoryEnd + EntrySize, data, size);
    std::memcpy(block + oldDirectoryEnd + EntrySize + size, block_ + oldDirectoryEnd, total - oldDirectoryEnd);
    WriteU32(block + 4, uint32_t(newTotal));
    WriteU32(block + 8, count + 1);
    for (uint32_t i = 0; i <= count; ++i) {
        uint8_t* entry = EntryAddress(block, i);
        // The extra directory entry moves every chunk by 16, and the old ones also make room for
        // the new data: with 5 bytes put before a 10-byte chunk at 32, the new chunk lands at 32 +
        // 16 = 48 and the old one at 32 + 16 + 5 = 53.
        WriteU32(entry + 4, ReadU32(entry + 4) + EntrySize + (i == 0 ? 0 : size));
    }
    std::free(block_);
    block_ = block;
    return size;
}

// Relies on tags being unique: the total and count shrink by one chunk, while the loop skips each
// entry that carries the tag. Returns the removed size, or 0 when the chunk is absent or memory
// runs out.
uint32_t ChunkContainer::DeleteChunk(const char* tag)
{
    const uint8_t* removed = nullptr;
    uint32_t removedSize = FindChunk(tag, block_, TotalSize(), &removed);
    if (removed == nullptr)
        return 0;
    uint32_t removedOffset = uint32_t(removed - block_);
    uint32_t total = TotalSize();
    uint32_t count = ChunkCount();
    uint32_t newTotal = total - removedSize - EntrySize;
    auto* block = static_cast<uint8_t*>(std::malloc(newTotal));
    if (block == nullptr)
        return 0;
    std::memcpy(block, block_, HeaderSize);
    WriteU32(block + 4, newTotal);
    WriteU32(block + 8, count - 1);
    uint32_t slot = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* entry = EntryAddress(block_, i);
        if (SameTag(entry, tag))
            continue;
        uint32_t offset = ReadU32(entry + 4);
        uint32_t size = ReadU32(entry + 8);
        // Chunks behind the removed one close its gap, and all move up by the dropped entry. With
        // 10 bytes at 48 and 5 at 58, deleting the first puts the second at 58 - 10 - 16 = 32, in
        // a block of 63 - 10 - 16 = 37.
        uint32_t newOffset = (offset > removedOffset ? offset - removedSize : offset) - EntrySize;
        uint8_t* newEntry = EntryAddress(block, slot++);
        std::memcpy(newEntry, entry, EntrySize);
        WriteU32(newEntry + 4, newOffset);
        std::memcpy(block + newOffset, block_ + offset, size);
    }
    std::free(block_);
    block_ = block;
    return removedSize;
}

bool ChunkContainer::ReadFrom(const void* data, size_t size, const char** error)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    auto fail = [error](const char* text) {
        if (error)
            *error = text;
        return false;
    };
    if (DetectImageType(data, size) != ImageTypeContainer || size < HeaderSize)
        return fail("Not a panorama file");
    uint64_t total = 0;
    uint32_t count = 0;
    if (const char* why = CheckContainerHeader(bytes, size, &total, &count))
        return fail(why);
    if (const char* why = CheckContainerEntries(bytes + HeaderSize, count, total))
        return fail(why);

    // The first chunk of each tag, in directory order; empty chunks hold nothing to keep.
    struct Kept {
        char tag[5];
        uint64_t offset;
        uint64_t size;
    };
    std::vector<Kept> kept;
    std::set<std::string> tags;
    uint64_t keptBytes = 0;
    for (uint64_t i = 0; i < count; ++i) {
        const uint8_t* entry = bytes + HeaderSize + EntrySize * i;
        Kept chunk{};
        chunk.offset = ReadU32(entry + 4);
        chunk.size = ReadU32(entry + 8);
        // Padding first makes spellings equal: a tag stored as "AB" with two zero bytes becomes
        // "AB  " and counts as a duplicate of it. The fifth byte copied is the terminator that the
        // set's string needs.
        std::memcpy(chunk.tag, PadChunkTag(std::string(reinterpret_cast<const char*>(entry), 4).c_str()), 5);
        // The size is tested first, so an empty chunk does not claim its tag and a later one with
        // data is still kept.
        if (chunk.size == 0 || !tags.insert(chunk.tag).second)
            continue;
        kept.push_back(chunk);
        keptBytes += chunk.size;
    }
    if (kept.empty())
        return fail("Damaged panorama file: no chunks");

    // Kept chunks lie after the input's directory without overlap, so this cannot exceed the total
    // read from the header, and the 32-bit casts below lose nothing. Gaps between chunks and
    // dropped entries make it smaller.
    uint64_t newTotal = HeaderSize + EntrySize * kept.size() + keptBytes;
    auto* block = static_cast<uint8_t*>(std::malloc(size_t(newTotal)));
    if (block == nullptr)
        return fail("Insufficient Memory");
    // The revision bytes travel with the container; only the loaders judge them.
    std::memcpy(block, bytes, HeaderSize);
    WriteU32(block + 4, uint32_t(newTotal));
    WriteU32(block + 8, uint32_t(kept.size()));
    uint64_t offset = HeaderSize + EntrySize * kept.size();
    for (size_t i = 0; i < kept.size(); ++i) {
        WriteEntry(EntryAddress(block, uint32_t(i)), kept[i].tag, uint32_t(offset), uint32_t(kept[i].size));
        std::memcpy(block + offset, bytes + kept[i].offset, size_t(kept[i].size));
        offset += kept[i].size;
    }
    // The input may even lie inside the held block, as its bytes are copied before this release.
    ReleaseBlock();
    block_ = block;
    return true;
}
