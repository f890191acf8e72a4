// Device-independent bitmap structures, laid out byte for byte as on 32-bit Windows because they are
// written to and read from files (BMP files, panorama images); device contexts and drawing objects.
//
// Device contexts draw on pixels that tests read (headless.h): a window's DC on the window's pixel
// surface, at its client size and the screen's format (headless::SetScreenFormat, 32 bits at
// 1024x768 until a test sets another); a memory DC on the bitmap selected into it. A drawing
// object selected into a DC is not deleted; DeleteObject answers FALSE for it. SelectObject does
// not take palettes. GetDeviceCaps answers the screen's figures for every DC, as a memory DC made
// compatible with the screen's does; 96 pixels to the inch.
#pragma once

#include "wintypes.h"

#define BI_RGB 0L
#define BI_RLE8 1L
#define BI_RLE4 2L
#define BI_BITFIELDS 3L

typedef struct tagRGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
} RGBQUAD, *LPRGBQUAD;

typedef struct tagBITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
} BITMAPINFOHEADER, *LPBITMAPINFOHEADER, *PBITMAPINFOHEADER;

typedef struct tagBITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
} BITMAPINFO, *LPBITMAPINFO, *PBITMAPINFO;

#pragma pack(push, 2)
typedef struct tagBITMAPFILEHEADER {
    WORD bfType;
    DWORD bfSize;
    WORD bfReserved1;
    WORD bfReserved2;
    DWORD bfOffBits;
} BITMAPFILEHEADER, *LPBITMAPFILEHEADER, *PBITMAPFILEHEADER;
#pragma pack(pop)

static_assert(sizeof(RGBQUAD) == 4, "RGBQUAD is 4 bytes");
static_assert(sizeof(BITMAPINFOHEADER) == 40, "BITMAPINFOHEADER is 40 bytes");
static_assert(sizeof(BITMAPFILEHEADER) == 14, "BITMAPFILEHEADER is 14 bytes");

#define MM_TEXT 1
#define MM_LOMETRIC 2
#define MM_HIMETRIC 3
#define MM_LOENGLISH 4
#define MM_HIENGLISH 5
#define MM_TWIPS 6
#define MM_ISOTROPIC 7
#define MM_ANISOTROPIC 8

#define DRIVERVERSION 0
#define TECHNOLOGY 2
#define HORZSIZE 4
#define VERTSIZE 6
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define PLANES 14
#define NUMCOLORS 24
#define RASTERCAPS 38
#define LOGPIXELSX 88
#define LOGPIXELSY 90
#define SIZEPALETTE 104
#define NUMRESERVED 106
#define COLORRES 108

#define DT_RASDISPLAY 1

#define RC_BITBLT 1
#define RC_PALETTE 0x0100
#define RC_DIBTODEV 0x0200
#define RC_STRETCHBLT 0x0800
#define RC_STRETCHDIB 0x2000

// The DC of a window's client area, or of the screen for a null window; ReleaseDC gives it back.
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);
// A memory DC, holding a 1x1 monochrome bitmap until one is selected; DeleteDC frees it.
HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);
// The previous object of the same kind, or null when refused (a bitmap into a window's DC or into
// a second memory DC, a palette, an unknown handle).
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// Frees a drawing object (a bitmap that LoadBitmap gave among them); FALSE for one selected into a
// DC and for any other handle (shared cursors and icons are never freed, as on the real platform).
BOOL DeleteObject(HGDIOBJ object);
// The previous mode, or 0 for an unknown mode or DC. Drawing is in pixels whatever the mode.
int SetMapMode(HDC dc, int mode);
int GetMapMode(HDC dc);
int GetDeviceCaps(HDC dc, int index);
