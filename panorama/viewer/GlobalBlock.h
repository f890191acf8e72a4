// Fixed global memory blocks: the handle is also the address. Every image block handed between
// the parts of the deliverable is one of these, freed by its receiver with FreeBlock.
//
// The platform offers no global-memory service yet, so the blocks come from the C heap, which
// has the same meaning for fixed blocks (locking gives the address, unlocking does nothing).
#pragma once

#include <cstddef>

#include <windows.h>

HGLOBAL AllocFixedBlock(size_t size);
void* LockBlock(HGLOBAL block);
void UnlockBlock(HGLOBAL block);
void FreeBlock(HGLOBAL block);
