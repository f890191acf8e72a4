// The scene file's streams: ISave writes nested chunks, ILoad reads them back.
//
// The chunk format (all numbers little-endian): a 16-bit id, then a 32-bit length that counts the
// whole chunk with its 6-byte header; bit 31 of the length is set when the chunk holds chunks
// rather than bytes. A chunk holds either bytes or chunks, never both: the writer refuses to mix
// them (the save then fails), and the reader finds chunks only inside a chunk of chunks.
//
// Stand-in choices:
// - Reading past the end of a chunk reads what is there, zeroes the rest of the caller's buffer and
//   returns IO_ERROR; a chunk whose length does not fit inside its parent is IO_ERROR.
// - WriteCString writes the text and its terminating 0 (a null text writes only the 0);
//   ReadCString reads up to and including the next 0 and always gives a terminated text.
// - ReferenceIdOf gives the id under which the saved scene stores a node or a referenced object,
//   -1 for anything it does not store. PatchReferenceLater fills a pointer with the loaded object
//   of an id once every object is loaded, before the post-load callbacks run.
// - Post-load callbacks run in order of priority (lower first, then in registration order); the
//   loader then calls each one's DeleteThis.
#pragma once

#include <cstdint>

#include "hostapi.h"

typedef int IOResult;
constexpr IOResult IO_OK = 0;
constexpr IOResult IO_END = 1;
constexpr IOResult IO_ERROR = 2;

enum ChunkType { UNKNOWN_CHUNK = 0, DATA_CHUNK = 1, CONTAINER_CHUNK = 2 };

class ILoad;

class HOST_API PostLoadCallback {
public:
    virtual ~PostLoadCallback() = default;
    virtual void proc(ILoad* iload) = 0;
    virtual int Priority() { return 5; }
    virtual void DeleteThis() { delete this; }
};

class HOST_API ISave {
public:
    virtual ~ISave() = default;
    virtual void BeginChunk(uint16_t id) = 0;
    virtual void EndChunk() = 0;
    virtual int CurChunkDepth() = 0;
    virtual IOResult Write(const void* buf, uint32_t bytes, uint32_t* written) = 0;
    virtual IOResult WriteCString(const char* text) = 0;
    virtual int ReferenceIdOf(void* target) = 0;
};

class HOST_API ILoad {
public:
    virtual ~ILoad() = default;
    virtual IOResult OpenChunk() = 0;
    virtual uint16_t CurChunkID() = 0;
    virtual ChunkType CurChunkType() = 0;
    // Bytes of data in the open chunk (its length without the header).
    virtual uint32_t CurChunkLength() = 0;
    virtual int CurChunkDepth() = 0;
    virtual IOResult CloseChunk() = 0;
    virtual IOResult Read(void* buf, uint32_t bytes, uint32_t* read) = 0;
    // The text stays valid until the next ReadCString on this loader.
    virtual IOResult ReadCString(char** text) = 0;
    virtual void PatchReferenceLater(int refId, void** pointer) = 0;
    virtual void RegisterPostLoadCallback(PostLoadCallback* callback) = 0;
};
