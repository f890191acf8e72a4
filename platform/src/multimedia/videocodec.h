// Compressed video frames through the system's video codec manager: the library "MSvfw32.dll" in
// the program's folder, loaded by its full path (never by a bare name, which would be looked for
// in the current folder first) for a frame object's life. A sample is handed to its
// ICImageDecompress and must come back as a bottom-up or top-down 24-bit picture of the stream's
// size whose block holds all its rows; anything else gives no frame.
#pragma once

#include <cstddef>
#include <vector>

#include "windows.h"

namespace headless {

class VideoDecompressor {
public:
    VideoDecompressor();
    ~VideoDecompressor();
    VideoDecompressor(const VideoDecompressor&) = delete;
    VideoDecompressor& operator=(const VideoDecompressor&) = delete;

    bool available() const { return decompress_ != nullptr; }
    // The sample of the given format as bottom-up 24-bit rows padded to 4 bytes; false for none.
    bool decompress(const BITMAPINFOHEADER& format, const BYTE* sample, size_t size,
                    std::vector<BYTE>& rows) const;

private:
    using Decompress = HANDLE(WINAPI*)(HANDLE codec, UINT flags, BITMAPINFO* in, void* bits,
                                       BITMAPINFO* out);
    HMODULE library_ = nullptr;
    Decompress decompress_ = nullptr;
};

}  // namespace headless
