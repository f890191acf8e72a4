// The heap a piece of work needs at its peak, counted through malloc for every library alike (the
// C++ allocator, zlib and C libraries all allocate through it), so two readers compare fairly.
#pragma once

#include <cstddef>

namespace peakmemory {

// Bytes the heap holds now, and the most it held since the last StartPeak.
std::size_t Current();
std::size_t Peak();
void StartPeak();

// The peak the work adds to what the heap held before it, in bytes.
template <class Work>
std::size_t PeakOf(Work&& work) {
    const std::size_t before = Current();
    StartPeak();
    work();
    const std::size_t peak = Peak();
    return peak > before ? peak - before : 0;
}

}  // namespace peakmemory
