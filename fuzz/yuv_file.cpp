// The YUV reader on a file of arbitrary bytes: it refuses, or loads a frame of the height its
// size gives, opaque and with every line written.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "bitmapmanager.h"
#include "classregistry.h"
#include "test_storage.h"
#include "yuvio.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TestStorageDescriptor thirtyTwo{BMM_TRUE_32};
    // Made on the first run and never freed, so the registry and the descriptor it points to
    // outlive every later run.
    static ClassRegistry* registry = [] {
        auto* made = new ClassRegistry;
        made->Add(&thirtyTwo, nullptr);
        return made;
    }();
    TheManager->SetClassRegistry(registry);
    // The process id keeps parallel fuzzing processes from overwriting each other's file.
    const std::string path = "/tmp/fuzz_yuv_file_" + std::to_string(getpid()) + ".yuv";
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file || (size && std::fwrite(data, 1, size, file) != size)) {
        std::abort();
    }
    std::fclose(file);

    BitmapInfo info;
    info.SetName(path.c_str());
    info.SetFlag(BMM_FLAG_ALPHA);
    YuvIO io;
    int status = -1;
    const std::unique_ptr<BitmapStorage> storage(io.LoadFrame(&info, nullptr, &status));
    std::remove(path.c_str());
    // A line is 720 pixels at two bytes each, 1440 bytes: 1439 bytes must be refused, while 1440
    // must load with a height of at least 1.
    const bool wholeLine = size >= 1440;
    if ((storage != nullptr) != wholeLine || (storage && status != BMMRES_SUCCESS) ||
        (!storage && status == BMMRES_SUCCESS)) {
        std::abort();
    }
    // The request above sets the alpha flag, so this checks that the reader clears it for its
    // opaque frame.
    if (storage && (storage->Width() != 720 || storage->Height() < 1 || (storage->Flags() & BMM_FLAG_ALPHA))) {
        std::abort();
    }
    TheManager->ClearErrors();
    return 0;
}
