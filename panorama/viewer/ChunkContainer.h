// The panorama chunk container: a 16-byte header, a directory of 16-byte entries and the chunks'
// data back to back in directory order, held as one heap block whose bytes are the file's bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include <windows.h>
#include <wingdi.h>

struct ChunkHeader {
    char magic[4];
    uint32_t totalSize;
    uint32_t count;
    uint8_t revision[4];
};

struct ChunkEntry {
    char tag[4];
    uint32_t offset;
    uint32_t size;
    uint32_t reserved;
};

static_assert(sizeof(ChunkHeader) == 16 && sizeof(ChunkEntry) == 16, "container records are 16 bytes");

// PutChunk position flags.
constexpr uint32_t ChunkFirst = 1;
constexpr uint32_t ChunkLast = 2;

// WritePanoramaImage flag: also write the "NAIL" thumbnail.
constexpr uint32_t PanoramaThumbnail = 0x100;

class ChunkContainer {
public:
    ChunkContainer() = default;
    ~ChunkContainer();
    ChunkContainer(const ChunkContainer&) = delete;
    ChunkContainer& operator=(const ChunkContainer&) = delete;

    uint32_t PutChunk(const char* tag, const void* data, uint32_t size, uint32_t flags);
    uint32_t CopyChunk(const char* tag, void* buffer, uint32_t bufferSize) const;
    uint32_t ChunkSize(const char* tag) const;

    // Files go through C stdio: the platform has no file service yet.
    DWORD SaveToFile(const char* path) const;
    DWORD WriteTo(std::FILE* file) const;

    // Replaces the contents with a container read from outside. The input is checked (magic,
    // sizes, every entry inside the data); on failure the container keeps what it held and the
    // error text says why.
    bool ReadFrom(const void* data, size_t size, const char** error);
    bool LoadFromFile(const char* path, const char** error);

    uint32_t WritePanoramaImage(const BITMAPINFOHEADER* header, const void* pixels, uint32_t code,
                                int quality, uint32_t flags);

    const uint8_t* Block() const { return block_; }
    uint32_t TotalSize() const;
    uint32_t ChunkCount() const;
    ChunkEntry EntryAt(uint32_t index) const;

private:
    uint32_t DeleteChunk(const char* tag);
    uint32_t InsertChunkFirst(const char* tag, const void* data, uint32_t size);
    uint32_t InsertChunkLast(const char* tag, const void* data, uint32_t size);
    bool IsFirstChunk(const char* tag) const;
    bool IsLastChunk(const char* tag) const;
    bool ReadContainerHeader(ChunkHeader* header) const;
    void ReleaseBlock();

    uint8_t* block_ = nullptr;
};

// The checks every reader of outside containers makes, on the 16-byte header (with `available`
// bytes in the file) and then on its `count` directory entries: sizes that fit the file, every
// chunk inside the total size and after the directory, no two chunks sharing bytes. Null when
// sound, else the reason.
const char* CheckContainerHeader(const uint8_t* header, uint64_t available, uint64_t* total, uint32_t* count);
const char* CheckContainerEntries(const uint8_t* entries, uint32_t count, uint64_t total);

// Works on any block in memory; entries that do not lie inside totalSize bytes are not followed.
uint32_t FindChunk(const char* tag, const void* block, size_t totalSize, const uint8_t** data);

// Pads a tag of up to four characters with spaces, in a static buffer the next call overwrites.
const char* PadChunkTag(const char* tag);
