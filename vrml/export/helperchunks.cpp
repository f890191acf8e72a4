/*
 * Stores each value in a chunk of its own, carrying on after a failed write, and loads a value
 * only from a chunk that holds its full size.
 */
#include "helperchunks.h"

namespace helperchunks {

void ChunkWriter::Empty(uint16_t id) {
    isave->BeginChunk(id);
    isave->EndChunk();
}

void ChunkWriter::Bytes(uint16_t id, const void* value, uint32_t size) {
    isave->BeginChunk(id);
    uint32_t written = 0;
    const IOResult r = isave->Write(value, size, &written);
    // A write can report IO_OK yet store fewer bytes than asked, say 2 of 4, so a short count
    // becomes IO_ERROR.
    Keep(r == IO_OK && written != size ? IO_ERROR : r);
    isave->EndChunk();
}

void ChunkWriter::Text(uint16_t id, const std::string& text) {
    isave->BeginChunk(id);
    Keep(isave->WriteCString(text.c_str()));
    isave->EndChunk();
}

IOResult ReadExact(ILoad* iload, void* value, uint32_t size) {
    // Compared before reading, so a chunk of another size leaves value untouched.
    if (iload->CurChunkLength() != size) return IO_ERROR;
    uint32_t read = 0;
    const IOResult r = iload->Read(value, size, &read);
    return r == IO_OK && read != size ? IO_ERROR : r;
}

IOResult ReadText(ILoad* iload, std::string& text) {
    char* loaded = nullptr;
    const IOResult r = iload->ReadCString(&loaded);
    if (r != IO_OK) return r;
    text = loaded ? loaded : "";
    return IO_OK;
}

}  // namespace helperchunks
