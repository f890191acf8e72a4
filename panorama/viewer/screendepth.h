// Panorama pictures as packed DIBs in the screen's pixel format: a 40-byte header, its colour table
// (256 entries for 8 bits) or its three masks (5-6-5), then the rows bottom-up, each padded to 4
// bytes as everywhere else in the viewer. Depths: 8, 15 (16-bit 5-5-5 without masks), 16 (5-6-5
// with masks), 24 and 32. Codec-compressed pictures go through the codec manager, bound by its full
// path for each picture (CodecManager.h); the compressed bytes must lie in the data, and the codec's
// result is checked like any picture from outside.
//
// A target depth of 0 is probed first (ProbeScreenDepth) and the probed depth written back, so
// that each engine keeps the depth it decoded for.
#pragma once

#include <cstddef>
#include <cstdint>

#include <windows.h>

// 8, 15, 16 or 24 (a 32-bit screen gives 24).
int16_t ProbeScreenDepth();

// The caller's DIB (header and colour table, then its rows) at the target depth, with no
// conversion to 32 bits. Null with the error text.
HGLOBAL ConvertDibToScreenDepth(const BITMAPINFOHEADER* header, const void* pixels, int16_t& targetDepth,
                                const char** error);

// A BMP file, a packed DIB or a JPEG stream in memory at the target depth. Null with the error text.
HGLOBAL DecodeImageBlock(const uint8_t* data, size_t size, int16_t& targetDepth, const char** error);
