// JPEG streams in memory to and from device-independent bitmaps.
#pragma once

#include <cstdint>

#include <windows.h>
#include <wingdi.h>

// DecodeJpegToDib flags.
constexpr uint32_t DecodeTopDown = 1;
constexpr uint32_t DecodeFast = 2;
constexpr uint32_t DecodeNoDither = 4;

// A bitmap of 8, 16, 24 or 32 bits whose width and |height| are multiples of 4, encoded at
// quality 0..100 into a fixed global block of *byteCount bytes; null with *error set on failure.
HGLOBAL EncodeDibToJpeg(const BITMAPINFOHEADER* header, const void* pixels, DWORD* byteCount,
                        int quality, const char** error);

// Decodes into the header and the pixel rows for 8, 15, 16, 24 or 32 bits and returns the size of
// the whole bitmap (header, colour table or masks, rows); with null pixels only the header is
// written. The pixel area must hold the rows that a size query of the same stream reports; the
// fourth byte of each 32-bit pixel keeps what the caller had there.
DWORD DecodeJpegToDib(const void* stream, DWORD length, BITMAPINFOHEADER* header, void* pixels,
                      int bits, uint32_t flags, const char** error);

// The whole bitmap in one fixed global block: header, colour table or masks, rows (the fourth byte
// of a 32-bit pixel is 0xFF).
HGLOBAL DecodeJpegToNewDib(const void* stream, DWORD length, int bits, uint32_t flags,
                           const char** error);
