// An AVI file read into memory: its main header, its streams and where their samples lie.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vfw.h"

namespace headless {

struct AviChunk {
    size_t offset;  // of the chunk's data in the file
    size_t size;
};

struct AviStream {
    AVISTREAMINFOA info{};  // dwLength counts the samples the file holds
    std::vector<BYTE> format;
    std::vector<AviChunk> chunks;
    uint32_t sampleSize = 0;  // bytes per audio sample; 0 for video, one sample a chunk
    // Audio: the stream offset at which each chunk starts, and one past the last.
    std::vector<uint64_t> starts;
};

struct AviContents {
    std::vector<BYTE> bytes;
    AVIFILEINFOA info{};
    std::vector<AviStream> streams;
};

// False when the bytes are not an AVI file that keeps its own rules.
bool readAvi(std::vector<BYTE> bytes, AviContents& contents);

}  // namespace headless
