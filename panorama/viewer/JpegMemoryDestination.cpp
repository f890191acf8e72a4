/*
 * Collects libjpeg's compressed output in a caller's global block by way of a small staging
 * buffer. The library fills the buffer, each full or final piece is appended to the block, and the
 * caller's pointer, size and count are updated through the addresses stored when attaching.
 * Attaching comes before compression starts, and those three variables must live until it ends.
 */
#include <cstring>

#include "GlobalBlock.h"
#include "JpegGlue.h"

namespace {

constexpr size_t StagingSize = 4096;

// pub must stay first: libjpeg knows only that part, and the callbacks cast its pointer back to
// the whole structure.
struct MemoryDestination {
    jpeg_destination_mgr pub;
    uint8_t** area;
    uint64_t* areaSize;
    uint64_t position;
    JOCTET* staging;
    uint64_t* count;
};

// The area starts at one byte per pixel, which a stream of high quality can exceed: grow it
// rather than write past it.
void Append(j_compress_ptr compressor, const JOCTET* bytes, size_t length)
{
    auto* dest = reinterpret_cast<MemoryDestination*>(compressor->dest);
    if (dest->position + length > *dest->areaSize) {
        // The position never exceeds the old size, so the new size holds the piece: 10000 bytes
        // and a piece of 4096 give 28192.
        uint64_t grown = (*dest->areaSize + length) * 2;
        auto* block = static_cast<uint8_t*>(LockBlock(AllocFixedBlock(size_t(grown))));
        if (block == nullptr)
            ERREXIT1(compressor, JERR_OUT_OF_MEMORY, 0);
        std::memcpy(block, *dest->area, size_t(dest->position));
        // Freed only after the copy; the address of a fixed block serves as its handle.
        FreeBlock(reinterpret_cast<HGLOBAL>(*dest->area));
        *dest->area = block;
        *dest->areaSize = grown;
    }
    std::memcpy(*dest->area + dest->position, bytes, length);
    dest->position += length;
    *dest->count += length;
}

void InitDestination(j_compress_ptr compressor)
{
    auto* dest = reinterpret_cast<MemoryDestination*>(compressor->dest);
    // Memory of the image pool goes when the image ends, so each image gets a new buffer.
    dest->staging = static_cast<JOCTET*>(
        compressor->mem->alloc_small(reinterpret_cast<j_common_ptr>(compressor), JPOOL_IMAGE, StagingSize));
    dest->pub.next_output_byte = dest->staging;
    dest->pub.free_in_buffer = StagingSize;
}

boolean EmptyOutputBuffer(j_compress_ptr compressor)
{
    auto* dest = reinterpret_cast<MemoryDestination*>(compressor->dest);
    // libjpeg expects the whole buffer to be written here, whatever free_in_buffer says.
    Append(compressor, dest->staging, StagingSize);
    dest->pub.next_output_byte = dest->staging;
    dest->pub.free_in_buffer = StagingSize;
    return TRUE;
}

void TermDestination(j_compress_ptr compressor)
{
    auto* dest = reinterpret_cast<MemoryDestination*>(compressor->dest);
    size_t staged = StagingSize - dest->pub.free_in_buffer;
    if (staged)
        Append(compressor, dest->staging, staged);
}

}  // namespace

void AttachMemoryDestination(j_compress_ptr compressor, uint8_t** area, uint64_t* areaSize,
                             uint64_t* count)
{
    // The permanent pool keeps the manager for later images; one already present must have been
    // made here.
    if (compressor->dest == nullptr)
        compressor->dest = static_cast<jpeg_destination_mgr*>(compressor->mem->alloc_small(
            reinterpret_cast<j_common_ptr>(compressor), JPOOL_PERMANENT, sizeof(MemoryDestination)));
    auto* dest = reinterpret_cast<MemoryDestination*>(compressor->dest);
    dest->pub.init_destination = InitDestination;
    dest->pub.empty_output_buffer = EmptyOutputBuffer;
    dest->pub.term_destination = TermDestination;
    dest->area = area;
    dest->areaSize = areaSize;
    dest->position = 0;
    dest->staging = nullptr;
    dest->count = count;
    *count = 0;
}
