// Decodes the input as the viewer engine takes a picture from memory (a BMP file, a packed DIB or a
// JPEG stream) for every screen depth: damaged pictures are refused without reading outside them.
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "GlobalBlock.h"
#include "JpegCodec.h"
#include "screendepth.h"

namespace {

// Hostile JPEG headers may announce pictures of gigabytes; a real panorama is far smaller.
constexpr DWORD largestJpeg = 8u << 20;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size >= 4 && data[0] == 0xFF && data[1] == 0xD8) {
        BITMAPINFOHEADER header;
        const DWORD needed = DecodeJpegToDib(data, DWORD(size), &header, nullptr, 32, 0, nullptr);
        if (needed == 0 || needed > largestJpeg) return 0;
    }
    for (int16_t depth : {8, 15, 16, 24, 32}) {
        const char* error = nullptr;
        int16_t target = depth;
        FreeBlock(DecodeImageBlock(data, size, target, &error));
    }
    return 0;
}
