// What every scene-file fuzz target asks of the loader: bad bytes are refused with an error, and
// a file it accepts builds every object, saves, and loads again to the same bytes.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "interface.h"
#include "interfacecontrols.h"
#include "scenefile.h"

inline void CheckSceneBytes(IObjParam* ip, const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    std::string error;
    if (SceneFile::LoadFromBytes(ip, bytes, &error)) {
        ip->RedrawViewports(0);  // builds every loaded object
        std::vector<uint8_t> first, second;
        if (!SceneFile::SaveToBytes(ip, first, &error)) std::abort();
        if (!SceneFile::LoadFromBytes(ip, first, &error)) std::abort();
        ip->RedrawViewports(0);
        if (!SceneFile::SaveToBytes(ip, second, &error) || first != second) std::abort();
    } else if (error.empty()) {
        std::abort();
    }
    standin::ResetScene(ip);
}
