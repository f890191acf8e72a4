#include <cstring>

#include "JpegGlue.h"

namespace {

constexpr size_t StagingSize = 4096;

struct MemorySource {
    jpeg_source_mgr pub;
    size_t remaining;
    const uint8_t* position;
    JOCTET* staging;
    bool startOfFile;
};

void InitSource(j_decompress_ptr decompressor)
{
    reinterpret_cast<MemorySource*>(decompressor->src)->startOfFile = true;
}

boolean FillInputBuffer(j_decompress_ptr decompressor)
{
    auto* src = reinterpret_cast<MemorySource*>(decompressor->src);
    size_t length = src->remaining < StagingSize ? src->remaining : StagingSize;
    if (length == 0) {
        if (src->startOfFile)
            ERREXIT(decompressor, JERR_INPUT_EMPTY);
        WARNMS(decompressor, JWRN_JPEG_EOF);
        src->staging[0] = 0xFF;
        src->staging[1] = JPEG_EOI;
        length = 2;
    } else {
        std::memcpy(src->staging, src->position, length);
        src->position += length;
        src->remaining -= length;
    }
    src->pub.next_input_byte = src->staging;
    src->pub.bytes_in_buffer = length;
    src->startOfFile = false;
    return TRUE;
}

void SkipInputData(j_decompress_ptr decompressor, long count)
{
    auto* src = reinterpret_cast<MemorySource*>(decompressor->src);
    if (count <= 0)
        return;
    while (size_t(count) > src->pub.bytes_in_buffer) {
        count -= long(src->pub.bytes_in_buffer);
        FillInputBuffer(decompressor);
    }
    src->pub.next_input_byte += count;
    src->pub.bytes_in_buffer -= size_t(count);
}

void TermSource(j_decompress_ptr) {}

}  // namespace

void AttachMemorySource(j_decompress_ptr decompressor, const uint8_t* stream, size_t length)
{
    if (decompressor->src == nullptr) {
        auto common = reinterpret_cast<j_common_ptr>(decompressor);
        auto* src = static_cast<MemorySource*>(
            decompressor->mem->alloc_small(common, JPOOL_PERMANENT, sizeof(MemorySource)));
        src->staging = static_cast<JOCTET*>(decompressor->mem->alloc_small(common, JPOOL_PERMANENT, StagingSize));
        decompressor->src = &src->pub;
    }
    auto* src = reinterpret_cast<MemorySource*>(decompressor->src);
    src->pub.init_source = InitSource;
    src->pub.fill_input_buffer = FillInputBuffer;
    src->pub.skip_input_data = SkipInputData;
    src->pub.resync_to_restart = jpeg_resync_to_restart;
    src->pub.term_source = TermSource;
    src->remaining = length;
    src->position = stream;
    src->pub.bytes_in_buffer = 0;
    src->pub.next_input_byte = nullptr;
}
