// The recorder driver's readers of outside bytes: the reply to "w" gives a frame within the
// recorder's range, and a scene block is either refused or taken as a sound one that writes back
// to a block it reads the same from.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "wsdsettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<char> reply(data, data + size);
    const int frame = FrameFromReply(reply.data(), reply.size());
    if (frame < 0 || frame > MaxFramesLimit) {
        std::abort();
    }
    if (size < static_cast<size_t>(SceneBlockSize)) {
        return 0;
    }
    WsdSettings read;
    if (!ReadSceneBlock(data, read)) {
        return 0;
    }
    if ((read.lines != NtscLines && read.lines != PalLines) || strnlen(read.hostName, HostNameSize) >= HostNameSize) {
        std::abort();
    }
    std::vector<uint8_t> block(SceneBlockSize);
    WriteSceneBlock(read, block.data());
    WsdSettings again;
    if (!ReadSceneBlock(block.data(), again) || std::strcmp(again.hostName, read.hostName) != 0 ||
        again.lines != read.lines || again.startFrame != read.startFrame || again.chroma != read.chroma) {
        std::abort();
    }
    return 0;
}
