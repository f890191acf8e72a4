// Device-independent bitmap structures, laid out byte for byte as on 32-bit Windows because they are
// written to and read from files (BMP files, panorama images); device contexts and drawing objects.
//
// Device contexts draw on pixels that tests read (headless.h): a window's DC on the window's pixel
// surface, at its client size and the screen's format (headless::SetScreenFormat, 32 bits at
// 1024x768 until a test sets another); a memory DC on the bitmap selected into it. A drawing
// object selected into a DC is not deleted; DeleteObject answers FALSE for it. SelectObject does
// not take palettes. GetDeviceCaps answers the screen's figures for every DC, as a memory DC made
// compatible with the screen's does; 96 pixels to the inch.
//
// StretchDIBits draws by nearest pixel whatever the stretch mode (which is recorded), SRCCOPY
// only, clipped to the surface and to the source bitmap; as on the real platform the source
// rectangle of a bottom-up DIB is counted from its bottom row. A DC without a surface (the
// screen's) draws nothing. Sources of 1, 4, 8, 16 (5-5-5, or bit fields), 24 and 32 bits (or bit
// fields) draw on surfaces of 8, 15, 16, 24 and 32 bits; channels of fewer bits take the high
// bits of a byte. An 8-bit surface holds indices into the colours last realized into its window,
// and takes the nearest of them.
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

typedef struct tagPALETTEENTRY {
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
} PALETTEENTRY, *LPPALETTEENTRY;

typedef struct tagLOGPALETTE {
    WORD palVersion;
    WORD palNumEntries;
    PALETTEENTRY palPalEntry[1];
} LOGPALETTE, *LPLOGPALETTE;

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

#define DIB_RGB_COLORS 0
#define DIB_PAL_COLORS 1
#define SRCCOPY 0x00CC0020
#define BLACKONWHITE 1
#define WHITEONBLACK 2
#define COLORONCOLOR 3
#define HALFTONE 4

// The source height drawn, or 0 when refused (no DC or bitmap, sizes not positive, another
// operation, a format it cannot read).
int StretchDIBits(HDC dc, int xDest, int yDest, int destWidth, int destHeight, int xSource, int ySource,
                  int sourceWidth, int sourceHeight, const void* bits, const BITMAPINFO* info, UINT usage,
                  DWORD operation);
// Copies pixels between the surfaces of two DCs (SRCCOPY only), clipped to both: a window's pixels
// into a bitmap, for instance. FALSE when either DC has no surface.
BOOL BitBlt(HDC dc, int x, int y, int width, int height, HDC source, int xSource, int ySource, DWORD operation);
// The previous mode, or 0 when refused.
int SetStretchBltMode(HDC dc, int mode);
int GetStretchBltMode(HDC dc);

// Palettes of version 0x300 and 1 to 256 entries. Realizing one into the DC of a window on an
// 8-bit screen makes its colours the window's (and answers their count); on other screens it
// answers 0. Each realization is recorded (headless::PaletteRealizations).
HPALETTE CreatePalette(const LOGPALETTE* palette);
HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL forceBackground);
UINT RealizePalette(HDC dc);

// A bitmap in the format of the DC's surface: the screen's for the screen's and a window's DC,
// that of the selected bitmap for a memory DC (monochrome for a new one).
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
// Without bits: with a bit count of 0 fills the header (16-bit bitmaps answer bit fields), else the
// colour table or the masks. With bits: copies lines from the start line up (rows bottom-up unless
// the height is negative) in the header's format (8 bits and fewer only at the bitmap's own bit
// count). The lines done, or 0.
int GetDIBits(HDC dc, HBITMAP bitmap, UINT startLine, UINT lines, LPVOID bits, LPBITMAPINFO info, UINT usage);
