// Counts the heap by replacing glibc's allocation functions with ones that call its own and add
// up the usable size of each block.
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

std::atomic<std::size_t> current{0};
std::atomic<std::size_t> peak{0};

void* Counted(void* block) {
    if (block) {
        const std::size_t now = current.fetch_add(malloc_usable_size(block)) + malloc_usable_size(block);
        std::size_t seen = peak.load();
        while (now > seen && !peak.compare_exchange_weak(seen, now)) {
        }
    }
    return block;
}

void Uncount(void* block) {
    if (block) current.fetch_sub(malloc_usable_size(block));
}

}  // namespace

namespace peakmemory {

std::size_t Current() {
    return current.load();
}
std::size_t Peak() {
    return peak.load();
}
void StartPeak() {
    peak.store(current.load());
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
    Uncount(block);
    void* moved = __libc_realloc(block, size);
    // A failed realloc leaves the old block, which is still held.
    Counted(moved ? moved : (size ? block : nullptr));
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
