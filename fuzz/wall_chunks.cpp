// The wall's chunks of a scene file over arbitrary bytes: the wall must refuse with IO_ERROR what
// does not hold together and never crash; a wall it takes is built and saved again.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "chunkstream.h"
#include "wall_object.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536) return 0;
    const std::vector<uint8_t> bytes(data, data + size);
    ChunkReader reader(bytes, 0);
    auto* wall = new WallObject;
    if (wall->Load(&reader) == IO_OK) {
        ChunkWriter writer;
        wall->Save(&writer);
    }
    reader.DropPostLoadCallbacks();
    wall->DeleteThis();
    return 0;
}
