// Sizes of the parts of a device-independent bitmap, computed in 64 bits so that dimensions read
// from a file cannot wrap.
#pragma once

#include <cstdint>

#include <windows.h>
#include <wingdi.h>

// The largest picture this system decodes or stores: 2^25 pixels (8192 x 4096). Sizes come from
// file headers, so they are checked before anything is allocated for the pixels.
constexpr uint64_t MaxPicturePixels = uint64_t(1) << 25;
bool WithinPictureLimit(uint64_t width, uint64_t height);

// Colour table or bit masks behind the header: 8 bits: 4 x colours used, or 1024 when 0;
// 16 bits with bit fields: the three masks; otherwise none.
uint64_t ColourTableBytes(const BITMAPINFOHEADER& header);

uint64_t AbsHeight(const BITMAPINFOHEADER& header);

// Bytes of one row without padding (bit count / 8 x width) and with padding to four bytes.
uint64_t PackedRowBytes(const BITMAPINFOHEADER& header);
uint64_t PaddedRowBytes(const BITMAPINFOHEADER& header);

// Palette entries an 8-bit pixel may name (colours used, or 256 when 0).
uint32_t PaletteEntries(const BITMAPINFOHEADER& header);

// A header this system can store: a 40-byte header, positive width, non-zero height, 8, 16, 24 or
// 32 bits, no compression or bit fields, and at most 256 colours for 8 bits.
bool IsPlainDib(const BITMAPINFOHEADER& header);
