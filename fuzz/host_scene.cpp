// The scene-file loader on any bytes, with the host's own classes and the test objects.
#include "sceneroundtrip.h"
#include "testobjects.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    testobjects::FreshScene();
    CheckSceneBytes(GetCOREInterface(), data, size);
    return 0;
}
