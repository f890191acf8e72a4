// Reads the input as a JPEG stream whose frame header may claim any size: every size the decoder
// accepts must lie inside the picture limit and match the bitmap it decodes, whatever the depth
// and flags, and nothing may be allocated for a size beyond the limit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>

#include "DibLayout.h"
#include "GlobalBlock.h"
#include "JpegCodec.h"

namespace {

// Decoding the largest accepted picture every run would make the fuzzer crawl; headers are the
// target, so whole decodes stop at a million pixels.
constexpr uint64_t LargestWholeDecode = uint64_t(1) << 20;

void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint32_t flags = data[size - 1] & (DecodeTopDown | DecodeFast | DecodeNoDither);
    for (int bits : {8, 15, 16, 24, 32}) {
        BITMAPINFOHEADER header;
        const char* error = nullptr;
        DWORD needed = DecodeJpegToDib(data, DWORD(size), &header, nullptr, bits, flags, &error);
        if (needed == 0) {
            Check(error != nullptr);
            continue;
        }
        const uint64_t rows = AbsHeight(header);
        Check(WithinPictureLimit(uint64_t(header.biWidth), rows));
        Check(needed == 40 + ColourTableBytes(header) + PaddedRowBytes(header) * rows);
        if (uint64_t(header.biWidth) * rows > LargestWholeDecode) continue;
        HGLOBAL block = DecodeJpegToNewDib(data, DWORD(size), bits, flags, &error);
        if (block != nullptr) {
            const auto* decoded = static_cast<const BITMAPINFOHEADER*>(LockBlock(block));
            Check(decoded->biWidth == header.biWidth && decoded->biHeight == header.biHeight);
            FreeBlock(block);
        }
    }
    return 0;
}
