/*
 * Turns a compressed picture into 24-bit rows, bottom row first, by way of ICImageDecompress in a
 * library beside the program. The constructor looks up the function once; if that fails,
 * decompress() returns false. Each result is checked against the requested layout before its
 * pixels are copied.
 */
#include "videocodec.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace headless {
namespace {

// Returns an empty string when the name cannot be read, fills the buffer and may be cut, or has no
// folder.
std::string codecManagerPath()
{
    char path[MAX_PATH + 1] = {};
    const DWORD length = GetModuleFileName(nullptr, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return std::string();
    const std::string program(path);
    const size_t slash = program.find_last_of("\\/");
    return slash == std::string::npos ? std::string()
                                      : program.substr(0, slash + 1) + "MSvfw32.dll";
}

// Rows are padded to 4 bytes: 3 pixels need 9 bytes and take 12.
uint64_t rowBytes24(int64_t width)
{
    return uint64_t((width * 24 + 31) / 32) * 4;
}

}  // namespace

VideoDecompressor::VideoDecompressor()
{
    const std::string path = codecManagerPath();
    if (path.empty() || !(library_ = LoadLibrary(path.c_str())))
        return;
    decompress_ = reinterpret_cast<Decompress>(
        reinterpret_cast<void*>(GetProcAddress(library_, "ICImageDecompress")));
    // Keeps the library only together with its function.
    if (!decompress_) {
        FreeLibrary(library_);
        library_ = nullptr;
    }
}

VideoDecompressor::~VideoDecompressor()
{
    if (library_)
        FreeLibrary(library_);
}

bool VideoDecompressor::decompress(const BITMAPINFOHEADER& format, const BYTE* sample, size_t size,
                                   std::vector<BYTE>& rows) const
{
    if (!decompress_ || size > 0xFFFFFFFF)
        return false;
    BITMAPINFOHEADER in = format;
    // The codec learns the sample's length from this field.
    in.biSizeImage = DWORD(size);
    // Widened before abs, since the lowest 32-bit height has no positive counterpart.
    const int64_t width = format.biWidth, height = std::abs(int64_t(format.biHeight));
    BITMAPINFOHEADER out{};
    out.biSize = sizeof out;
    out.biWidth = format.biWidth;
    out.biHeight = LONG(height);
    out.biPlanes = 1;
    out.biBitCount = 24;
    out.biCompression = BI_RGB;
    HANDLE block = decompress_(nullptr, 0, reinterpret_cast<BITMAPINFO*>(&in),
                               const_cast<BYTE*>(sample), reinterpret_cast<BITMAPINFO*>(&out));
    if (!block)
        return false;
    const uint64_t stride = rowBytes24(width);
    const auto* picture = static_cast<const BYTE*>(GlobalLock(block));
    bool good = false;
    // The size is tested before the header is read, and again below before the pixels are.
    if (picture && GlobalSize(block) >= sizeof(BITMAPINFOHEADER)) {
        BITMAPINFOHEADER header;
        std::memcpy(&header, picture, sizeof header);
        good = header.biSize == sizeof header && header.biWidth == out.biWidth &&
               std::abs(int64_t(header.biHeight)) == height && header.biBitCount == 24 &&
               header.biCompression == BI_RGB &&
               GlobalSize(block) >= sizeof header + stride * uint64_t(height);
        if (good) {
            rows.resize(size_t(stride * uint64_t(height)));
            const BYTE* pixels = picture + sizeof header;
            for (int64_t y = 0; y < height; ++y) {
                // A negative height means top row first, so the rows are turned over: of 3 rows,
                // row 0 comes from row 2.
                const int64_t from = header.biHeight < 0 ? height - 1 - y : y;
                std::memcpy(rows.data() + stride * uint64_t(y), pixels + stride * uint64_t(from),
                            size_t(stride));
            }
        }
    }
    GlobalUnlock(block);
    // The returned block belongs to the caller and is freed for bad results too.
    GlobalFree(block);
    return good;
}

}  // namespace headless
