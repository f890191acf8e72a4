#include "warp/QuadKernels.h"

#include "QuadStepping.h"

namespace warp {

namespace {

using detail::FastAddress;
using detail::SafeAddress;

// Field masks of the packed formats: fields in one group cannot carry into each other while up
// to four samples are summed in 32 bits.
struct Fields8 {
    static constexpr uint32_t GroupA = 0xE3, GroupB = 0x1C;
    static constexpr uint32_t Each[3] = {0xE0, 0x1C, 0x03};
};
struct Fields15 {
    static constexpr uint32_t GroupA = 0x7C1F, GroupB = 0x3E0;
    static constexpr uint32_t Each[3] = {0x7C00, 0x3E0, 0x1F};
};
struct Fields16 {
    static constexpr uint32_t GroupA = 0xF81F, GroupB = 0x7E0;
    static constexpr uint32_t Each[3] = {0xF800, 0x7E0, 0x1F};
};

template <PixelFormat F>
struct FieldsOf;
template <>
struct FieldsOf<PixelFormat8> : Fields8 {};
template <>
struct FieldsOf<PixelFormat15> : Fields15 {};
template <>
struct FieldsOf<PixelFormat16> : Fields16 {};

struct Weights {
    uint32_t w00, w10, w01, w11;
};

inline Weights BilinearWeights(uint32_t fs, uint32_t ft) {
    const uint32_t p = (fs * ft) >> 16;
    return {p - fs - ft + 65536, fs - p, ft - p, p};
}

// --- nearest -----------------------------------------------------------------------------------

template <PixelFormat F>
struct Nearest {
    static constexpr int Extra = 0;
    template <class A>
    static PixelOf<F> Sample(const A& a, int64_t r, int64_t c, uint32_t, uint32_t) {
        return a.Row(r)[a.Column(c)];
    }
};

// --- average of up to four ---------------------------------------------------------------------

template <PixelFormat F>
struct Average {
    static constexpr int Extra = 1;
    using P = PixelOf<F>;
    using M = FieldsOf<F>;

    static uint32_t Mean(uint32_t sumA, uint32_t sumB, int shift) {
        return ((sumA >> shift) & M::GroupA) | ((sumB >> shift) & M::GroupB);
    }
    template <class A>
    static P Sample(const A& a, int64_t r, int64_t c, uint32_t fs, uint32_t ft) {
        const P* row0 = a.Row(r);
        const int64_t c0 = a.Column(c);
        const uint32_t p00 = row0[c0];
        const bool right = (fs & 0x8000) != 0, down = (ft & 0x8000) != 0;
        if (!right && !down) {
            return static_cast<P>(Mean(p00 & M::GroupA, p00 & M::GroupB, 0));
        }
        if (!down) {
            const uint32_t p10 = row0[a.Column(c + 1)];
            return static_cast<P>(Mean((p00 & M::GroupA) + (p10 & M::GroupA),
                                       (p00 & M::GroupB) + (p10 & M::GroupB), 1));
        }
        const P* row1 = a.Row(r + 1);
        const uint32_t p01 = row1[c0];
        if (!right) {
            return static_cast<P>(Mean((p00 & M::GroupA) + (p01 & M::GroupA),
                                       (p00 & M::GroupB) + (p01 & M::GroupB), 1));
        }
        const int64_t c1 = a.Column(c + 1);
        const uint32_t p10 = row0[c1], p11 = row1[c1];
        return static_cast<P>(
            Mean((p00 & M::GroupA) + (p10 & M::GroupA) + (p01 & M::GroupA) + (p11 & M::GroupA),
                 (p00 & M::GroupB) + (p10 & M::GroupB) + (p01 & M::GroupB) + (p11 & M::GroupB), 2));
    }
};

template <>
struct Average<PixelFormat24> {
    static constexpr int Extra = 1;
    template <class A>
    static Pixel24 Sample(const A& a, int64_t r, int64_t c, uint32_t fs, uint32_t ft) {
        const Pixel24* row0 = a.Row(r);
        const int64_t c0 = a.Column(c);
        const bool right = (fs & 0x8000) != 0, down = (ft & 0x8000) != 0;
        const Pixel24* q[4] = {&row0[c0], nullptr, nullptr, nullptr};
        int n = 1;
        if (right) {
            q[n++] = &row0[a.Column(c + 1)];
        }
        if (down) {
            const Pixel24* row1 = a.Row(r + 1);
            q[n++] = &row1[c0];
            if (right) {
                q[n++] = &row1[a.Column(c + 1)];
            }
        }
        const int shift = n == 4 ? 2 : n == 2 ? 1 : 0;
        uint32_t b = 0, g = 0, red = 0;
        for (int k = 0; k < n; ++k) {
            b += q[k]->blue;
            g += q[k]->green;
            red += q[k]->red;
        }
        return {static_cast<BYTE>(b >> shift), static_cast<BYTE>(g >> shift),
                static_cast<BYTE>(red >> shift)};
    }
};

template <>
struct Average<PixelFormat32> {
    static constexpr int Extra = 1;
    // Bytes 0 and 2 are summed whole and shifted after the addition; bytes 1 and 3 are shifted
    // before it so that the top byte cannot overflow 32 bits.
    static uint32_t Mean(const uint32_t* p, int n, int shift) {
        uint32_t even = 0, odd = 0;
        for (int k = 0; k < n; ++k) {
            even += p[k] & 0xFF00FFu;
            odd += (p[k] & 0xFF00FF00u) >> shift;
        }
        return ((even >> shift) & 0xFF00FFu) | (odd & 0xFF00FF00u);
    }
    template <class A>
    static DWORD Sample(const A& a, int64_t r, int64_t c, uint32_t fs, uint32_t ft) {
        const DWORD* row0 = a.Row(r);
        const int64_t c0 = a.Column(c);
        const bool right = (fs & 0x8000) != 0, down = (ft & 0x8000) != 0;
        if (!right && !down) {
            return row0[c0];
        }
        uint32_t p[4] = {row0[c0], 0, 0, 0};
        int n = 1;
        if (right) {
            p[n++] = row0[a.Column(c + 1)];
        }
        if (down) {
            const DWORD* row1 = a.Row(r + 1);
            p[n++] = row1[c0];
            if (right) {
                p[n++] = row1[a.Column(c + 1)];
            }
        }
        return Mean(p, n, n == 4 ? 2 : 1);
    }
};

// --- bilinear ----------------------------------------------------------------------------------

template <PixelFormat F>
struct Bilinear {
    static constexpr int Extra = 1;
    using P = PixelOf<F>;
    using M = FieldsOf<F>;
    template <class A>
    static P Sample(const A& a, int64_t r, int64_t c, uint32_t fs, uint32_t ft) {
        const P* row0 = a.Row(r);
        const P* row1 = a.Row(r + 1);
        const int64_t c0 = a.Column(c), c1 = a.Column(c + 1);
        const uint32_t p00 = row0[c0], p10 = row0[c1], p01 = row1[c0], p11 = row1[c1];
        const Weights w = BilinearWeights(fs, ft);
        uint32_t out = 0;
        for (uint32_t m : M::Each) {
            const uint32_t sum = (p00 & m) * w.w00 + (p10 & m) * w.w10 + (p01 & m) * w.w01 +
                                 (p11 & m) * w.w11;
            out |= (sum >> 16) & m;
        }
        return static_cast<P>(out);
    }
};

template <>
struct Bilinear<PixelFormat24> {
    static constexpr int Extra = 1;
    static BYTE Mix(BYTE a, BYTE b, BYTE c, BYTE d, const Weights& w) {
        return static_cast<BYTE>((a * w.w00 + b * w.w10 + c * w.w01 + d * w.w11) >> 16);
    }
    template <class A>
    static Pixel24 Sample(const A& a, int64_t r, int64_t c, uint32_t fs, uint32_t ft) {
        const Pixel24* row0 = a.Row(r);
        const Pixel24* row1 = a.Row(r + 1);
        const int64_t c0 = a.Column(c), c1 = a.Column(c + 1);
        const Pixel24 p00 = row0[c0], p10 = row0[c1], p01 = row1[c0], p11 = row1[c1];
        const Weights w = BilinearWeights(fs, ft);
        return {Mix(p00.blue, p10.blue, p01.blue, p11.blue, w),
                Mix(p00.green, p10.green, p01.green, p11.green, w),
                Mix(p00.red, p10.red, p01.red, p11.red, w)};
    }
};

template <>
struct Bilinear<PixelFormat32> {
    static constexpr int Extra = 1;
    // Bytes 0 and 2 (and 1 and 3) travel in the two 32-bit halves of one 64-bit word, where each
    // weighted sum (below 2^24) has room.
    static uint64_t Even(uint32_t p) {
        const uint64_t x = p;
        return (x | (x << 16)) & 0x000000FF000000FFull;
    }
    static uint64_t Odd(uint32_t p) {
        const uint64_t x = p >> 8;
        return (x | (x << 16)) & 0x000000FF000000FFull;
    }
    template <class A>
    static DWORD Sample(const A& a, int64_t r, int64_t c, uint32_t fs, uint32_t ft) {
        const DWORD* row0 = a.Row(r);
        const DWORD* row1 = a.Row(r + 1);
        const int64_t c0 = a.Column(c), c1 = a.Column(c + 1);
        const uint32_t p00 = row0[c0], p10 = row0[c1], p01 = row1[c0], p11 = row1[c1];
        const Weights w = BilinearWeights(fs, ft);
        const uint64_t even =
            Even(p00) * w.w00 + Even(p10) * w.w10 + Even(p01) * w.w01 + Even(p11) * w.w11;
        const uint64_t odd =
            Odd(p00) * w.w00 + Odd(p10) * w.w10 + Odd(p01) * w.w01 + Odd(p11) * w.w11;
        const uint32_t e = static_cast<uint32_t>(((even >> 16) & 0xFF) | ((even >> 32) & 0xFF0000));
        const uint32_t o = static_cast<uint32_t>(((odd >> 8) & 0xFF00) | ((odd >> 24) & 0xFF000000));
        return e | o;
    }
};

// --- the common stepping -----------------------------------------------------------------------

template <PixelFormat F, class Sampler, class Address>
void StepQuad(const PixelImage<F>& destination, int32_t x, int32_t y, int32_t w, int32_t h,
              const Address& address, detail::QuadSteps q) {
    for (int32_t j = 0; j < h; ++j) {
        PixelOf<F>* out = destination.Row(y + j) + x;
        int64_t s = q.s, t = q.t;
        for (int32_t i = 0; i < w; ++i) {
            out[i] = Sampler::Sample(address, t >> FixedShift, s >> FixedShift,
                                     static_cast<uint32_t>(s & 0xFFFF), static_cast<uint32_t>(t & 0xFFFF));
            s += q.ds;
            t += q.dt;
        }
        q.s += q.dsl;
        q.t += q.dtl;
        q.ds += q.dds;
        q.dt += q.ddt;
    }
}

template <PixelFormat F, class Sampler>
void ResampleQuad(const PixelImage<F>& destination, int32_t x, int32_t y, int32_t w, int32_t h,
                  const PixelImage<F>& source, const QuadCorners& corners) {
    if (!detail::QuadInside(destination, x, y, w, h) || !source.HasPixels()) {
        return;
    }
    detail::QuadSteps q = detail::ComputeQuadSteps(w, h, corners);
    // Columns are addressed inside the stored band.
    q.s -= int64_t{source.ColumnOffset()} << FixedShift;
    const detail::Reach columns = detail::ReachOf(q.s, q.dsl, q.ds, q.dds, w, h);
    const detail::Reach rows = detail::ReachOf(q.t, q.dtl, q.dt, q.ddt, w, h);
    if (detail::ReadsInside(source, columns, rows, Sampler::Extra)) {
        StepQuad<F, Sampler>(destination, x, y, w, h, FastAddress<F>{source.Rows()}, q);
    } else {
        StepQuad<F, Sampler>(destination, x, y, w, h, SafeAddress<F>(source), q);
    }
}

}  // namespace

#define WARP_QUAD_KERNEL(name, format, sampler)                                                  \
    void name(const PixelImage<format>& destination, int32_t x, int32_t y, int32_t w, int32_t h, \
              const PixelImage<format>& source, const QuadCorners& corners) {                    \
        ResampleQuad<format, sampler<format>>(destination, x, y, w, h, source, corners);         \
    }

WARP_QUAD_KERNEL(NearestQuad8, PixelFormat8, Nearest)
WARP_QUAD_KERNEL(AverageQuad8, PixelFormat8, Average)
WARP_QUAD_KERNEL(BilinearQuad8, PixelFormat8, Bilinear)
WARP_QUAD_KERNEL(NearestQuad15, PixelFormat15, Nearest)
WARP_QUAD_KERNEL(AverageQuad15, PixelFormat15, Average)
WARP_QUAD_KERNEL(BilinearQuad15, PixelFormat15, Bilinear)
WARP_QUAD_KERNEL(NearestQuad16, PixelFormat16, Nearest)
WARP_QUAD_KERNEL(AverageQuad16, PixelFormat16, Average)
WARP_QUAD_KERNEL(BilinearQuad16, PixelFormat16, Bilinear)
WARP_QUAD_KERNEL(NearestQuad24, PixelFormat24, Nearest)
WARP_QUAD_KERNEL(AverageQuad24, PixelFormat24, Average)
WARP_QUAD_KERNEL(BilinearQuad24, PixelFormat24, Bilinear)
WARP_QUAD_KERNEL(NearestQuad32, PixelFormat32, Nearest)
WARP_QUAD_KERNEL(AverageQuad32, PixelFormat32, Average)
WARP_QUAD_KERNEL(BilinearQuad32, PixelFormat32, Bilinear)

#undef WARP_QUAD_KERNEL

}  // namespace warp
