// The memory of read trees: nodes, their field objects, child lists and short value lists are
// cut one after another from blocks of kBlockBytes, so that a read costs one allocation every few
// hundred nodes rather than several a node, and a tree's objects lie together. A block counts its
// live objects and goes back to malloc with its last one, whatever order they are freed in and
// however long a user keeps some of them; the block objects are still cut from starts again at
// its beginning instead. Objects larger than kLargest bytes use malloc. Every object is freed with
// the size it was allocated with. One thread reads at a time, as for the atom table.
#pragma once

#include <cstddef>
#include <new>

namespace qvarena {

constexpr size_t kBlockBytes = 64 * 1024;
constexpr size_t kLargest = 2048;

// Aligned for any object of the reader (8 bytes); throws std::bad_alloc when memory runs out.
void* Allocate(size_t bytes);
void Free(void* object, size_t bytes);
// An object of newBytes holding the first bytes of the old one (null with oldBytes 0 for none):
// grown or shrunk in place when it is the last object cut from the current block.
void* Resize(void* object, size_t oldBytes, size_t newBytes);

// Blocks now taken from malloc, for tests.
int BlockCount();

}  // namespace qvarena

// A base whose classes' objects live in the arena (deleted through a virtual destructor or as
// their own class, so that the size is theirs).
class QvArenaObject {
public:
    static void* operator new(size_t bytes) { return qvarena::Allocate(bytes); }
    static void* operator new(size_t bytes, const std::nothrow_t&) noexcept;
    static void operator delete(void* object, size_t bytes) { qvarena::Free(object, bytes); }
};
