/*
 * Hands out small objects by advancing a pointer through large aligned blocks and passes requests
 * above kLargest to malloc. Freeing finds the block by masking the address and lowers its live
 * count; space is reclaimed only when that count reaches zero. Callers must give Free and Resize
 * the size they asked for, since no size is stored and it decides which path applies. The state is
 * unlocked globals, so calls must not overlap.
 */
#include "qvarena.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define QV_ARENA_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QV_ARENA_ASAN 1
#endif
#endif
#ifdef QV_ARENA_ASAN
#include <sanitizer/asan_interface.h>
#define QV_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define QV_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define QV_POISON(p, n) ((void)(p), (void)(n))
#define QV_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace qvarena {

namespace {

// Objects in blocks get this alignment and no more, so a type that needs 16 bytes cannot rely on
// it. It must be a power of two for the masks.
constexpr size_t kAlign = 8;

// Blocks are aligned to their size, so that an object finds its block from its address.
struct Block {
    size_t liveObjects;
};

// Keeps the first object clear of the header and aligned: a header of 4 or 8 bytes gives 8.
constexpr size_t kFirstObject = (sizeof(Block) + kAlign - 1) & ~(kAlign - 1);

Block* current = nullptr;
char* next = nullptr;  // the first free byte of the current block
int blockCount = 0;

size_t Rounded(size_t bytes) {
    // 13 becomes 20 and is masked down to 16, while 8 stays 8. 0 stays 0, so callers pass 1 to
    // give empty objects their own address.
    return (bytes + kAlign - 1) & ~(kAlign - 1);
}

char* BlockEnd(Block* block) {
    return reinterpret_cast<char*>(block) + kBlockBytes;
}

Block* BlockOf(void* object) {
    // Works only for addresses inside a block and a power-of-two kBlockBytes; a malloc pointer
    // would yield a bogus header.
    return reinterpret_cast<Block*>(reinterpret_cast<uintptr_t>(object) & ~uintptr_t{kBlockBytes - 1});
}

void Restart(Block* block) {
    next = reinterpret_cast<char*>(block) + kFirstObject;
    QV_POISON(next, kBlockBytes - kFirstObject);
}

// The block being filled goes with the module when nothing lives in it; a block still holding
// objects then goes with its last one.
struct ModuleEnd {
    ~ModuleEnd() {
        if (current && current->liveObjects == 0) {
            --blockCount;
            std::free(current);
        }
        // With current cleared, a later Free treats a surviving block as any other and releases it
        // with its last object, and a later Allocate starts a new block.
        current = nullptr;
        next = nullptr;
    }
} moduleEnd;

void NewBlock() {
    void* memory = nullptr;
    if (posix_memalign(&memory, kBlockBytes, kBlockBytes) != 0) throw std::bad_alloc();
    ++blockCount;
    current = static_cast<Block*>(memory);
    current->liveObjects = 0;
    Restart(current);
}

}  // namespace

void* Allocate(size_t bytes) {
    if (bytes > kLargest) {
        void* object = std::malloc(bytes);
        if (!object) throw std::bad_alloc();
        return object;
    }
    const size_t size = Rounded(bytes ? bytes : 1);
    if (!current || next + size > BlockEnd(current)) {
        // A full block goes with its last object; an empty one is filled again.
        if (current && current->liveObjects == 0)
            Restart(current);
        else
            NewBlock();
    }
    char* object = next;
    next += size;
    ++current->liveObjects;
    // Only the requested bytes are opened, so under AddressSanitizer an overrun into the padding
    // is reported: of 16 bytes reserved for 13, the last 3 stay poisoned.
    QV_UNPOISON(object, bytes);
    return object;
}

void Free(void* object, size_t bytes) {
    if (!object) return;
    if (bytes > kLargest) {
        std::free(object);
        return;
    }
    QV_POISON(object, Rounded(bytes ? bytes : 1));
    Block* block = BlockOf(object);
    if (--block->liveObjects > 0) return;
    if (block == current) {
        // Keeping the emptied current block avoids a system call pair when one object is
        // repeatedly allocated and freed.
        Restart(block);
        return;
    }
    --blockCount;
    std::free(block);
}

void* Resize(void* object, size_t oldBytes, size_t newBytes) {
    if (!object) return Allocate(newBytes);
    if (oldBytes > kLargest && newBytes > kLargest) {
        void* moved = std::realloc(object, newBytes);
        if (!moved) throw std::bad_alloc();
        return moved;
    }
    // The newest object can grow or shrink in place by moving next, with the live count unchanged.
    // A new size of 0 takes the copying path.
    if (oldBytes <= kLargest && newBytes <= kLargest && newBytes > 0 &&
        static_cast<char*>(object) + Rounded(oldBytes ? oldBytes : 1) == next &&
        static_cast<char*>(object) + Rounded(newBytes) <= BlockEnd(current)) {
        char* end = next;
        next = static_cast<char*>(object) + Rounded(newBytes);
        if (next < end) QV_POISON(next, static_cast<size_t>(end - next));
        QV_UNPOISON(object, newBytes);
        return object;
    }
    // Allocating before freeing leaves the old object intact if this throws.
    void* moved = Allocate(newBytes);
    std::memcpy(moved, object, oldBytes < newBytes ? oldBytes : newBytes);
    Free(object, oldBytes);
    return moved;
}

// Counts arena blocks only, not the large objects from malloc.
int BlockCount() {
    return blockCount;
}

}  // namespace qvarena

// Turns the exception into null, which makes a nothrow new expression skip the constructor;
// letting it escape a noexcept function would end the program.
void* QvArenaObject::operator new(size_t bytes, const std::nothrow_t&) noexcept {
    try {
        return qvarena::Allocate(bytes);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
