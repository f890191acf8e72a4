/*
 * Serves zeroed pixel bytes from calloc, refusing requests over a size cap and counting down a
 * shared test counter that can force failures.
 */
#include "pixelmemory.h"

#include <cstdlib>

namespace {

constexpr size_t LargestBuffer = size_t{1} << 31;
int successesLeft = -1;

}  // namespace

uint8_t* AllocatePixelMemory(size_t bytes)
{
    if (bytes > LargestBuffer) {
        return nullptr;
    }
    if (successesLeft == 0) {
        return nullptr;
    }
    if (successesLeft > 0) {
        --successesLeft;
    }
    // Zero bytes become one, so null still means failure.
    return static_cast<uint8_t*>(std::calloc(bytes ? bytes : 1, 1));
}

void FreePixelMemory(uint8_t* memory)
{
    std::free(memory);
}

void FailPixelMemoryAfter(int successes)
{
    successesLeft = successes;
}
