/*
 * Paints screen trapezoids with pixels taken from a source image, for several pairs of pixel
 * formats. FillTrapezoid does the geometry: it walks both slanted edges down the rows in fixed
 * point and interpolates the source position across each row. For each pixel it calls a small
 * transfer object, which decides whether to write and converts the format on the way. The exported
 * functions only choose that object, so a change to the stepping reaches all of them at once.
 */
#include "warp/SpanKernels.h"

#include <algorithm>

#include "warp/FixedPoint.h"

namespace warp {

namespace {

int64_t Fixed(double pixels) { return ToFixed(SaneCoordinate(pixels)); }

// Packs blue into the lowest byte and the reserved byte into the highest: blue 0x11, green 0x22,
// red 0x33, reserved 0x44 give 0x44332211. The bytes are widened to DWORD first, because a BYTE
// promotes to signed int and a shift by 24 could reach its sign bit.
DWORD AsPixel32(const RGBQUAD& q) {
    return DWORD{q.rgbBlue} | (DWORD{q.rgbGreen} << 8) | (DWORD{q.rgbRed} << 16) |
           (DWORD{q.rgbReserved} << 24);
}

// Transfer gets the source pixel and the destination pixel and writes when its rule says so.
template <PixelFormat D, PixelFormat S, class Transfer>
void FillTrapezoid(const PixelImage<D>& destination, const PixelImage<S>& source,
                   const SpanTrapezoid& z, const Transfer& transfer) {
    const int64_t width = destination.Width(), height = destination.Height();
    if (!destination.HasPixels() || !source.HasPixels()) {
        return;
    }
    const double sw = source.Width(), sh = source.Height();
    // Trapezoid coordinates are fractions of the image: topY 0.25 on 200 rows starts at row 50. A
    // negative start is raised to row 0.
    const int64_t first = std::max<int64_t>(TruncSaturated(height * z.topY), 0);
    const int64_t end = std::min<int64_t>(TruncSaturated(height * z.bottomY), height - 1);
    // Besides skipping flat trapezoids, this keeps the division by end - first below from dividing
    // by zero.
    if (end - first < 1) {
        return;
    }
    int64_t lx = Fixed(z.leftTopX * width), rx = Fixed(z.rightTopX * width);
    int64_t ls = Fixed(sw * z.leftTopS), lt = Fixed(sh * z.leftTopT);
    int64_t rs = Fixed(sw * z.rightTopS), rt = Fixed(sh * z.rightTopT);
    const double rows = 1.0 / static_cast<double>(end - first);
    // Change per row along an edge. An edge going from column 10 to 20 over 5 rows moves 2 columns
    // a row and is sampled at 10, 12, 14, 16 and 18; the bottom value itself is not reached.
    auto step = [rows](int64_t bottom, int64_t top) {
        return static_cast<int64_t>(static_cast<double>(bottom - top) * rows);
    };
    const int64_t dlx = step(Fixed(z.leftBottomX * width), lx), drx = step(Fixed(z.rightBottomX * width), rx);
    const int64_t dls = step(Fixed(sw * z.leftBottomS), ls), dlt = step(Fixed(sh * z.leftBottomT), lt);
    const int64_t drs = step(Fixed(sw * z.rightBottomS), rs), drt = step(Fixed(sh * z.rightBottomT), rt);
    const int64_t lastColumn = source.StoredWidth() - 1, lastRow = int64_t{source.Height()} - 1;

    for (int64_t y = first; y < end; ++y) {
        // Edges at 10.75 and 14.25 give c0 = 10, c1 = 14 and n = 4, so columns 10 to 13 are drawn.
        // Column c1 is left out, so a neighbour that starts on the same edge does not draw it
        // twice.
        const int64_t c0 = lx >> FixedShift, c1 = rx >> FixedShift, n = c1 - c0;
        // Guards the divisions by n and passes over rows whose edges meet or cross; the edges
        // still advance below.
        if (n > 0) {
            const int64_t ds = (rs - ls) / n, dt = (rt - lt) / n;
            // Columns left of the destination are stepped over, not drawn.
            const int64_t skip = std::max<int64_t>(-c0, 0);
            // With c0 = -3 the source position starts three steps in, so column 0 shows what it
            // would show if the row were not cut off.
            int64_t s = ls + skip * ds, t = lt + skip * dt;
            PixelOf<D>* out = destination.Row(y);
            // The row stops at the image's right side, but ds and dt were divided by the uncut n,
            // so clipping does not stretch the source.
            for (int64_t x = c0 + skip, stop = std::min(c1, width); x < stop; ++x) {
                // A source fraction of 1 lands one past the last row or column, and the clamp
                // brings it back to a stored pixel.
                const int64_t r = std::clamp(t >> FixedShift, int64_t{0}, lastRow);
                const int64_t c = std::clamp(s >> FixedShift, int64_t{0}, lastColumn);
                transfer(source.Row(r)[c], out[x]);
                s += ds;
                t += dt;
            }
        }
        lx += dlx;
        rx += drx;
        ls += dls;
        lt += dlt;
        rs += drs;
        rt += drt;
    }
}

template <class P>
struct Copy {
    void operator()(const P& in, P& out) const { out = in; }
};
template <class P>
struct CopyUnlessZero {
    void operator()(const P& in, P& out) const {
        if (in != 0) out = in;
    }
};
// Pixel24 is tested channel by channel; a pixel is skipped only when all three are zero.
struct CopyUnlessBlack24 {
    void operator()(const Pixel24& in, Pixel24& out) const {
        if (in.blue != 0 || in.green != 0 || in.red != 0) out = in;
    }
};
// The index is not checked, so the table needs an entry for every byte value the source can hold.
template <class P, class Table>
struct Look {
    Table table;
    void operator()(BYTE in, P& out) const { out = table[in]; }
};
struct LookColour {
    ColourTable table;
    void operator()(BYTE in, DWORD& out) const { out = AsPixel32(table[in]); }
};
// Tests the palette index, not the colour: an index other than 0 is drawn even if it maps to
// black.
template <class Inner>
struct UnlessIndexZero {
    Inner inner;
    template <class P>
    void operator()(BYTE in, P& out) const {
        if (in != 0) inner(in, out);
    }
};
// The palette marks its own transparent entries: those whose rgbReserved is 0xFF leave the
// destination as it was.
template <class Inner>
struct UnlessReserved {
    Inner inner;
    ColourTable colours;
    template <class P>
    void operator()(BYTE in, P& out) const {
        if (colours[in].rgbReserved != 0xFF) inner(in, out);
    }
};

}  // namespace

// Copies raw indices, so both images must mean the same palette.
void SpanOpaque8To8(const PixelImage8& d, const PixelImage8& s, const SpanTrapezoid& z) {
    FillTrapezoid(d, s, z, Copy<BYTE>{});
}
// The 15 and 16 bit versions use the same transfer; only the contents of t make the result fit the
// destination format.
void SpanOpaque8To15(const PixelImage15& d, const PixelImage8& s, const SpanTrapezoid& z, Lookup16 t) {
    FillTrapezoid(d, s, z, Look<WORD, Lookup16>{t});
}
void SpanOpaque8To16(const PixelImage16& d, const PixelImage8& s, const SpanTrapezoid& z, Lookup16 t) {
    FillTrapezoid(d, s, z, Look<WORD, Lookup16>{t});
}
void SpanOpaque8To24(const PixelImage24& d, const PixelImage8& s, const SpanTrapezoid& z, Lookup24 t) {
    FillTrapezoid(d, s, z, Look<Pixel24, Lookup24>{t});
}
void SpanOpaque8To32(const PixelImage32& d, const PixelImage8& s, const SpanTrapezoid& z, ColourTable t) {
    FillTrapezoid(d, s, z, LookColour{t});
}
void SpanOpaque15To15(const PixelImage15& d, const PixelImage15& s, const SpanTrapezoid& z) {
    FillTrapezoid(d, s, z, Copy<WORD>{});
}
void SpanOpaque16To16(const PixelImage16& d, const PixelImage16& s, const SpanTrapezoid& z) {
    FillTrapezoid(d, s, z, Copy<WORD>{});
}
void SpanOpaque24To24(const PixelImage24& d, const PixelImage24& s, const SpanTrapezoid& z) {
    FillTrapezoid(d, s, z, Copy<Pixel24>{});
}
void SpanOpaque32To32(const PixelImage32& d, const PixelImage32& s, const SpanTrapezoid& z) {
    FillTrapezoid(d, s, z, Copy<DWORD>{});
}

void SpanKeyed8To8(const PixelImage8& d, const PixelImage8& s, const SpanTrapezoid& z) {
    FillTrapezoid(d, s, z, CopyUnlessZero<BYTE>{});
}
void SpanKeyed8To15(const PixelImage15& d, const PixelImage8& s, const SpanTrapezoid& z, Lookup16 t) {
    FillTrapezoid(d, s, z, UnlessIndexZero<Look<WORD, Lookup16>>{{t}});
}
void SpanKeyed8To16(const PixelImage16& d, const PixelImage8& s, const SpanTrapezoid& z, Lookup16 t) {
    FillTrapezoid(d, s, z, UnlessIndexZero<Look<WORD, Lookup16>>{{t}});
}
void SpanKeyed8To24(const PixelImage24& d, const PixelImage8& s, const SpanTrapezoid& z, Lookup24 t) {
    FillTrapezoid(d, s, z, UnlessIndexZero<Look<Pixel24, Lookup24>>{{t}});
}
void SpanKeyed8To32(const PixelImage32& d, const PixelImage8& s, const SpanTrapezoid& z, ColourTable t) {
    FillTrapezoid(d, s, z, UnlessIndexZero<LookColour>{{t}});
}
void SpanKeyed15To15(const PixelImage15& d, const PixelImage15& s, const SpanTrapezoid& z) {
    FillTrapezoid(d, s, z, CopyUnlessZero<WORD>{});
}
void SpanKeyed16To16(const PixelImage16& d, const PixelImage16& s, const SpanTrapezoid& z) {
    FillTrapezoid(d, s, z, CopyUnlessZero<WORD>{});
}
void SpanKeyed24To24(const PixelImage24& d, const PixelImage24& s, const SpanTrapezoid& z) {
    FillTrapezoid(d, s, z, CopyUnlessBlack24{});
}
// The whole DWORD is compared, so 0xFF000000 is drawn although its colour bytes are zero.
void SpanKeyed32To32(const PixelImage32& d, const PixelImage32& s, const SpanTrapezoid& z) {
    FillTrapezoid(d, s, z, CopyUnlessZero<DWORD>{});
}

// The key comes from colours and the written pixel from t, so both must describe the same palette.
void SpanPaletteKeyed8To15(const PixelImage15& d, const PixelImage8& s, const SpanTrapezoid& z,
                           Lookup16 t, ColourTable colours) {
    FillTrapezoid(d, s, z, UnlessReserved<Look<WORD, Lookup16>>{{t}, colours});
}
void SpanPaletteKeyed8To16(const PixelImage16& d, const PixelImage8& s, const SpanTrapezoid& z,
                           Lookup16 t, ColourTable colours) {
    FillTrapezoid(d, s, z, UnlessReserved<Look<WORD, Lookup16>>{{t}, colours});
}
void SpanPaletteKeyed8To24(const PixelImage24& d, const PixelImage8& s, const SpanTrapezoid& z,
                           Lookup24 t, ColourTable colours) {
    FillTrapezoid(d, s, z, UnlessReserved<Look<Pixel24, Lookup24>>{{t}, colours});
}
// Both tables have the same type, so swapped arguments would compile: t supplies the pixel,
// colours the key.
void SpanPaletteKeyed8To32(const PixelImage32& d, const PixelImage8& s, const SpanTrapezoid& z,
                           ColourTable t, ColourTable colours) {
    FillTrapezoid(d, s, z, UnlessReserved<LookColour>{{t}, colours});
}

}  // namespace warp
