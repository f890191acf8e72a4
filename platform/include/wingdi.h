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

// Pens and lines: a line drawn with LineTo is recorded with the DC's pen, raster mode and
// background mode (headless.h) and not drawn into pixels. A new DC holds the black pen, draws
// with R2_COPYPEN on an OPAQUE background, and its pen stands at (0, 0). The stock objects
// (GetStockObject) are never deleted; the stock brushes fill nothing.
#define PS_SOLID 0
#define PS_DASH 1
#define PS_DOT 2
#define PS_DASHDOT 3
#define PS_DASHDOTDOT 4
#define PS_NULL 5

#define R2_BLACK 1
#define R2_NOTMERGEPEN 2
#define R2_MASKNOTPEN 3
#define R2_NOTCOPYPEN 4
#define R2_MASKPENNOT 5
#define R2_NOT 6
#define R2_XORPEN 7
#define R2_NOTMASKPEN 8
#define R2_MASKPEN 9
#define R2_NOTXORPEN 10
#define R2_NOP 11
#define R2_MERGENOTPEN 12
#define R2_COPYPEN 13
#define R2_MERGEPENNOT 14
#define R2_MERGEPEN 15
#define R2_WHITE 16

#define TRANSPARENT 1
#define OPAQUE 2

#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8

HPEN CreatePen(int style, int width, COLORREF colour);
// Null for a number that is not one of the above.
HGDIOBJ GetStockObject(int which);
// The previous mode, or 0 when refused.
int SetROP2(HDC dc, int mode);
int GetROP2(HDC dc);
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);
BOOL MoveToEx(HDC dc, int x, int y, LPPOINT previous);
BOOL LineTo(HDC dc, int x, int y);

// Fonts, on fontconfig and FreeType over the installed fonts.
// - A face name is matched by fontconfig's rules with the weight and italic asked for, so the
//   usual Windows faces come out as the installed serif, sans and monospace faces.
// - A positive height is the cell height (ascent plus descent), a negative one the em height,
//   0 a cell height of 16; widths are ignored and no style is synthesised.
// - Character codes are Unicode code points, also in the A calls; glyph outlines and widths are
//   in logical units at the font's size, y up from the baseline, 16.16 fixed point.
// - A native outline has one polygon per contour; the closing segment of a contour is written
//   only when it is a curve, a closing straight line is left to the polygon's closure.
// - Enumeration names a family by its Windows family name and a style by its Windows style name;
//   the TrueType bit is set only for fonts with glyph outlines, the raster bit for the others.
// - A new DC holds the system font: the sans face, bold, at a cell height of 16. The installed
//   font a request comes to is looked up when the font is first measured or outlined.
// - GetGlyphOutline gives native outlines only (GGO_NATIVE); a glyph without contours (a space)
//   has size 0 and its metrics.

#define LF_FACESIZE 32
#define LF_FULLFACESIZE 64

#define FW_DONTCARE 0
#define FW_THIN 100
#define FW_LIGHT 300
#define FW_NORMAL 400
#define FW_MEDIUM 500
#define FW_SEMIBOLD 600
#define FW_BOLD 700
#define FW_HEAVY 900

#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define SYMBOL_CHARSET 2
#define OEM_CHARSET 255
#define OUT_DEFAULT_PRECIS 0
#define OUT_TT_PRECIS 4
#define OUT_TT_ONLY_PRECIS 7
#define CLIP_DEFAULT_PRECIS 0
#define CLIP_LH_ANGLES 16
#define CLIP_TT_ALWAYS 32
#define DEFAULT_QUALITY 0
#define DRAFT_QUALITY 1
#define PROOF_QUALITY 2
#define DEFAULT_PITCH 0
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2
#define FF_DONTCARE 0x00
#define FF_ROMAN 0x10
#define FF_SWISS 0x20
#define FF_MODERN 0x30
#define FF_SCRIPT 0x40
#define FF_DECORATIVE 0x50

#define TMPF_FIXED_PITCH 0x01
#define TMPF_VECTOR 0x02
#define TMPF_TRUETYPE 0x04

#define RASTER_FONTTYPE 0x0001
#define DEVICE_FONTTYPE 0x0002
#define TRUETYPE_FONTTYPE 0x0004

#define GGO_NATIVE 2
#define GDI_ERROR 0xFFFFFFFFL
#define TT_POLYGON_TYPE 24
#define TT_PRIM_LINE 1
#define TT_PRIM_QSPLINE 2
#define TT_PRIM_CSPLINE 3

typedef struct tagLOGFONTA {
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    CHAR lfFaceName[LF_FACESIZE];
} LOGFONTA, *LPLOGFONTA, LOGFONT, *LPLOGFONT;

typedef struct tagENUMLOGFONTA {
    LOGFONTA elfLogFont;
    BYTE elfFullName[LF_FULLFACESIZE];
    BYTE elfStyle[LF_FACESIZE];
} ENUMLOGFONTA, *LPENUMLOGFONTA, ENUMLOGFONT, *LPENUMLOGFONT;

typedef struct tagTEXTMETRICA {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
} TEXTMETRICA, *LPTEXTMETRICA, TEXTMETRIC, *LPTEXTMETRIC;

typedef struct tagNEWTEXTMETRICA {
    TEXTMETRICA tm;
    DWORD ntmFlags;
    UINT ntmSizeEM;
    UINT ntmCellHeight;
    UINT ntmAvgWidth;
} NEWTEXTMETRICA, *LPNEWTEXTMETRICA, NEWTEXTMETRIC, *LPNEWTEXTMETRIC;

typedef struct _FIXED {
    WORD fract;
    short value;
} FIXED;

typedef struct _POINTFX {
    FIXED x;
    FIXED y;
} POINTFX, *LPPOINTFX;

typedef struct _MAT2 {
    FIXED eM11;
    FIXED eM12;
    FIXED eM21;
    FIXED eM22;
} MAT2, *LPMAT2;

typedef struct _GLYPHMETRICS {
    UINT gmBlackBoxX;
    UINT gmBlackBoxY;
    POINT gmptGlyphOrigin;
    short gmCellIncX;
    short gmCellIncY;
} GLYPHMETRICS, *LPGLYPHMETRICS;

typedef struct tagTTPOLYGONHEADER {
    DWORD cb;
    DWORD dwType;
    POINTFX pfxStart;
} TTPOLYGONHEADER, *LPTTPOLYGONHEADER;

typedef struct tagTTPOLYCURVE {
    WORD wType;
    WORD cpfx;
    POINTFX apfx[1];
} TTPOLYCURVE, *LPTTPOLYCURVE;

static_assert(sizeof(LOGFONTA) == 60, "LOGFONTA is 60 bytes");
static_assert(sizeof(TEXTMETRICA) == 56, "TEXTMETRICA is 56 bytes");
static_assert(sizeof(TTPOLYGONHEADER) == 16, "TTPOLYGONHEADER is 16 bytes");
static_assert(sizeof(TTPOLYCURVE) == 12, "TTPOLYCURVE is 12 bytes");

// Called once per family (no family named) or per style of the named family; a 0 answer stops.
typedef int(CALLBACK* FONTENUMPROCA)(const LOGFONTA* logFont, const TEXTMETRICA* metrics, DWORD fontType,
                                     LPARAM lParam);
typedef FONTENUMPROCA FONTENUMPROC;

// Each family (family null) or each style of the family, until the procedure answers 0; the result
// is its last answer, 1 when nothing was reported, 0 without a device context. The metrics of a
// style are those at a cell height of 1000.
int EnumFontFamiliesA(HDC dc, LPCSTR family, FONTENUMPROCA proc, LPARAM lParam);
#define EnumFontFamilies EnumFontFamiliesA
// Adds the fonts of a file for this process; the number of styles the file holds, 0 when it is
// no font file (adding a file again adds nothing more).
int AddFontResourceA(LPCSTR fileName);
#define AddFontResource AddFontResourceA

// A font made from the description; its face is matched when it is first used.
HFONT CreateFontIndirectA(const LOGFONTA* description);
#define CreateFontIndirect CreateFontIndirectA
// The same from the description's fields one by one (the face cut to LF_FACESIZE - 1 characters).
HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                  DWORD quality, DWORD pitchAndFamily, LPCSTR face);
#define CreateFont CreateFontA
// The width (the characters' advances added up) and height (the font's cell height) of the first
// count characters of the text in the DC's font; FALSE for an unknown DC or a negative count.
BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int count, LPSIZE size);
#define GetTextExtentPoint32 GetTextExtentPoint32A
#define GetTextExtentPoint GetTextExtentPoint32A
// The metrics of the DC's font; FALSE for an unknown DC.
BOOL GetTextMetricsA(HDC dc, LPTEXTMETRICA metrics);
#define GetTextMetrics GetTextMetricsA
// The advances of the characters first to last, in logical units.
BOOL GetCharWidthA(HDC dc, UINT first, UINT last, INT* widths);
#define GetCharWidth GetCharWidthA
// The size of the character's native outline (GGO_NATIVE), and with a buffer of at least that size
// the outline itself; GDI_ERROR for another format, no metrics or transform, a font without
// outlines or a buffer too small.
DWORD GetGlyphOutlineA(HDC dc, UINT code, UINT format, LPGLYPHMETRICS metrics, DWORD size, LPVOID buffer,
                       const MAT2* transform);
#define GetGlyphOutline GetGlyphOutlineA
