/*
 * Stores a value as one whole chunk; a short transfer fails even when the stream reports IO_OK.
 */
#include "valuechunk.h"

IOResult WriteValueChunk(ISave* s, uint16_t id, const void* data, uint32_t bytes) {
    s->BeginChunk(id);
    uint32_t written = 0;
    IOResult r = bytes ? s->Write(data, bytes, &written) : IO_OK;
    // Closed even after a failed write, so chunks stay paired.
    s->EndChunk();
    return r == IO_OK && written == bytes ? IO_OK : IO_ERROR;
}

bool ReadValueChunk(ILoad* l, void* data, uint32_t bytes) {
    if (l->CurChunkLength() != bytes) return false;
    uint32_t read = 0;
    return bytes == 0 || (l->Read(data, bytes, &read) == IO_OK && read == bytes);
}
