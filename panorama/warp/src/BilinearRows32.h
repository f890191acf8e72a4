// Row fillers of the 32-bit bilinear kernel for rows whose every read lies inside the panorama.
// Each draws the first pixels of the row in whole steps and tells how many it drew; the kernel
// draws the rest. They give exactly the pixels of the portable kernel.
#pragma once

#include <cstdint>

#include "wintypes.h"

namespace warp::detail {

// Rows of the panorama a fixed number of pixels apart: row firstRow + r begins at top + r * step.
struct EvenRows32 {
    const DWORD* top;
    int64_t step;
    int64_t firstRow;
};

#if defined(__x86_64__) || defined(__i386__)
// Eight pixels per step; only for processors with AVX2, and only for rows whose reads all lie in
// the even rows.
void FillBilinearRow32Avx2(DWORD* out, const EvenRows32& rows, int64_t s, int64_t t, int64_t ds, int64_t dt, int32_t w,
                           int32_t& done);
#endif

}  // namespace warp::detail
