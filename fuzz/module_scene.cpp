// The scene-file loader on any bytes with every module of the build loaded, so that a scene may
// hold any class a module offers: a bad file is refused with an error and no harm, and a file it
// accepts builds every object, saves, and loads again to the same bytes.
#include <sstream>

#include "sceneaccess.h"
#include "sceneroundtrip.h"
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
    CheckSceneBytes(ip, data, size);
    return 0;
}
