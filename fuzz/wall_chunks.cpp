// The wall's chunks of a scene file over arbitrary bytes: the wall must refuse with IO_ERROR what
// does not hold together, take nothing from a refused file and never crash; a wall it takes has
// every index inside its lists and is built and saved again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "chunkstream.h"
#include "wall_object.h"

namespace {

bool IndicesInside(const WallObject& wall) {
    const int points = int(wall.points.size()), sections = int(wall.sections.size());
    for (const auto& s : wall.sections)
        if (s->startPoint < 0 || s->startPoint >= points || s->endPoint < 0 || s->endPoint >= points) return false;
    for (const WallJoint& j : wall.joints) {
        if (j.point < 0 || j.point >= points) return false;
        for (int id : j.sectionIds)
            if (id < 0 || id >= sections) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536) return 0;
    const std::vector<uint8_t> bytes(data, data + size);
    ChunkReader reader(bytes, 0);
    auto* wall = new WallObject;
    const IOResult result = wall->Load(&reader);
    if (result == IO_OK) {
        if (!IndicesInside(*wall)) std::abort();
        ChunkWriter writer;
        if (wall->Save(&writer) != IO_OK) std::abort();
    } else if (result != IO_ERROR || !wall->points.empty() || !wall->sections.empty() || !wall->joints.empty()) {
        std::abort();
    }
    reader.DropPostLoadCallbacks();
    wall->DeleteThis();
    return 0;
}
