// Panorama files for the loaders' tests, written into a folder of the test program's own.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

using Bytes = std::vector<uint8_t>;

inline void PutU32(Bytes& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = uint8_t(value >> (8 * i));
}

// A container of the chunks in order, with the given revision byte.
inline Bytes Container(const std::vector<std::pair<std::string, Bytes>>& chunks, uint8_t revision = 0) {
    const size_t directoryEnd = 16 + 16 * chunks.size();
    Bytes bytes(directoryEnd, 0);
    std::memcpy(bytes.data(), "HLGV", 4);
    PutU32(bytes, 8, uint32_t(chunks.size()));
    bytes[12] = revision;
    for (size_t i = 0; i < chunks.size(); ++i) {
        std::memcpy(bytes.data() + 16 + 16 * i, chunks[i].first.c_str(), 4);
        PutU32(bytes, 16 + 16 * i + 4, uint32_t(bytes.size()));
        PutU32(bytes, 16 + 16 * i + 8, uint32_t(chunks[i].second.size()));
        bytes.insert(bytes.end(), chunks[i].second.begin(), chunks[i].second.end());
    }
    PutU32(bytes, 4, uint32_t(bytes.size()));
    return bytes;
}

// A packed 24-bit DIB, rows padded, with a pattern.
inline Bytes PackedDib(int width, int height) {
    const size_t stride = (size_t(width) * 3 + 3) & ~size_t(3);
    Bytes bytes(40 + stride * height, 0);
    const BITMAPINFOHEADER header{40, width, height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    std::memcpy(bytes.data(), &header, 40);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = bytes.data() + 40 + y * stride + 3 * x;
            p[0] = uint8_t(x * 9), p[1] = uint8_t(y * 5), p[2] = uint8_t(x + y);
        }
    return bytes;
}

// The same DIB as a BMP file.
inline Bytes BmpFile(int width, int height) {
    const Bytes dib = PackedDib(width, height);
    Bytes bytes(14, 0);
    bytes[0] = 'B', bytes[1] = 'M';
    PutU32(bytes, 2, uint32_t(14 + dib.size()));
    PutU32(bytes, 10, 54);
    bytes.insert(bytes.end(), dib.begin(), dib.end());
    return bytes;
}

inline Bytes InitChunk(std::vector<int16_t> values) {
    Bytes bytes(2 * values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        bytes[2 * i] = uint8_t(uint16_t(values[i]));
        bytes[2 * i + 1] = uint8_t(uint16_t(values[i]) >> 8);
    }
    return bytes;
}

// A folder unique to this process, removed with everything in it at the end.
class PanoramaFolder {
public:
    PanoramaFolder()
        : path_(testing::TempDir() + "panorama-files-" + std::to_string(getpid()) + "-" + std::to_string(Count()++) +
                "/"),
          previous_(std::filesystem::current_path()) {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    // Loading a document makes its folder current: the folder before comes back.
    ~PanoramaFolder() {
        std::error_code ignored;
        std::filesystem::current_path(previous_, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    std::string Write(const std::string& name, const Bytes& bytes) const {
        std::ofstream(path_ + name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return path_ + name;
    }
    const std::string& Path() const { return path_; }

private:
    static int& Count() {
        static int count = 0;
        return count;
    }
    std::string path_;
    std::filesystem::path previous_;
};
