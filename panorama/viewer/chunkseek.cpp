/*
 * Locates picture data in an open file by reading no more than the signature, header and
 * directory. SeekImageData asks PanoramaFileType for the kind, then takes the whole file or lets
 * SeekChunk look up the picture chunk. The file position is part of the result: at the data on
 * success, back at the start otherwise.
 */
#include "chunkseek.h"

#include <cstring>
#include <vector>

#include "ByteOrder.h"
#include "ChunkContainer.h"
#include "ImageType.h"

namespace {

// Files beyond 4 GiB cannot be containers and are no pictures this viewer takes.
uint64_t FileSize(std::FILE* file) {
    // A failed seek also counts as size 0. A measured file is left at its start, where SeekChunk
    // goes on to read the header.
    if (std::fseek(file, 0, SEEK_END) != 0) return 0;
    const long size = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);
    return size < 0 || uint64_t(size) > UINT32_MAX ? 0 : uint64_t(size);
}

bool ReadExactly(std::FILE* file, void* buffer, size_t size) {
    // A request for 0 bytes succeeds, so an empty directory does not fail here.
    return std::fread(buffer, 1, size, file) == size;
}

}  // namespace

uint32_t PanoramaFileType(std::FILE* file) {
    uint8_t first[4] = {};
    std::fseek(file, 0, SEEK_SET);
    const bool read = ReadExactly(file, first, 4);
    std::fseek(file, 0, SEEK_SET);
    if (!read) return 0;
    if (first[0] == 'B' && first[1] == 'M') return ImageTypeBitmap;
    // Only a JPEG whose second marker is FF E0 is recognised; one that goes on with FF E1 gives 0.
    if (first[0] == 0xFF && first[1] == 0xD8 && first[2] == 0xFF && first[3] == 0xE0) return ImageTypeJpeg;
    if (std::memcmp(first, "HLVS", 4) == 0) return ImageTypeVideoStream;
    if (std::memcmp(first, "HLGV", 4) == 0) return ImageTypeContainer;
    return 0;
}

uint32_t SeekChunk(const char* tag, std::FILE* file) {
    if (tag == nullptr || PanoramaFileType(file) != ImageTypeContainer) return 0;
    const uint64_t available = FileSize(file);
    uint8_t header[16];
    uint64_t total = 0;
    uint32_t count = 0;
    // The header check has to pass before count is used to size the directory buffer.
    if (!ReadExactly(file, header, sizeof header) || CheckContainerHeader(header, available, &total, &count)) {
        std::fseek(file, 0, SEEK_SET);
        return 0;
    }
    std::vector<uint8_t> entries(size_t(count) * 16);
    if (!ReadExactly(file, entries.data(), entries.size()) || CheckContainerEntries(entries.data(), count, total)) {
        std::fseek(file, 0, SEEK_SET);
        return 0;
    }
    const char* padded = PadChunkTag(tag);
    for (uint32_t i = 0; i < count; ++i) {
        // An entry holds its tag at 0, the offset from the file's start at 4 and the size at 8.
        // Entry 2 lies 48 bytes into the file, after the 16-byte header and two entries.
        const uint8_t* entry = entries.data() + 16 * size_t(i);
        const uint32_t size = ReadU32(entry + 8);
        // An empty chunk holds nothing, as in a container read into memory.
        if (size == 0 || std::memcmp(entry, padded, 4) != 0) continue;
        // The first non-empty match decides; if its seek fails, the search ends with the rewind
        // below.
        if (std::fseek(file, long(ReadU32(entry + 4)), SEEK_SET) != 0) break;
        return size;
    }
    std::fseek(file, 0, SEEK_SET);
    return 0;
}

uint32_t SeekImageData(std::FILE* file) {
    switch (PanoramaFileType(file)) {
    case ImageTypeBitmap:
    case ImageTypeJpeg:
    case ImageTypeVideoStream:
        return uint32_t(FileSize(file));
    case ImageTypeContainer:
        return SeekChunk("BTMP", file);
    default:
        return 0;
    }
}
