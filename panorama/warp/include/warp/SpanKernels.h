// Span kernels: each fills one trapezoid of the destination row by row from the source, stepping
// the source coordinates linearly in fixed point, with one of three transparency rules.
//
// Every kernel keeps its writes inside the destination and its reads inside the source, whatever
// the trapezoid: spans are cut at the destination's sides and source coordinates clamp to the
// source's edges.
#pragma once

#include "warp/FrustumClipper.h"
#include "warp/PixelImage.h"
#include "wingdi.h"

namespace warp {

// Lookup tables of an 8-bit source, by target: 256 view pixels for 15 and 16 bits, 256 blue,
// green, red triples for 24 bits; a 32-bit target reads the colour table itself.
using Lookup16 = const WORD*;
using Lookup24 = const Pixel24*;
using ColourTable = const RGBQUAD*;

// Always written.
void SpanOpaque8To8(const PixelImage8& d, const PixelImage8& s, const SpanTrapezoid& z);
void SpanOpaque8To15(const PixelImage15& d, const PixelImage8& s, const SpanTrapezoid& z, Lookup16 table);
void SpanOpaque8To16(const PixelImage16& d, const PixelImage8& s, const SpanTrapezoid& z, Lookup16 table);
void SpanOpaque8To24(const PixelImage24& d, const PixelImage8& s, const SpanTrapezoid& z, Lookup24 table);
void SpanOpaque8To32(const PixelImage32& d, const PixelImage8& s, const SpanTrapezoid& z, ColourTable table);
void SpanOpaque15To15(const PixelImage15& d, const PixelImage15& s, const SpanTrapezoid& z);
void SpanOpaque16To16(const PixelImage16& d, const PixelImage16& s, const SpanTrapezoid& z);
void SpanOpaque24To24(const PixelImage24& d, const PixelImage24& s, const SpanTrapezoid& z);
void SpanOpaque32To32(const PixelImage32& d, const PixelImage32& s, const SpanTrapezoid& z);

// Written unless the source pixel is 0 (index 0, or every byte 0).
void SpanKeyed8To8(const PixelImage8& d, const PixelImage8& s, const SpanTrapezoid& z);
void SpanKeyed8To15(const PixelImage15& d, const PixelImage8& s, const SpanTrapezoid& z, Lookup16 table);
void SpanKeyed8To16(const PixelImage16& d, const PixelImage8& s, const SpanTrapezoid& z, Lookup16 table);
void SpanKeyed8To24(const PixelImage24& d, const PixelImage8& s, const SpanTrapezoid& z, Lookup24 table);
void SpanKeyed8To32(const PixelImage32& d, const PixelImage8& s, const SpanTrapezoid& z, ColourTable table);
void SpanKeyed15To15(const PixelImage15& d, const PixelImage15& s, const SpanTrapezoid& z);
void SpanKeyed16To16(const PixelImage16& d, const PixelImage16& s, const SpanTrapezoid& z);
void SpanKeyed24To24(const PixelImage24& d, const PixelImage24& s, const SpanTrapezoid& z);
void SpanKeyed32To32(const PixelImage32& d, const PixelImage32& s, const SpanTrapezoid& z);

// Written unless the index's colour-table entry has 0xFF in its reserved byte.
void SpanPaletteKeyed8To15(const PixelImage15& d, const PixelImage8& s, const SpanTrapezoid& z,
                           Lookup16 table, ColourTable colours);
void SpanPaletteKeyed8To16(const PixelImage16& d, const PixelImage8& s, const SpanTrapezoid& z,
                           Lookup16 table, ColourTable colours);
void SpanPaletteKeyed8To24(const PixelImage24& d, const PixelImage8& s, const SpanTrapezoid& z,
                           Lookup24 table, ColourTable colours);
void SpanPaletteKeyed8To32(const PixelImage32& d, const PixelImage8& s, const SpanTrapezoid& z,
                           ColourTable table, ColourTable colours);

}  // namespace warp
