// Reading and writing the helper objects' scene-file chunks: every read must fill its value
// whole, and a save reports the first write that failed.
#pragma once

#include <cstdint>
#include <string>

#include "ioapi.h"

namespace helperchunks {

// Collects the results of a save's writes: the first failure is the save's result.
class ChunkWriter {
public:
    explicit ChunkWriter(ISave* isave) : isave(isave) {}
    void Empty(uint16_t id);
    void Bytes(uint16_t id, const void* value, uint32_t size);
    void Text(uint16_t id, const std::string& text);
    IOResult Result() const { return result; }

private:
    void Keep(IOResult r) {
        if (result == IO_OK) result = r;
    }
    ISave* isave;
    IOResult result = IO_OK;
};

// IO_ERROR unless the open chunk gives exactly `size` bytes.
IOResult ReadExact(ILoad* iload, void* value, uint32_t size);
IOResult ReadText(ILoad* iload, std::string& text);

template <class T>
void Write(ChunkWriter& out, uint16_t id, const T& value) {
    out.Bytes(id, &value, sizeof value);
}

template <class T>
IOResult Read(ILoad* iload, T& value) {
    return ReadExact(iload, &value, sizeof value);
}

}  // namespace helperchunks
