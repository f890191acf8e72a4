// The scene-file loader on any bytes: it must refuse bad files without harm, and a file it
// accepts must save and load again to the same bytes.
#include <cstdlib>
#include <string>
#include <vector>

#include "scenefile.h"
#include "testobjects.h"
#include "interfacecontrols.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    testobjects::FreshScene();
    IObjParam* ip = GetCOREInterface();
    std::vector<uint8_t> bytes(data, data + size);
    std::string error;
    if (SceneFile::LoadFromBytes(ip, bytes, &error)) {
        ip->RedrawViewports(0);  // builds every loaded object
        std::vector<uint8_t> first, second;
        if (!SceneFile::SaveToBytes(ip, first, &error)) std::abort();
        if (!SceneFile::LoadFromBytes(ip, first, &error)) std::abort();
        if (!SceneFile::SaveToBytes(ip, second, &error) || first != second) std::abort();
    } else if (error.empty()) {
        std::abort();
    }
    standin::ResetScene(ip);
    return 0;
}
