/*
 * Wraps malloc and free, with the pointer itself serving as the handle.
 */
#include "GlobalBlock.h"

#include <cstdlib>

HGLOBAL AllocFixedBlock(size_t size)
{
    // malloc(0) may return null, which callers take for lack of memory.
    return static_cast<HGLOBAL>(std::malloc(size ? size : 1));
}

void* LockBlock(HGLOBAL block)
{
    return block;
}

void UnlockBlock(HGLOBAL) {}

void FreeBlock(HGLOBAL block)
{
    std::free(block);
}
