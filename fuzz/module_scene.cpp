// The scene-file loader on any bytes with every module of the build loaded, so that a scene may
// hold any class a module offers: a bad file is refused with an error and no harm, and a file it
// accepts builds every object, saves, and loads again to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "interface.h"
#include "interfacecontrols.h"
#include "sceneaccess.h"
#include "scenefile.h"
#include "shellsession.h"

namespace {

// One session for the whole run: the modules load once and stay until the process ends.
IObjParam* Scene() {
    static std::ostringstream out, err;
    static ShellSession* session = new ShellSession(out, err, MODULE_DIR);
    return SceneOf(*session);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    IObjParam* ip = Scene();
    standin::ResetScene(ip);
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
    return 0;
}
