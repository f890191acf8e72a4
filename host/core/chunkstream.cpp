/*
 * Writes and reads a tree of nested chunks in a byte vector. A chunk starts with a 2-byte id and a
 * 4-byte length that counts the header itself, with the top bit marking a container. Both sides
 * keep a stack of open chunks, so calls must nest. A chunk holds either data or other chunks. The
 * reader also collects callbacks to run after loading.
 */
#include "chunkstream.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr size_t kHeader = 6;
constexpr uint32_t kContainerBit = 0x80000000u;

// Bytes go out lowest first whatever the machine's own order, so GetLE reads the same value back
// anywhere.
void PutLE(std::vector<uint8_t>& b, size_t at, uint32_t v, int n) {
    for (int i = 0; i < n; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

uint32_t GetLE(const std::vector<uint8_t>& b, size_t at, int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) v |= static_cast<uint32_t>(b[at + i]) << (8 * i);
    return v;
}
}  // namespace

void ChunkWriter::WriteRaw(const void* buf, size_t n) {
    const auto* p = static_cast<const uint8_t*>(buf);
    bytes.insert(bytes.end(), p, p + n);
}

void ChunkWriter::BeginChunk(uint16_t id) {
    if (!open.empty()) {
        // Mixing data and chunks marks the whole output as bad through ok, though writing goes on.
        if (open.back().hasData) ok = false;
        open.back().hasChunks = true;
    }
    open.push_back(Open{bytes.size()});
    // The header's space is reserved now; EndChunk fills in the length once the contents are
    // known.
    bytes.resize(bytes.size() + kHeader);
    PutLE(bytes, open.back().start, id, 2);
}

void ChunkWriter::EndChunk() {
    if (open.empty()) {
        ok = false;
        return;
    }
    Open chunk = open.back();
    open.pop_back();
    size_t length = bytes.size() - chunk.start;
    if (length >= kContainerBit) ok = false;
    // Four data bytes give length 10. A container holding just that chunk has length 16 and stores
    // 0x80000010.
    uint32_t word = static_cast<uint32_t>(length) | (chunk.hasChunks ? kContainerBit : 0);
    PutLE(bytes, chunk.start + 2, word, 4);
}

IOResult ChunkWriter::Write(const void* buf, uint32_t n, uint32_t* written) {
    if (written) *written = 0;
    // A refused write adds no bytes, but ok stays false afterwards, so one check at the end finds
    // it.
    if (open.empty() || open.back().hasChunks || (n && !buf)) {
        ok = false;
        return IO_ERROR;
    }
    open.back().hasData = true;
    WriteRaw(buf, n);
    if (written) *written = n;
    return IO_OK;
}

IOResult ChunkWriter::WriteCString(const char* text) {
    if (!text) text = "";
    uint32_t written = 0;
    return Write(text, static_cast<uint32_t>(std::strlen(text) + 1), &written);
}

// ---------------------------------------------------------------------------------------------

ChunkReader::ChunkReader(const std::vector<uint8_t>& d, size_t begin)
    : data(d), topPos(std::min(begin, d.size())) {}

IOResult ChunkReader::OpenChunk() {
    size_t pos = topPos, end = data.size();
    if (!open.empty()) {
        // A data chunk has no children, so asking for one reads as the end of the list rather than
        // as an error.
        if (!open.back().container) return IO_END;
        pos = open.back().pos;
        end = open.back().end;
    }
    if (pos >= end) return IO_END;
    if (end - pos < kHeader) return IO_ERROR;
    uint16_t id = static_cast<uint16_t>(GetLE(data, pos, 2));
    uint32_t word = GetLE(data, pos + 2, 4);
    size_t length = word & ~kContainerBit;
    // The length is compared with the room left in the parent, so a child can't reach past its
    // container. Subtracting from end avoids the overflow that pos + length could cause.
    if (length < kHeader || length > end - pos) return IO_ERROR;
    // The outer position moves past the chunk as soon as it is opened. CloseChunk therefore only
    // pops, and whatever was left unread is skipped.
    if (open.empty())
        topPos = pos + length;
    else
        open.back().pos = pos + length;
    open.push_back(Open{id, pos + kHeader, pos + length, pos + kHeader, (word & kContainerBit) != 0});
    return IO_OK;
}

uint16_t ChunkReader::CurChunkID() { return open.empty() ? 0 : open.back().id; }

ChunkType ChunkReader::CurChunkType() {
    if (open.empty()) return UNKNOWN_CHUNK;
    return open.back().container ? CONTAINER_CHUNK : DATA_CHUNK;
}

uint32_t ChunkReader::CurChunkLength() {
    return open.empty() ? 0 : static_cast<uint32_t>(open.back().end - open.back().dataStart);
}

IOResult ChunkReader::CloseChunk() {
    if (open.empty()) return IO_ERROR;
    open.pop_back();
    return IO_OK;
}

IOResult ChunkReader::Read(void* buf, uint32_t n, uint32_t* nread) {
    if (nread) *nread = 0;
    if (n && !buf) return IO_ERROR;
    size_t avail = 0;
    Open* chunk = open.empty() ? nullptr : &open.back();
    if (chunk && !chunk->container) avail = chunk->end - chunk->pos;
    size_t take = std::min<size_t>(avail, n);
    if (take) std::memcpy(buf, data.data() + chunk->pos, take);
    // A short read is padded with zeros and fails. Asking for 4 bytes with 3 left copies 3, clears
    // the fourth, sets nread to 3 and returns IO_ERROR.
    if (take < n) std::memset(static_cast<uint8_t*>(buf) + take, 0, n - take);
    if (chunk) chunk->pos += take;
    if (nread) *nread = static_cast<uint32_t>(take);
    return take == n && chunk && !chunk->container ? IO_OK : IO_ERROR;
}

IOResult ChunkReader::ReadCString(char** out) {
    text.clear();
    if (out) *out = nullptr;
    if (open.empty() || open.back().container) return IO_ERROR;
    Open& chunk = open.back();
    bool terminated = false;
    while (chunk.pos < chunk.end) {
        char c = static_cast<char>(data[chunk.pos++]);
        if (c == 0) {
            terminated = true;
            break;
        }
        text.push_back(c);
    }
    // The text lives in the reader and lasts until the next ReadCString. Text that meets the
    // chunk's end before a zero byte is still handed out, with IO_ERROR.
    if (out) *out = text.data();
    return terminated ? IO_OK : IO_ERROR;
}

void ChunkReader::PatchReferenceLater(int refId, void** pointer) {
    if (pointer) patches.push_back(Patch{refId, pointer});
}

void ChunkReader::RegisterPostLoadCallback(PostLoadCallback* callback) {
    if (callback) callbacks.push_back(callback);
}

void ChunkReader::RunPostLoadCallbacks() {
    std::vector<PostLoadCallback*> run;
    // Callbacks may register more callbacks while they run.
    while (!callbacks.empty()) {
        // Swapping empties the member list, so callbacks registered during this round wait for the
        // next one.
        run.swap(callbacks);
        // Lower priorities run first; equal ones keep the order they were registered in.
        std::stable_sort(run.begin(), run.end(),
                         [](PostLoadCallback* a, PostLoadCallback* b) { return a->Priority() < b->Priority(); });
        for (PostLoadCallback* cb : run) cb->proc(this);
        // Deletion waits until the whole round has run, so a callback may still refer to another
        // of the same round.
        for (PostLoadCallback* cb : run) cb->DeleteThis();
        run.clear();
    }
}

void ChunkReader::DropPostLoadCallbacks() {
    for (PostLoadCallback* cb : callbacks) cb->DeleteThis();
    callbacks.clear();
}
