// Counts the heap by replacing glibc's allocation functions with ones that call its own and,
// while counting, add up the usable size of each block allocated and take off each one freed
// (blocks freed that were allocated before make the heap smaller than at the start).
#include "peakmemory.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include <malloc.h>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* block);
}

namespace {

std::atomic<bool> counting{false};
std::atomic<int64_t> held{0};
std::atomic<int64_t> most{0};

void* Counted(void* block) {
    if (block && counting.load(std::memory_order_relaxed)) {
        const auto size = static_cast<int64_t>(malloc_usable_size(block));
        const int64_t now = held.fetch_add(size) + size;
        int64_t seen = most.load();
        while (now > seen && !most.compare_exchange_weak(seen, now)) {
        }
    }
    return block;
}

void Uncount(void* block) {
    if (block && counting.load(std::memory_order_relaxed))
        held.fetch_sub(static_cast<int64_t>(malloc_usable_size(block)));
}

}  // namespace

namespace peakmemory {

void Start() {
    held = 0;
    most = 0;
    counting = true;
}

std::size_t Stop() {
    counting = false;
    return static_cast<std::size_t>(most.load());
}

}  // namespace peakmemory

extern "C" {

void* malloc(std::size_t size) {
    return Counted(__libc_malloc(size));
}

void* calloc(std::size_t count, std::size_t size) {
    return Counted(__libc_calloc(count, size));
}

void* realloc(void* block, std::size_t size) {
    const int64_t before =
        block && counting.load(std::memory_order_relaxed) ? static_cast<int64_t>(malloc_usable_size(block)) : 0;
    void* moved = __libc_realloc(block, size);
    // A failed realloc leaves the old block, which is still held.
    if (moved) {
        held.fetch_sub(before);
        Counted(moved);
    }
    return moved;
}

void free(void* block) {
    Uncount(block);
    __libc_free(block);
}

void* memalign(std::size_t alignment, std::size_t size) {
    return Counted(__libc_memalign(alignment, size));
}

void* aligned_alloc(std::size_t alignment, std::size_t size) {
    return Counted(__libc_memalign(alignment, size));
}

int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return EINVAL;
    void* block = Counted(__libc_memalign(alignment, size));
    if (!block && size) return ENOMEM;
    *out = block;
    return 0;
}

void* valloc(std::size_t size) {
    return Counted(__libc_memalign(4096, size));
}

void* pvalloc(std::size_t size) {
    return Counted(__libc_memalign(4096, (size + 4095) & ~std::size_t(4095)));
}
}
