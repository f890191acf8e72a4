// Reads the input as a stored panorama parameter block and as a frame-list text: hostile blocks
// must give the defaults without reading outside them, and any list must parse in bounds.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <windows.h>

#include "ModuleHandles.h"
#include "interface.h"
#include "interfacecontrols.h"
#include "panoramaparams.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Interface* ip = [] {
        ResourceModule = LoadLibrary(MODULE_DIR "/vistacastres.dll");
        // The application's interface, which it installs as it loads.
        Interface* core = GetCOREInterface();
        standin::ResetScene(core);
        return core;
    }();
    GvOxPanoramaParams params(ip, 1);
    const std::vector<uint8_t> block(data, data + size);
    params.DecodeBlock(block.data(), block.size());
    params.EncodeBlock();

    params.job.frameList = std::string(reinterpret_cast<const char*>(data), size).c_str();
    int32_t frame = 0;
    params.job.IsFrameListValid();
    params.job.FirstListedFrame(frame);
    params.job.LastListedFrame(frame);
    params.job.timeType = 3;
    std::vector<int32_t> times;
    size_t asked = 0;
    params.job.FrameTimes(times, [&] { return ++asked > 4096; });
    return 0;
}
