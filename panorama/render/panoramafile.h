// The one writer of rendered panoramas: a panorama file with the start view ("INIT") and the
// picture ("BTMP", as BMP or JPEG), and nothing else.
#pragma once

#include <windows.h>

// Formats of WritePanoramaFile; any value but PanoramaJpeg stores a BMP.
constexpr int PanoramaBmp = 0;
constexpr int PanoramaJpeg = 1;

// pixels is the picture's first pixel (for a ViewImage 44 bytes after its header). Quality
// outside 0 to 100 writes nothing. A failed file write is entered in the system log and leaves
// an old file whole.
bool WritePanoramaFile(const BITMAPINFOHEADER* header, const void* pixels, const char* fileName, int format,
                       int quality, int fieldOfView);

// The start view's field of view: whole degrees, truncated toward zero, in 16 bits.
int16_t WholeDegrees(double fieldOfView);
