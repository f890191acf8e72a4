// The host's concrete chunk streams over a byte buffer (see ioapi.h for the format). The scene
// file code wraps them; tests use them to check what a module writes.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ioapi.h"

class HOST_API ChunkWriter : public ISave {
public:
    void BeginChunk(uint16_t id) override;
    void EndChunk() override;
    int CurChunkDepth() override { return static_cast<int>(open.size()); }
    IOResult Write(const void* buf, uint32_t bytes, uint32_t* written) override;
    IOResult WriteCString(const char* text) override;
    int ReferenceIdOf(void* target) override { return idOf ? idOf(target) : -1; }

    void SetReferenceIds(std::function<int(void*)> lookup) { idOf = std::move(lookup); }
    // Raw bytes outside any chunk (the file's magic).
    void WriteRaw(const void* buf, size_t bytes);
    // False once a write went wrong: data outside a chunk, data and chunks mixed, an unbalanced
    // EndChunk, or a chunk longer than the format can say.
    bool Ok() const { return ok && open.empty(); }
    const std::vector<uint8_t>& Bytes() const { return bytes; }

private:
    struct Open {
        size_t start;
        bool hasData = false;
        bool hasChunks = false;
    };
    std::vector<uint8_t> bytes;
    std::vector<Open> open;
    std::function<int(void*)> idOf;
    bool ok = true;
};

class HOST_API ChunkReader : public ILoad {
public:
    // Reads the chunks of data[begin, end).
    ChunkReader(const std::vector<uint8_t>& data, size_t begin);

    IOResult OpenChunk() override;
    uint16_t CurChunkID() override;
    ChunkType CurChunkType() override;
    uint32_t CurChunkLength() override;
    int CurChunkDepth() override { return static_cast<int>(open.size()); }
    IOResult CloseChunk() override;
    IOResult Read(void* buf, uint32_t bytes, uint32_t* read) override;
    IOResult ReadCString(char** text) override;
    void PatchReferenceLater(int refId, void** pointer) override;
    void RegisterPostLoadCallback(PostLoadCallback* callback) override;

    struct Patch {
        int refId;
        void** pointer;
    };
    std::vector<Patch>& Patches() { return patches; }
    // Runs the callbacks by priority and releases them.
    void RunPostLoadCallbacks();
    // Releases the callbacks without running them (a failed load).
    void DropPostLoadCallbacks();

private:
    struct Open {
        uint16_t id;
        size_t dataStart;
        size_t end;
        size_t pos;  // next byte (data chunk) or next child chunk (container)
        bool container;
    };
    const std::vector<uint8_t>& data;
    size_t topPos;
    std::vector<Open> open;
    std::string text;
    std::vector<Patch> patches;
    std::vector<PostLoadCallback*> callbacks;
};
