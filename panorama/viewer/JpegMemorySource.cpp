/*
 * Feeds libjpeg a compressed stream straight from memory, without a copy, so the bytes must stay
 * in place until decoding ends. Attaching leaves the buffer empty; the first request for input
 * hands over the whole stream, and later requests yield a made-up end marker so that a picture cut
 * short can still finish.
 */
#include "JpegGlue.h"

namespace {

// An end-of-image marker for a stream cut short.
const JOCTET EndOfImage[2] = {0xFF, JPEG_EOI};

struct MemorySource {
    jpeg_source_mgr pub;
    // Bytes not yet handed to libjpeg: the full length or 0, nothing between.
    size_t remaining;
    const uint8_t* position;
    bool startOfFile;
};

void InitSource(j_decompress_ptr decompressor)
{
    reinterpret_cast<MemorySource*>(decompressor->src)->startOfFile = true;
}

// The whole stream in one piece: libjpeg's fast entropy decoder works only while plenty of bytes
// are in the buffer.
boolean FillInputBuffer(j_decompress_ptr decompressor)
{
    auto* src = reinterpret_cast<MemorySource*>(decompressor->src);
    if (src->remaining == 0) {
        // Nothing delivered since InitSource means an empty stream, which is fatal; ERREXIT does
        // not return.
        if (src->startOfFile)
            ERREXIT(decompressor, JERR_INPUT_EMPTY);
        WARNMS(decompressor, JWRN_JPEG_EOF);
        src->pub.next_input_byte = EndOfImage;
        src->pub.bytes_in_buffer = sizeof(EndOfImage);
    } else {
        src->pub.next_input_byte = src->position;
        src->pub.bytes_in_buffer = src->remaining;
        src->position += src->remaining;
        src->remaining = 0;
    }
    src->startOfFile = false;
    return TRUE;
}

void SkipInputData(j_decompress_ptr decompressor, long count)
{
    auto* src = reinterpret_cast<MemorySource*>(decompressor->src);
    if (count <= 0)
        return;
    // A skip past the end uses up end markers of two bytes: with 100 bytes buffered, a skip of 110
    // leaves 10, then 8, 6, 4 and 2, which the last marker covers.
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
    // An empty buffer makes libjpeg's first read call FillInputBuffer.
    src->pub.bytes_in_buffer = 0;
    src->pub.next_input_byte = nullptr;
}
