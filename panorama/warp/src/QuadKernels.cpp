/*
 * Draws a rectangle of the destination by walking through the source in fixed-point steps, with
 * nearest, averaging or bilinear sampling for five pixel formats. ResampleQuad turns the corner
 * coordinates into steps, works out which source rows and columns they reach, and picks direct or
 * guarded addressing for the whole quad. StepQuad then walks the rows, prefetching ahead on the
 * direct path, and hands the row and column with their 16-bit fractions to a sampler. The 32-bit
 * bilinear sampler may first fill the start of a row with vector code, after which the pixel loop
 * finishes the rest.
 */
#include "warp/QuadKernels.h"

#include <cstdlib>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "BilinearRows32.h"
#include "QuadStepping.h"
#include "warp/ProcessorFeatures.h"

namespace warp {

namespace {

using detail::FastAddress;
using detail::SafeAddress;

constexpr bool HaveSse2 =
#if defined(__SSE2__)
    true;
#else
    false;
#endif

// A sampler may draw whole rows of the fast path itself (FillsRows); the others go pixel by pixel.
template <class Sampler>
constexpr bool FillsRowsOf() {
    // A sampler without the member counts as false, so only those that fill rows need to declare
    // it.
    if constexpr (requires { Sampler::FillsRows; }) {
        return Sampler::FillsRows;
    } else {
        return false;
    }
}

// Field masks of the packed formats: fields in one group cannot carry into each other while up
// to four samples are summed in 32 bits.
struct Fields8 {
    // Four low fields of 3 sum to 12, which uses bits 2 and 3. GroupB owns those bits, so the
    // fields of GroupA need separate sums from it.
    static constexpr uint32_t GroupA = 0xE3, GroupB = 0x1C;
    static constexpr uint32_t Each[3] = {0xE0, 0x1C, 0x03};
};
struct Fields15 {
    // Four fields of 31 sum to 124, seven bits wide, which still ends below the next field of the
    // same group at bit 10.
    static constexpr uint32_t GroupA = 0x7C1F, GroupB = 0x3E0;
    static constexpr uint32_t Each[3] = {0x7C00, 0x3E0, 0x1F};
};
struct Fields16 {
    static constexpr uint32_t GroupA = 0xF81F, GroupB = 0x7E0;
    static constexpr uint32_t Each[3] = {0xF800, 0x7E0, 0x1F};
};

// Left undefined in general, so a packed sampler used with a format that has no masks fails to
// compile.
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

// The fractions must be below 65536, which keeps their product within 32 bits. The other three
// weights are derived from the truncated p, so the four add up to exactly 65536 and a flat area
// keeps its colour. For fs = 32768 and ft = 16384, p is 8192 and the weights are 24576, 24576,
// 8192 and 8192.
inline Weights BilinearWeights(uint32_t fs, uint32_t ft) {
    const uint32_t p = (fs * ft) >> 16;
    return {p - fs - ft + 65536, fs - p, ft - p, p};
}

// --- nearest -----------------------------------------------------------------------------------

template <PixelFormat F>
struct Nearest {
    // Extra is how many rows and columns beyond the base pixel a sampler may read. ResampleQuad
    // adds it to the reach before it allows unchecked addressing, so it must grow with the
    // sampler's footprint.
    static constexpr int Extra = 0;
    template <class A>
    static PixelOf<F> Sample(const A& a, int64_t r, int64_t c, uint32_t, uint32_t) {
        // The fractions are ignored, so the position is rounded down and not to the closest pixel.
        return a.Row(r)[a.Column(c)];
    }
};

// --- average of up to four ---------------------------------------------------------------------

template <PixelFormat F>
struct Average {
    static constexpr int Extra = 1;
    using P = PixelOf<F>;
    using M = FieldsOf<F>;

    // Shifting moves remainder bits of a field into the gap below it, and the masks remove them.
    // With 8-bit pixels 0xE0 and 0xC0 the sum 0x1A0 becomes 0xD0 after the shift and 0xC0 after
    // the mask, so 7 and 6 average to 6.
    static uint32_t Mean(uint32_t sumA, uint32_t sumB, int shift) {
        return ((sumA >> shift) & M::GroupA) | ((sumB >> shift) & M::GroupB);
    }
    template <class A>
    static P Sample(const A& a, int64_t r, int64_t c, uint32_t fs, uint32_t ft) {
        const P* row0 = a.Row(r);
        const int64_t c0 = a.Column(c);
        const uint32_t p00 = row0[c0];
        // The top bit of a fraction tells whether the position is at least half a pixel along.
        // Only then does the neighbour on that side join the average, with the same weight as the
        // base pixel.
        const bool right = (fs & 0x8000) != 0, down = (ft & 0x8000) != 0;
        if (!right && !down) {
            return static_cast<P>(Mean(p00 & M::GroupA, p00 & M::GroupB, 0));
        }
        if (!down) {
            const uint32_t p10 = row0[a.Column(c + 1)];
            return static_cast<P>(
                Mean((p00 & M::GroupA) + (p10 & M::GroupA), (p00 & M::GroupB) + (p10 & M::GroupB), 1));
        }
        // The row below is fetched only once it is known to be needed.
        const P* row1 = a.Row(r + 1);
        const uint32_t p01 = row1[c0];
        if (!right) {
            return static_cast<P>(
                Mean((p00 & M::GroupA) + (p01 & M::GroupA), (p00 & M::GroupB) + (p01 & M::GroupB), 1));
        }
        const int64_t c1 = a.Column(c + 1);
        const uint32_t p10 = row0[c1], p11 = row1[c1];
        return static_cast<P>(Mean((p00 & M::GroupA) + (p10 & M::GroupA) + (p01 & M::GroupA) + (p11 & M::GroupA),
                                   (p00 & M::GroupB) + (p10 & M::GroupB) + (p01 & M::GroupB) + (p11 & M::GroupB), 2));
    }
};

// The channels are separate bytes here, so they are summed one by one and no field masks are
// needed.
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
        // The count is 1, 2 or 4 and cannot be 3, because the diagonal pixel joins exactly when
        // both neighbours do. A shift therefore divides by the count.
        const int shift = n == 4 ? 2 : n == 2 ? 1 : 0;
        uint32_t b = 0, g = 0, red = 0;
        for (int k = 0; k < n; ++k) {
            b += q[k]->blue;
            g += q[k]->green;
            red += q[k]->red;
        }
        return {static_cast<BYTE>(b >> shift), static_cast<BYTE>(g >> shift), static_cast<BYTE>(red >> shift)};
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
            // Bits shifted out of a byte stay in the empty byte below it and carry back when
            // added, so the early shift loses nothing. Four bytes of 1 at bit 8 become 0x40 each
            // and add up to 0x100, which is 1 again.
            odd += (p[k] & 0xFF00FF00u) >> shift;
        }
        return ((even >> shift) & 0xFF00FFu) | (odd & 0xFF00FF00u);
    }
    template <class A>
    static DWORD Sample(const A& a, int64_t r, int64_t c, uint32_t fs, uint32_t ft) {
        const DWORD* row0 = a.Row(r);
        const int64_t c0 = a.Column(c);
        const bool right = (fs & 0x8000) != 0, down = (ft & 0x8000) != 0;
        // A single pixel is returned as it is, which leaves Mean with two or four pixels.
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
        // The second row and column are read even when their weight is zero, so they must be
        // addressable for positions on whole pixels too.
        const P* row1 = a.Row(r + 1);
        const int64_t c0 = a.Column(c), c1 = a.Column(c + 1);
        const uint32_t p00 = row0[c0], p10 = row0[c1], p01 = row1[c0], p11 = row1[c1];
        const Weights w = BilinearWeights(fs, ft);
        uint32_t out = 0;
        for (uint32_t m : M::Each) {
            // The weights total 65536, so a sum is at most the mask shifted left by 16 and fits 32
            // bits even for the mask 0xF800. The fields are weighted in place, and the final mask
            // cuts off the fraction below them: 31 and 0 at equal weight give 15.
            const uint32_t sum = (p00 & m) * w.w00 + (p10 & m) * w.w10 + (p01 & m) * w.w01 + (p11 & m) * w.w11;
            out |= (sum >> 16) & m;
        }
        return static_cast<P>(out);
    }
};

template <>
struct Bilinear<PixelFormat24> {
    static constexpr int Extra = 1;
    static BYTE Mix(BYTE a, BYTE b, BYTE c, BYTE d, const Weights& w) {
        // The largest sum is 255 x 65536, which fits 32 bits. The shift truncates and does not
        // round.
        return static_cast<BYTE>((a * w.w00 + b * w.w10 + c * w.w01 + d * w.w11) >> 16);
    }
    template <class A>
    static Pixel24 Sample(const A& a, int64_t r, int64_t c, uint32_t fs, uint32_t ft) {
        const Pixel24* row0 = a.Row(r);
        const Pixel24* row1 = a.Row(r + 1);
        const int64_t c0 = a.Column(c), c1 = a.Column(c + 1);
        const Pixel24 p00 = row0[c0], p10 = row0[c1], p01 = row1[c0], p11 = row1[c1];
        const Weights w = BilinearWeights(fs, ft);
        return {Mix(p00.blue, p10.blue, p01.blue, p11.blue, w), Mix(p00.green, p10.green, p01.green, p11.green, w),
                Mix(p00.red, p10.red, p01.red, p11.red, w)};
    }
};

// Bytes 0 and 2 (and 1 and 3) travel in the two 32-bit halves of one 64-bit word, where each
// weighted sum (below 2^24) has room.
struct Bilinear32Portable {
    // Byte 2 moves from bit 16 to bit 32 while byte 0 stays. For 0x44332211 the result is
    // 0x0000003300000011, and Odd gives 0x0000004400000022.
    static uint64_t Even(uint32_t p) {
        const uint64_t x = p;
        return (x | (x << 16)) & 0x000000FF000000FFull;
    }
    static uint64_t Odd(uint32_t p) {
        const uint64_t x = p >> 8;
        return (x | (x << 16)) & 0x000000FF000000FFull;
    }
    static DWORD Mix(uint32_t p00, uint32_t p10, uint32_t p01, uint32_t p11, uint32_t fs, uint32_t ft) {
        const Weights w = BilinearWeights(fs, ft);
        const uint64_t even = Even(p00) * w.w00 + Even(p10) * w.w10 + Even(p01) * w.w01 + Even(p11) * w.w11;
        const uint64_t odd = Odd(p00) * w.w00 + Odd(p10) * w.w10 + Odd(p01) * w.w01 + Odd(p11) * w.w11;
        // The whole part of each sum sits 16 bits above the start of its half, at bits 16 and 48.
        // The shifts take these straight to the bytes' final places, so e and o can be joined
        // without overlap.
        const uint32_t e = static_cast<uint32_t>(((even >> 16) & 0xFF) | ((even >> 32) & 0xFF0000));
        const uint32_t o = static_cast<uint32_t>(((odd >> 8) & 0xFF00) | ((odd >> 24) & 0xFF000000));
        return e | o;
    }
};

#if defined(__SSE2__)
// Four pixels per step. The weights of the four are computed side by side in 32-bit lanes and
// split into their high and low bytes, so that each fits a signed 16-bit lane (a weight reaches
// 65536); one multiply-add per half and byte pair then gives every byte's sum, joined exactly as
// 256 x high + low. The pixels' addresses are stepped in 64 bits like the portable kernel's, and
// only the fractions are taken from the 32-bit lanes.
class Bilinear32Sse2 {
public:
    // Handles whole groups of four and reports their number in done, which leaves up to three
    // pixels to the caller. It checks no address: for each pixel drawn, row r + 1 and column c + 1
    // must be readable.
    static void FillRow(DWORD* out, DWORD* const* rows, int64_t s, int64_t t, int64_t ds, int64_t dt, int32_t w,
                        int32_t& done) {
        const __m128i low16 = _mm_set1_epi32(0xFFFF), low8 = _mm_set1_epi32(0xFF), full = _mm_set1_epi32(65536);
        // Cutting the positions to 32 bits is harmless, because additions that wrap still leave
        // the low 16 bits right and nothing else is taken from these lanes.
        __m128i s4 = _mm_setr_epi32(static_cast<int>(s), static_cast<int>(s + ds), static_cast<int>(s + 2 * ds),
                                    static_cast<int>(s + 3 * ds));
        __m128i t4 = _mm_setr_epi32(static_cast<int>(t), static_cast<int>(t + dt), static_cast<int>(t + 2 * dt),
                                    static_cast<int>(t + 3 * dt));
        const __m128i ds4 = _mm_set1_epi32(static_cast<int>(4 * ds)), dt4 = _mm_set1_epi32(static_cast<int>(4 * dt));
        int32_t i = 0;
        for (; i + 4 <= w; i += 4) {
            const __m128i fs = _mm_and_si128(s4, low16), ft = _mm_and_si128(t4, low16);
            // The upper half of each 32-bit lane is zero after the mask, so the 16-bit multiply
            // leaves (fs x ft) >> 16 in the lower half and zero above, the same p as in
            // BilinearWeights.
            const __m128i p = _mm_mulhi_epu16(fs, ft);
            const __m128i w00 = _mm_add_epi32(_mm_sub_epi32(full, _mm_add_epi32(fs, ft)), p);
            const __m128i w10 = _mm_sub_epi32(fs, p), w01 = _mm_sub_epi32(ft, p);
            // The pairing follows the order in which Mix interleaves pixels: the left column takes
            // w00 with w01, and the right column takes w10 with w11, which is p. The high parts
            // reach 256 and the low parts 255.
            const Halves left{Join(_mm_srli_epi32(w00, 8), _mm_srli_epi32(w01, 8)),
                              Join(_mm_and_si128(w00, low8), _mm_and_si128(w01, low8))};
            const Halves right{Join(_mm_srli_epi32(w10, 8), _mm_srli_epi32(p, 8)),
                               Join(_mm_and_si128(w10, low8), _mm_and_si128(p, low8))};
            // The template argument is a shuffle pattern that repeats one lane four times: 0x00
            // selects the weights of the first pixel, 0x55 the second, 0xAA the third and 0xFF the
            // fourth.
            const __m128i r0 = Mix<0x00>(rows, s, t, left, right);
            const __m128i r1 = Mix<0x55>(rows, s + ds, t + dt, left, right);
            const __m128i r2 = Mix<0xAA>(rows, s + 2 * ds, t + 2 * dt, left, right);
            const __m128i r3 = Mix<0xFF>(rows, s + 3 * ds, t + 3 * dt, left, right);
            // The values are already between 0 and 255, so neither saturating pack changes them,
            // and the two packs keep the pixels in order.
            const __m128i packed = _mm_packus_epi16(_mm_packs_epi32(r0, r1), _mm_packs_epi32(r2, r3));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), packed);
            s += 4 * ds;
            t += 4 * dt;
            s4 = _mm_add_epi32(s4, ds4);
            t4 = _mm_add_epi32(t4, dt4);
        }
        // The caller must advance its own position by this many pixels, since s and t were passed
        // by value.
        done = i;
    }

private:
    struct Halves {
        __m128i high, low;
    };
    // Lane k of the result pairs a of pixel k with b of pixel k in its 16-bit halves.
    static __m128i Join(__m128i a, __m128i b) { return _mm_or_si128(a, _mm_slli_epi32(b, 16)); }

    template <int Lane>
    static __m128i Mix(DWORD* const* rows, int64_t s, int64_t t, const Halves& left, const Halves& right) {
        const int64_t r = t >> FixedShift, c = s >> FixedShift;
        // One unaligned 8-byte load brings both pixels of the row, at columns c and c + 1.
        const __m128i top = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(rows[r] + c));
        const __m128i bottom = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(rows[r + 1] + c));
        const __m128i zero = _mm_setzero_si128();
        // Interleaving the rows puts the upper and lower byte of a channel side by side, so one
        // multiply-add weights both and adds them.
        const __m128i pairs = _mm_unpacklo_epi8(top, bottom);
        const __m128i l = _mm_unpacklo_epi8(pairs, zero);  // (p00, p01) per byte
        const __m128i h = _mm_unpackhi_epi8(pairs, zero);  // (p10, p11) per byte
        const __m128i high = _mm_add_epi32(_mm_madd_epi16(l, _mm_shuffle_epi32(left.high, Lane)),
                                           _mm_madd_epi16(h, _mm_shuffle_epi32(right.high, Lane)));
        const __m128i low = _mm_add_epi32(_mm_madd_epi16(l, _mm_shuffle_epi32(left.low, Lane)),
                                          _mm_madd_epi16(h, _mm_shuffle_epi32(right.low, Lane)));
        // Joining the parts gives the same sum as the portable kernel, at most 255 x 65536, so the
        // results agree bit for bit and the two can meet within one row.
        return _mm_srli_epi32(_mm_add_epi32(_mm_slli_epi32(high, 8), low), 16);
    }
};
#endif

// The rows a quad reads, for the row fillers: the AVX2 filler addresses them without the row table
// where they all lie among the stored rows, evenly apart.
struct Bilinear32Rows {
    DWORD* const* table;
    // Tells whether evenRows was filled in; when false, only the table may be used.
    bool even;
    detail::EvenRows32 evenRows;
};

template <bool UseIntrinsics>
struct Bilinear32 {
    static constexpr int Extra = 1;
    // False for the portable variant and for builds without SSE2, which makes StepQuad skip
    // FillRow and draw the row through Sample.
    static constexpr bool FillsRows = UseIntrinsics && HaveSse2;
    using Rows = Bilinear32Rows;

    static Rows RowsOf(const PixelImage32& source, detail::Reach rows) {
        Rows r{source.Rows(), false, {}};
        const int64_t first = source.FirstStoredRow();
        // The extra row is the lower one that bilinear sampling reads. A quad that touches a row
        // outside the stored ones has to go through the table.
        r.even = rows.low >= first && rows.high + 1 <= source.LastStoredRow();
        if (r.even) {
            // The step is counted in pixels and not bytes. The divisor is made signed, as dividing
            // by a plain sizeof would turn a negative step into a huge unsigned number.
            r.evenRows = {source.Row(first), source.RowStep() / int64_t{sizeof(DWORD)}, first};
        }
        return r;
    }
    // Draws the first pixels of a row whose reads all lie inside the panorama; done tells how many.
    static void FillRow(DWORD* out, const Rows& rows, int64_t s, int64_t t, int64_t ds, int64_t dt, int32_t w,
                        int32_t& done) {
#if defined(__SSE2__)
#if defined(__x86_64__) || defined(__i386__)
        // Asked for each row, which costs one relaxed load. Uneven rows take the SSE2 filler even
        // when AVX2 is available.
        if (rows.even && Avx2Available()) {
            detail::FillBilinearRow32Avx2(out, rows.evenRows, s, t, ds, dt, w, done);
            return;
        }
#endif
        Bilinear32Sse2::FillRow(out, rows.table, s, t, ds, dt, w, done);
#else
        (void)out, (void)rows, (void)s, (void)t, (void)ds, (void)dt, (void)w;
        // Zero pixels drawn means that the pixel loop does the whole row.
        done = 0;
#endif
    }
    // Finishes what the row filler leaves over and draws whole quads on the guarded path, where
    // columns may wrap and the two pixels need not be adjacent.
    template <class A>
    static DWORD Sample(const A& a, int64_t r, int64_t c, uint32_t fs, uint32_t ft) {
        const DWORD* row0 = a.Row(r);
        const DWORD* row1 = a.Row(r + 1);
        const int64_t c0 = a.Column(c), c1 = a.Column(c + 1);
        return Bilinear32Portable::Mix(row0[c0], row0[c1], row1[c0], row1[c1], fs, ft);
    }
};

template <>
struct Bilinear<PixelFormat32> : Bilinear32<true> {};

// The portable form of the 32-bit kernel, kept callable beside the vector one.
template <PixelFormat F>
struct BilinearPortable : Bilinear32<false> {};

// --- the common stepping -----------------------------------------------------------------------

// Successive rows of a quad read rows of the panorama a whole stride apart, which no hardware
// prefetcher foresees: the fast path asks for the quad row PrefetchAhead below the one it draws,
// every source row its samples read, at points one cache line apart along the row and at its end.
// Inlined by force: GCC drops calls to a function that does nothing but prefetch.
constexpr int32_t PrefetchAhead = 4;

template <PixelFormat F, class Sampler>
[[gnu::always_inline]] inline void PrefetchQuadRow(const FastAddress<F>& address, const detail::QuadSteps& q,
                                                   int32_t ahead, int32_t w) {
    // These are the values that StepQuad's additions reach after ahead rows, so the prefetched
    // addresses match the later reads.
    const int64_t s0 = q.s + ahead * q.dsl, t0 = q.t + ahead * q.dtl;
    const int64_t ds = q.ds + ahead * q.dds, dt = q.dt + ahead * q.ddt;
    constexpr int64_t line = int64_t{64 / sizeof(PixelOf<F>)} << FixedShift;
    // Number of destination pixels that cross one cache line of the source. With 4-byte pixels and
    // a step of one source pixel this is 16. The inner maximum avoids a division by zero for a row
    // that stays in one column, and the clamp keeps the step between 1 and w.
    const int32_t step = static_cast<int32_t>(std::clamp<int64_t>(line / std::max<int64_t>(std::abs(ds), 1), 1, w));
    // Capping at w - 1 makes the loop land on the last pixel, which is its only exit: with w = 20
    // and a step of 16 it visits 0, 16 and 19. It needs w to be at least 1.
    for (int32_t i = 0;; i = std::min(i + step, w - 1)) {
        const bool last = i == w - 1;
        const int64_t r = (t0 + i * dt) >> FixedShift, c = ((s0 + i * ds) >> FixedShift) + (last ? Sampler::Extra : 0);
        // The prefetch itself cannot fault, but Row really reads the row table, so r must be a
        // valid row. That holds for rows of the quad once ReadsInside has accepted it.
        __builtin_prefetch(address.Row(r) + c);
        if constexpr (Sampler::Extra != 0) {
            __builtin_prefetch(address.Row(r + Sampler::Extra) + c);
        }
        if (last) {
            return;
        }
    }
}

// What a row-filling sampler is told of a quad's rows; nothing for the others.
struct NoRows {};

template <class Sampler, PixelFormat F>
auto RowsFor(const PixelImage<F>& source, detail::Reach rows) {
    if constexpr (FillsRowsOf<Sampler>()) {
        return Sampler::RowsOf(source, rows);
    } else {
        return NoRows{};
    }
}

// The steps are taken by value and serve as the running state. Only the direct path prefetches or
// calls a row filler; the guarded path samples pixel by pixel.
template <PixelFormat F, class Sampler, class Address, class Rows>
void StepQuad(const PixelImage<F>& destination, int32_t x, int32_t y, int32_t w, int32_t h, const Address& address,
              const Rows& fillRows, detail::QuadSteps q) {
    constexpr bool fast = std::is_same_v<Address, FastAddress<F>>;
    if constexpr (fast) {
        // The main loop asks only for rows PrefetchAhead below the current one, so the first rows
        // are requested here. A quad with fewer rows stops at h.
        for (int32_t j = 0; j < std::min(PrefetchAhead, h); ++j) {
            PrefetchQuadRow<F, Sampler>(address, q, j, w);
        }
    }
    for (int32_t j = 0; j < h; ++j) {
        if constexpr (fast) {
            if (j + PrefetchAhead < h) {
                PrefetchQuadRow<F, Sampler>(address, q, PrefetchAhead, w);
            }
        }
        PixelOf<F>* out = destination.Row(y + j) + x;
        int64_t s = q.s, t = q.t;
        int32_t i = 0;
        if constexpr (FillsRowsOf<Sampler>() && fast) {
            Sampler::FillRow(out, fillRows, s, t, q.ds, q.dt, w, i);
            // Moves the position past the pixels already filled, so the loop below carries on at
            // pixel i.
            s += i * q.ds;
            t += i * q.dt;
        }
        for (; i < w; ++i) {
            // The shift rounds down and the mask yields the matching fraction for negative
            // positions too: -1 gives pixel -1 with fraction 65535.
            out[i] = Sampler::Sample(address, t >> FixedShift, s >> FixedShift, static_cast<uint32_t>(s & 0xFFFF),
                                     static_cast<uint32_t>(t & 0xFFFF));
            s += q.ds;
            t += q.dt;
        }
        // The next row starts from the left edge and not from where the last one ended. Changing
        // ds and dt per row lets opposite edges of the quad differ in length and slope.
        q.s += q.dsl;
        q.t += q.dtl;
        q.ds += q.dds;
        q.dt += q.ddt;
    }
}

template <PixelFormat F, class Sampler>
void ResampleQuad(const PixelImage<F>& destination, int32_t x, int32_t y, int32_t w, int32_t h,
                  const PixelImage<F>& source, const QuadCorners& corners) {
    // A quad that sticks out of the destination is dropped whole, not clipped.
    if (!detail::QuadInside(destination, x, y, w, h) || !source.HasPixels()) {
        return;
    }
    detail::QuadSteps q = detail::ComputeQuadSteps(w, h, corners);
    // Columns are addressed inside the stored band.
    q.s -= int64_t{source.ColumnOffset()} << FixedShift;
    const detail::Reach columns = detail::ReachOf(q.s, q.dsl, q.ds, q.dds, w, h);
    const detail::Reach rows = detail::ReachOf(q.t, q.dtl, q.dt, q.ddt, w, h);
    // Decided once for the quad, which spares the pixel loop any bounds test. The reach must be
    // taken after the column offset is removed, since it is compared with the stored width.
    if (detail::ReadsInside(source, columns, rows, Sampler::Extra)) {
        StepQuad<F, Sampler>(destination, x, y, w, h, FastAddress<F>{source.Rows()}, RowsFor<Sampler>(source, rows), q);
    } else {
        StepQuad<F, Sampler>(destination, x, y, w, h, SafeAddress<F>(source), NoRows{}, q);
    }
}

}  // namespace

#define WARP_QUAD_KERNEL(name, format, sampler)                                                  \
    void name(const PixelImage<format>& destination, int32_t x, int32_t y, int32_t w, int32_t h, \
              const PixelImage<format>& source, const QuadCorners& corners) {                    \
        ResampleQuad<format, sampler<format>>(destination, x, y, w, h, source, corners);         \
    }

// The names differ only in format and sampler. BilinearQuad32 may use the vector row fillers,
// while BilinearQuad32Portable takes the same path with them switched off.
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
WARP_QUAD_KERNEL(BilinearQuad32Portable, PixelFormat32, BilinearPortable)

#undef WARP_QUAD_KERNEL

}  // namespace warp
