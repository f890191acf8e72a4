// Row fillers of the 32-bit bilinear kernel for rows whose every read lies inside the panorama.
// Each draws the first pixels of the row in whole steps and tells how many it drew; the kernel
// draws the rest. They give exactly the pixels of the portable kernel.
#pragma once

#include <cstdint>

#include "wintypes.h"

namespace warp::detail {

#if defined(__x86_64__) || defined(__i386__)
// Eight pixels per step; only for processors with AVX2.
void FillBilinearRow32Avx2(DWORD* out, DWORD* const* rows, int64_t s, int64_t t, int64_t ds, int64_t dt,
                           int32_t w, int32_t& done);
#endif

}  // namespace warp::detail
