/*
 * Computes, one pixel at a time, the values that tests expect from the drawing kernels. Fix turns
 * corner coordinates into 16.16 fixed point, each routine steps them over rows and columns, and
 * the integer parts choose source pixels. The quad routines fetch through PlainImage::At, with
 * NaiveQuad also filtering in SampleAt, while NaiveSpan clamps and indexes the source itself and
 * writes into the caller's buffer. Quad results are compared exactly, so the order of roundings
 * and truncations must be kept.
 */
#include "NaiveKernels.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace warp::test {

namespace {

// NaN counts as 0, and the limit of 2^26 keeps the scaled value within 2^42. The cast truncates
// toward zero: -0.5 gives -32768, which a later >> 16 floors to column -1.
int64_t Fix(double c) {
    c = std::isnan(c) ? 0.0 : std::clamp(c, -67108864.0, 67108864.0);
    return static_cast<int64_t>(c * 65536.0);
}

struct Field {
    uint32_t mask;
};

std::vector<uint32_t> FieldMasks(int format) {
    switch (format) {
    case 8: return {0xE0, 0x1C, 0x03};
    case 15: return {0x7C00, 0x3E0, 0x1F};
    case 16: return {0xF800, 0x7E0, 0x1F};
    case 24: return {0xFF, 0xFF00, 0xFF0000};
    default: return {0xFF, 0xFF00, 0xFF0000, 0xFF000000};
    }
}

uint32_t FieldValue(uint32_t p, uint32_t mask) {
    return (p & mask) >> std::countr_zero(mask);
}

uint32_t SampleAt(int format, int quality, const PlainImage& src, int64_t s, int64_t t) {
    const int64_t c = s >> 16, r = t >> 16;
    const uint32_t fs = static_cast<uint32_t>(s & 0xFFFF), ft = static_cast<uint32_t>(t & 0xFFFF);
    const uint32_t p00 = src.At(c, r);
    // Nearest returns the pixel whole, so bits outside the masks, such as bit 15 of a 15-bit
    // pixel, survive here but not in the filtered modes.
    if (quality == 0) {
        return p00;
    }
    const uint32_t p10 = src.At(c + 1, r), p01 = src.At(c, r + 1), p11 = src.At(c + 1, r + 1);
    uint32_t out = 0;
    for (uint32_t mask : FieldMasks(format)) {
        const int shift = std::countr_zero(mask);
        uint64_t value = 0;
        if (quality == 1) {
            std::vector<uint32_t> samples{p00};
            // A neighbour joins the mean from a fraction of exactly one half, giving 1, 2 or 4
            // samples. For 0xFF beside 0x00 in the 8-bit format, fields 7, 7 and 3 become 3, 3 and
            // 1, which pack to 0x6D.
            if (fs >= 0x8000) samples.push_back(p10);
            if (ft >= 0x8000) samples.push_back(p01);
            if (fs >= 0x8000 && ft >= 0x8000) samples.push_back(p11);
            uint64_t sum = 0;
            for (uint32_t q : samples) sum += FieldValue(q, mask);
            value = sum / samples.size();
        } else {
            // The four weights add up to exactly 65536 whatever p lost in its shift, so a uniform
            // area keeps its value. Two fractions of 0x8000 give p = 16384 and four equal weights.
            const uint64_t p = (uint64_t{fs} * ft) >> 16;
            const uint64_t w00 = p - fs - ft + 65536, w10 = fs - p, w01 = ft - p, w11 = p;
            value = (FieldValue(p00, mask) * w00 + FieldValue(p10, mask) * w10 + FieldValue(p01, mask) * w01 +
                     FieldValue(p11, mask) * w11) >> 16;
        }
        out |= static_cast<uint32_t>(value << shift);
    }
    return out;
}

}  // namespace

uint32_t PlainImage::At(int64_t c, int64_t r) const {
    // This clamp must come first, because a band may reach past the guard rows. With height 10,
    // rowOffset -30 and 50 stored rows, row -20 becomes -16 and reads stored row 14, not 10.
    r = std::clamp<int64_t>(r, -16, height + 15);
    const int64_t stored = std::clamp<int64_t>(r - rowOffset, 0, storedHeight - 1);
    int64_t band = c - columnOffset;
    if (columnOffset == 0 && storedWidth == width) {
        // The second modulo brings negative remainders back into range: column -1 of 40 becomes
        // 39.
        band = ((band % storedWidth) + storedWidth) % storedWidth;
    } else {
        band = std::clamp<int64_t>(band, 0, storedWidth - 1);
    }
    return pixels[static_cast<size_t>(stored * storedWidth + band)];
}

std::vector<uint32_t> NaiveQuad(int format, int quality, const PlainImage& src, int32_t w, int32_t h,
                                const QuadCorners& q) {
    const int64_t S0 = Fix(q.s0), T0 = Fix(q.t0);
    const double rw = 1.0 / w, rh = 1.0 / h;
    // Corners are limited before they are subtracted, since the difference of two infinities would
    // be NaN.
    auto sane = [](double c) { return std::isnan(c) ? 0.0 : std::clamp(c, -67108864.0, 67108864.0); };
    const double s0 = sane(q.s0), s1 = sane(q.s1), s2 = sane(q.s2), s3 = sane(q.s3);
    const double t0 = sane(q.t0), t1 = sane(q.t1), t2 = sane(q.t2), t3 = sane(q.t3);
    // The column step is the difference of two fixed-point ends, scaled and truncated, whereas the
    // row step below is scaled as a double and only then fixed. Swapping these orders can change
    // the last bits.
    const int64_t ds = static_cast<int64_t>(static_cast<double>(Fix(s1) - S0) * rw);
    const int64_t dt = static_cast<int64_t>(static_cast<double>(Fix(t1) - T0) * rw);
    const int64_t dsl = Fix((s2 - s0) * rh), dtl = Fix((t2 - t0) * rh);
    const int64_t dds = static_cast<int64_t>(static_cast<double>(Fix((s3 - s1) * rh) - dsl) * rw);
    const int64_t ddt = static_cast<int64_t>(static_cast<double>(Fix((t3 - t1) * rh) - dtl) * rw);
    std::vector<uint32_t> out;
    for (int64_t j = 0; j < h; ++j) {
        for (int64_t i = 0; i < w; ++i) {
            // Corner 1 belongs to column w, one past the last pixel: s from 0 to 10 over w = 4
            // steps by 2.5 and reads columns 0, 2, 5 and 7. The step itself changes by dds on each
            // row.
            const int64_t s = S0 + j * dsl + i * (ds + j * dds);
            const int64_t t = T0 + j * dtl + i * (dt + j * ddt);
            out.push_back(SampleAt(format, quality, src, s, t));
        }
    }
    return out;
}

std::vector<uint32_t> NaiveMmxQuad(const PlainImage& src, int32_t w, int32_t h, const QuadCorners& q) {
    const int64_t S0 = Fix(q.s0), T0 = Fix(q.t0);
    const double rw = 1.0 / w, rh = 1.0 / h;
    const int64_t d4s = static_cast<int64_t>(static_cast<double>((Fix(q.s1) - S0) * 4) * rw);
    const int64_t d4t = static_cast<int64_t>(static_cast<double>((Fix(q.t1) - T0) * 4) * rw);
    const int64_t dsl = Fix((q.s2 - q.s0) * rh), dtl = Fix((q.t2 - q.t0) * rh);
    const int64_t dds = static_cast<int64_t>(static_cast<double>(Fix((q.s3 - q.s1) * rh) - dsl) * rw);
    const int64_t ddt = static_cast<int64_t>(static_cast<double>(Fix((q.t3 - q.t1) * rh) - dtl) * rw);
    std::vector<uint32_t> out;
    for (int64_t j = 0; j < h; ++j) {
        // The step covers four pixels and grows by four times the per-pixel change on each row.
        const int64_t D4s = d4s + j * 4 * dds, D4t = d4t + j * 4 * ddt;
        for (int64_t i = 0; i < w; ++i) {
            const int64_t m = i / 4, k = i % 4;
            // The shift drops up to 3 units of the step, and each new group of four starts again
            // from the full step. With D4s = 10, pixel 3 lies at 6 and pixel 4 at 10.
            const int64_t s = S0 + j * dsl + m * D4s + k * (D4s >> 2);
            const int64_t t = T0 + j * dtl + m * D4t + k * (D4t >> 2);
            out.push_back(src.At(s >> 16, t >> 16));
        }
    }
    return out;
}

void NaiveSpan(int sourceFormat, SpanRule rule, std::vector<uint32_t>& dst, int32_t width, int32_t height,
               const PlainImage& src, const SpanTrapezoid& z, const std::vector<uint32_t>& lookup,
               const RGBQUAD* colours) {
    auto trunc = [](double v) { return static_cast<int64_t>(v); };
    const int64_t A = std::max<int64_t>(trunc(height * z.topY), 0);
    // Row B is exclusive and at most height - 1, so the last destination row is not written.
    const int64_t B = std::min<int64_t>(trunc(height * z.bottomY), height - 1);
    if (B - A < 1) {
        return;
    }
    const double sw = src.width, sh = src.height;
    // The order is left x, right x, left s, left t, right s, right t; b and d use the same
    // indices.
    int64_t e[6] = {Fix(z.leftTopX * width), Fix(z.rightTopX * width), Fix(sw * z.leftTopS),
                    Fix(sh * z.leftTopT),    Fix(sw * z.rightTopS),    Fix(sh * z.rightTopT)};
    const int64_t b[6] = {Fix(z.leftBottomX * width), Fix(z.rightBottomX * width), Fix(sw * z.leftBottomS),
                          Fix(sh * z.leftBottomT),    Fix(sw * z.rightBottomS),    Fix(sh * z.rightBottomT)};
    int64_t d[6];
    for (int k = 0; k < 6; ++k) {
        d[k] = static_cast<int64_t>(static_cast<double>(b[k] - e[k]) * (1.0 / static_cast<double>(B - A)));
    }
    for (int64_t y = A; y < B; ++y) {
        const int64_t c0 = e[0] >> 16, c1 = e[1] >> 16, n = c1 - c0;
        if (n > 0) {
            // The n > 0 test above also guards these divisions.
            const int64_t ds = (e[4] - e[2]) / n, dt = (e[5] - e[3]) / n;
            for (int64_t i = 0; i < n; ++i) {
                const int64_t x = c0 + i;
                const int64_t s = e[2] + i * ds, t = e[3] + i * dt;
                // Columns off the destination are skipped only after n and the steps are set, so
                // clipping does not shift the picture.
                if (x < 0 || x >= width) continue;
                // This indexes by full width without offsets, so the source must be stored whole.
                // Columns clamp here and do not wrap.
                const int64_t r = std::clamp<int64_t>(t >> 16, 0, src.height - 1);
                const int64_t c = std::clamp<int64_t>(s >> 16, 0, src.width - 1);
                const uint32_t in = src.pixels[static_cast<size_t>(r * src.width + c)];
                uint32_t& out = dst[static_cast<size_t>(y * width + x)];
                // The key is tested on the source value before any lookup. PaletteKeyed needs a
                // colour table that covers each index used; the other rules do not read it.
                const bool transparent = rule == SpanRule::Keyed ? in == 0
                                         : rule == SpanRule::PaletteKeyed ? colours[in].rgbReserved == 0xFF
                                                                          : false;
                if (!transparent) {
                    out = sourceFormat == 8 && !lookup.empty() ? lookup[in] : in;
                }
            }
        }
        // The edges advance even on rows that had no width.
        for (int k = 0; k < 6; ++k) e[k] += d[k];
    }
}

}  // namespace warp::test
