// Loads the input as a panorama file into an engine without a window, and seeks its chunks in the
// open file: damaged containers and pictures are refused with a text, never read past their end.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "chunkseek.h"
#include "glidera.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/fuzz-panorama-load-" + std::to_string(getpid()) + ".pan";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return 0;
    const bool written = std::fwrite(data, 1, size, file) == size;
    std::fclose(file);
    if (!written) return 0;
    file = std::fopen(path.c_str(), "rb");
    if (file) {
        for (const char* tag : {"BTMP", "INIT", "FILE", "HSPT", "NOTE"}) SeekChunk(tag, file);
        SeekImageData(file);
        std::fclose(file);
    }
    CGlidera engine;
    try {
        engine.LoadPanoramaFile(path.c_str(), nullptr, 0, 48, 0, 24);
    } catch (const std::string&) {
    }
    engine.ClosePanorama(0, 0);
    std::remove(path.c_str());
    return 0;
}
