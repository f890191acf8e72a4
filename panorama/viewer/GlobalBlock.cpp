#include "GlobalBlock.h"

HGLOBAL AllocFixedBlock(size_t size)
{
    return GlobalAlloc(GMEM_FIXED, size);
}

void* LockBlock(HGLOBAL block)
{
    return GlobalLock(block);
}

void UnlockBlock(HGLOBAL block)
{
    GlobalUnlock(block);
}

void FreeBlock(HGLOBAL block)
{
    GlobalFree(block);
}
