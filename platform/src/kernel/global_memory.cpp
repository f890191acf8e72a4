// Global and local memory. Local blocks are global blocks, as on the 32-bit platform. Every block
// is known to the table, so a stale or foreign handle fails with ERROR_INVALID_HANDLE instead of
// freeing memory the platform never gave out.
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "handle_table.h"
#include "windows.h"

namespace {

// The handle of a fixed block is its data address. A moveable block has a handle of its own, so
// data can change while the handle stays. Locks are counted for moveable blocks only.
struct Block {
    void* data = nullptr;
    SIZE_T size = 0;
    bool moveable = false;
    unsigned locks = 0;
};

std::mutex blockMutex;

std::unordered_map<uintptr_t, Block>& blocks()
{
    static auto* table = new std::unordered_map<uintptr_t, Block>;
    return *table;
}

// The caller holds blockMutex and must keep it while using the result, which points into the table
// and dies when the entry is erased.
Block* find(HGLOBAL handle)
{
    auto found = blocks().find(reinterpret_cast<uintptr_t>(handle));
    if (found == blocks().end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return &found->second;
}

void* allocate(UINT flags, SIZE_T bytes)
{
    // A zero-sized block still has an address of its own.
    void* data = (flags & GMEM_ZEROINIT) ? std::calloc(bytes ? bytes : 1, 1)
                                         : std::malloc(bytes ? bytes : 1);
    if (!data)
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return data;
}

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes)
{
    void* data = allocate(flags, bytes);
    if (!data)
        return nullptr;
    Block block{data, bytes, (flags & GMEM_MOVEABLE) != 0, 0};
    uintptr_t handle = block.moveable ? headless::nextHandleValue() : reinterpret_cast<uintptr_t>(data);
    std::lock_guard<std::mutex> lock(blockMutex);
    blocks().emplace(handle, block);
    return reinterpret_cast<HGLOBAL>(handle);
}

HGLOBAL GlobalReAlloc(HGLOBAL handle, SIZE_T bytes, UINT flags)
{
    std::lock_guard<std::mutex> lock(blockMutex);
    Block* block = find(handle);
    if (!block)
        return nullptr;
    // A fixed block or a locked one may not move unless the caller allows it: it only shrinks.
    bool mayMove = (block->moveable && block->locks == 0) || (flags & GMEM_MOVEABLE);
    if (!mayMove) {
        if (bytes > block->size) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        // Shrinking in place changes only the recorded size: a locked block of 100 bytes cut to 60
        // keeps its address and its memory.
        block->size = bytes;
        return handle;
    }
    // When realloc fails, the old memory stays valid and the table still describes it, so the
    // caller keeps a working handle.
    void* data = std::realloc(block->data, bytes ? bytes : 1);
    if (!data) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // Only the added part is cleared: growing from 10 to 16 bytes zeroes bytes 10 to 15. This
    // needs the old size, so it comes before the entry is updated.
    if ((flags & GMEM_ZEROINIT) && bytes > block->size)
        std::memset(static_cast<char*>(data) + block->size, 0, bytes - block->size);
    // A copy is taken because erasing the entry below ends the life of what block points to.
    Block moved = *block;
    moved.data = data;
    moved.size = bytes;
    if (moved.moveable)
        *block = moved;
    else {
        // The handle of a fixed block follows its address. The old entry goes first because
        // realloc may return the same address, and emplace would then keep the old size.
        blocks().erase(reinterpret_cast<uintptr_t>(handle));
        handle = reinterpret_cast<HGLOBAL>(data);
        blocks().emplace(reinterpret_cast<uintptr_t>(data), moved);
    }
    return handle;
}

LPVOID GlobalLock(HGLOBAL handle)
{
    std::lock_guard<std::mutex> lock(blockMutex);
    Block* block = find(handle);
    if (!block)
        return nullptr;
    if (block->moveable)
        ++block->locks;
    return block->data;
}

BOOL GlobalUnlock(HGLOBAL handle)
{
    std::lock_guard<std::mutex> lock(blockMutex);
    Block* block = find(handle);
    // Without an open lock the result is FALSE, so the count cannot drop below 0.
    if (!block || !block->moveable || block->locks == 0)
        return FALSE;
    --block->locks;
    // TRUE means still locked: after two locks the first unlock returns TRUE and the second FALSE.
    return block->locks != 0;
}

SIZE_T GlobalSize(HGLOBAL handle)
{
    std::lock_guard<std::mutex> lock(blockMutex);
    Block* block = find(handle);
    return block ? block->size : 0;
}

HGLOBAL GlobalFree(HGLOBAL handle)
{
    if (!handle)
        return nullptr;
    std::lock_guard<std::mutex> lock(blockMutex);
    Block* block = find(handle);
    // The result is reversed from most calls: the handle comes back on failure, null on success.
    // The lock count is not consulted, so a locked block is freed as well.
    if (!block)
        return handle;
    std::free(block->data);
    blocks().erase(reinterpret_cast<uintptr_t>(handle));
    return nullptr;
}

HLOCAL LocalAlloc(UINT flags, SIZE_T bytes)
{
    // The flags pass through unchanged, as the moveable and zero-fill bits have the same values
    // for local and global memory.
    return reinterpret_cast<HLOCAL>(GlobalAlloc(flags, bytes));
}

LPVOID LocalLock(HLOCAL handle)
{
    return GlobalLock(reinterpret_cast<HGLOBAL>(handle));
}

BOOL LocalUnlock(HLOCAL handle)
{
    return GlobalUnlock(reinterpret_cast<HGLOBAL>(handle));
}

SIZE_T LocalSize(HLOCAL handle)
{
    return GlobalSize(reinterpret_cast<HGLOBAL>(handle));
}

HLOCAL LocalFree(HLOCAL handle)
{
    // As with GlobalFree, null means success and the handle itself means failure.
    return reinterpret_cast<HLOCAL>(GlobalFree(reinterpret_cast<HGLOBAL>(handle)));
}
