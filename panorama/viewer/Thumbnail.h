// Small copies of panorama images for the "NAIL" chunk.
#pragma once

#include <windows.h>
#include <wingdi.h>

// A bitmap of the same depth and colour table, a quarter of the size in each direction (rounded
// down to multiples of 4), sampled nearest-neighbour; of a full panorama only the middle band of
// a quarter of its height is taken. One fixed global block (header, colour table, rows); null
// when it cannot be allocated. The header must be a plain bitmap (IsPlainDib).
HGLOBAL MakeThumbnail(const BITMAPINFOHEADER* header, const void* pixels);
