// The heap a piece of work needs at its peak, counted through malloc for every library alike (the
// C++ allocator, zlib and C libraries all allocate through it), so two readers compare fairly.
#pragma once

#include <cstddef>

namespace peakmemory {

// Counting runs only between Start and Stop, so that the work timed elsewhere pays nothing for it.
void Start();
// The most the heap held beyond what it held at Start, in bytes.
std::size_t Stop();

template <class Work>
std::size_t PeakOf(Work&& work) {
    Start();
    work();
    return Stop();
}

}  // namespace peakmemory
