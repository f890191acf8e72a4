/*
 * Checks the drawing calls by sending known pixels through them and reading the result back.
 * makeDib lays out a source picture whose colours follow indexAt, a test draws it on a window or a
 * bitmap, and getPixel decodes what ReadWindowPixels or GetDIBits returns, to be compared with the
 * palette colour that indexAt gives for that place. putPixel and getPixel spell out each format on
 * their own, without the drawing calls, so they must be changed together. The fixture's open()
 * sets the screen format and then makes the window, whose surface has that format.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "headless.h"
#include "windows.h"

namespace {

// Colours that every format holds exactly: channels that are multiples of 8.
const RGBQUAD palette[] = {{0, 0, 0, 0},   {248, 0, 0, 0},     {0, 248, 0, 0},   {0, 0, 248, 0},
                           {8, 16, 24, 0}, {248, 248, 248, 0}, {64, 128, 192, 0}};
constexpr int colourCount = sizeof(palette) / sizeof(palette[0]);

// A source DIB of one format, its pixels named by palette index.
struct Dib {
    std::vector<BYTE> info;  // BITMAPINFO with room for colours or masks
    std::vector<BYTE> bits;
    const BITMAPINFO* header() const { return reinterpret_cast<const BITMAPINFO*>(info.data()); }
};

void putPixel(int bitsPerPixel, BYTE* row, int x, const RGBQUAD& c, int index)
{
    switch (bitsPerPixel) {
    case 8:
        row[x] = static_cast<BYTE>(index);
        break;
    case 15: {
        // Blue 8, green 16 and red 24 become 1, 2 and 3, so p is 3 << 10 | 2 << 5 | 1 = 0x0C41.
        const WORD p = static_cast<WORD>(((c.rgbRed >> 3) << 10) | ((c.rgbGreen >> 3) << 5) |
                                         (c.rgbBlue >> 3));
        std::memcpy(row + 2 * x, &p, 2);
        break;
    }
    case 16: {
        // Green keeps six bits here and red moves up by one: the same colour gives 3 << 11 | 4 <<
        // 5 | 1 = 0x1881.
        const WORD p = static_cast<WORD>(((c.rgbRed >> 3) << 11) | ((c.rgbGreen >> 2) << 5) |
                                         (c.rgbBlue >> 3));
        std::memcpy(row + 2 * x, &p, 2);
        break;
    }
    case 24:
        row[3 * x] = c.rgbBlue;
        row[3 * x + 1] = c.rgbGreen;
        row[3 * x + 2] = c.rgbRed;
        break;
    default:
        std::memcpy(row + 4 * x, &c, 4);
    }
}

// The inverse of putPixel. The colours are read for 8 bits only, so callers with other depths may
// pass an empty list. Bits cut off by a 16-bit format come back as zeros: a red of 255 would
// return as 248, which is why the palette keeps to multiples of 8.
RGBQUAD getPixel(int bitsPerPixel, const BYTE* row, int x, const std::vector<RGBQUAD>& colours)
{
    WORD p = 0;
    switch (bitsPerPixel) {
    case 8:
        return colours[row[x]];
    case 15:
        std::memcpy(&p, row + 2 * x, 2);
        return {BYTE((p & 31) << 3), BYTE(((p >> 5) & 31) << 3), BYTE(((p >> 10) & 31) << 3), 0};
    case 16:
        std::memcpy(&p, row + 2 * x, 2);
        return {BYTE((p & 31) << 3), BYTE(((p >> 5) & 63) << 2), BYTE((p >> 11) << 3), 0};
    case 24:
        return {row[3 * x], row[3 * x + 1], row[3 * x + 2], 0};
    default:
        return {row[4 * x], row[4 * x + 1], row[4 * x + 2], 0};
    }
}

std::size_t strideOf(int width, int bitsPerPixel)
{
    // Rounds a row up to whole 32-bit words: 7 pixels of 24 bits are 168 bits, and 199 / 32 = 6
    // words or 24 bytes.
    return (width * (bitsPerPixel == 15 ? 16 : bitsPerPixel) + 31) / 32 * 4;
}

// Pixel (x, y) from the top has colour (x + 2y) mod count.
int indexAt(int x, int y)
{
    // A step right changes the index by 1 and a step down by 2, so a picture that is shifted by a
    // pixel or upside down doesn't match. With 7 colours, (6, 2) has 10 % 7 = 3.
    return (x + 2 * y) % colourCount;
}

Dib makeDib(int bitsPerPixel, int width, int height, bool topDown)
{
    Dib dib;
    dib.info.resize(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
    auto* info = reinterpret_cast<BITMAPINFO*>(dib.info.data());
    info->bmiHeader = {sizeof(BITMAPINFOHEADER),
                       width,
                       topDown ? -height : height,
                       1,
                       static_cast<WORD>(bitsPerPixel == 15 ? 16 : bitsPerPixel),
                       BI_RGB,
                       0,
                       0,
                       0,
                       0,
                       0};
    // The 249 entries after the palette stay black; biClrUsed is 0, which means a full table of
    // 256.
    if (bitsPerPixel == 8)
        std::memcpy(info->bmiColors, palette, sizeof(palette));
    if (bitsPerPixel == 16) {
        // BI_RGB at 16 bits means 5-5-5, so 5-6-5 has to be told by its masks, which lie where the
        // colours would.
        info->bmiHeader.biCompression = BI_BITFIELDS;
        const DWORD masks[3] = {0xF800, 0x07E0, 0x001F};
        std::memcpy(info->bmiColors, masks, sizeof(masks));
    }
    const std::size_t stride = strideOf(width, bitsPerPixel);
    // Padding keeps 0xEE, a value that no channel of the palette has, so in a 24- or 32-bit row it
    // can't pass for a drawn colour.
    dib.bits.assign(stride * height, 0xEE);
    for (int y = 0; y < height; ++y) {
        // Image row 0 is stored last in a bottom-up DIB: with height 5, row y lies at 4 - y.
        BYTE* row = dib.bits.data() + (topDown ? y : height - 1 - y) * stride;
        for (int x = 0; x < width; ++x)
            putPixel(bitsPerPixel, row, x, palette[indexAt(x, y)], indexAt(x, y));
    }
    return dib;
}

class Drawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        headless::ResetScreenFormat();
        headless::ClearPaletteRealizations();
        WNDCLASS windowClass{};
        windowClass.lpfnWndProc = DefWindowProc;
        windowClass.lpszClassName = "DrawingWindow";
        RegisterClass(&windowClass);
    }
    void TearDown() override
    {
        if (window_)
            DestroyWindow(window_);
        UnregisterClass("DrawingWindow", nullptr);
        headless::ResetScreenFormat();
    }

    // A window of that client size on a screen of that format, with a DC on it.
    HDC open(int bitsPerPixel, int width, int height)
    {
        EXPECT_TRUE(headless::SetScreenFormat({bitsPerPixel, 800, 600}));
        // A second call replaces the window, so a DC from the first has to be released before it.
        // The caller releases the one returned.
        if (window_)
            DestroyWindow(window_);
        window_ = CreateWindow("DrawingWindow", "", WS_POPUP, 0, 0, width, height, nullptr, nullptr,
                               nullptr, nullptr);
        return GetDC(window_);
    }

    headless::WindowPixels pixels() const
    {
        headless::WindowPixels read;
        EXPECT_TRUE(headless::ReadWindowPixels(window_, read));
        return read;
    }

    HWND window_ = nullptr;
};

constexpr int formats[] = {8, 15, 16, 24, 32};

// Every source format on every surface format, 1:1, with rows whose width is not a multiple of 4
// and the rectangle clipped on every side by the window.
TEST_F(Drawing, EverySourceFormatOnEverySurfaceClipped)
{
    // Larger than the 5 by 3 window, so there is picture to clip; 7 pixels also leave padding at
    // 8, 15, 16 and 24 bits.
    const int width = 7, height = 5;
    for (int surfaceBits : formats) {
        for (int sourceBits : formats) {
            for (bool topDown : {false, true}) {
                SCOPED_TRACE(testing::Message() << sourceBits << " bits on " << surfaceBits
                                                << (topDown ? " top-down" : ""));
                HDC dc = open(surfaceBits, 5, 3);
                HPALETTE logicalPalette = nullptr;
                // An 8-bit surface holds only its palette's colours, so the seven test colours are
                // realized before the draw. Without them the nearest others would be taken and the
                // exact comparison could fail.
                if (surfaceBits == 8) {
                    std::vector<BYTE> logical(sizeof(LOGPALETTE) + 256 * sizeof(PALETTEENTRY));
                    auto* log = reinterpret_cast<LOGPALETTE*>(logical.data());
                    log->palVersion = 0x300;
                    log->palNumEntries = colourCount;
                    for (int i = 0; i < colourCount; ++i)
                        log->palPalEntry[i] = {palette[i].rgbRed, palette[i].rgbGreen,
                                               palette[i].rgbBlue, 0};
                    logicalPalette = CreatePalette(log);
                    SelectPalette(dc, logicalPalette, FALSE);
                    EXPECT_EQ(RealizePalette(dc), static_cast<UINT>(colourCount));
                }
                Dib dib = makeDib(sourceBits, width, height, topDown);
                // The source rectangle starts at column 1 and (from the top) row 1; the window
                // shows it from (-1, -1) on, so window (x, y) is image (x + 2, y + 2).
                const int rectangleHeight = 4;
                // A bottom-up DIB counts its source y from the bottom: 5 - 1 - 4 = 0 there is the
                // same rectangle, image rows 1 to 4.
                const int ySource = topDown ? 1 : height - 1 - rectangleHeight;
                // The 6 by 4 rectangle covers window columns -1 to 4 and rows -1 to 2. The call
                // answers all 4 rows, though the first is clipped away.
                EXPECT_EQ(StretchDIBits(dc, -1, -1, 6, rectangleHeight, 1, ySource, 6,
                                        rectangleHeight, dib.bits.data(), dib.header(),
                                        DIB_RGB_COLORS, SRCCOPY),
                          rectangleHeight);
                headless::WindowPixels shown = pixels();
                ASSERT_EQ(shown.bitsPerPixel, surfaceBits);
                for (int y = 0; y < 3; ++y)
                    for (int x = 0; x < 5; ++x) {
                        const RGBQUAD want = palette[indexAt(x + 2, y + 2)];
                        const RGBQUAD got = getPixel(
                            surfaceBits, shown.bits.data() + y * shown.stride(), x, shown.colours);
                        EXPECT_EQ(std::memcmp(&want, &got, 3), 0) << x << "," << y;
                    }
                ReleaseDC(window_, dc);
                if (logicalPalette) {
                    // The palette was not swapped out of the DC, so this delete rests on ReleaseDC
                    // having let go of it.
                    EXPECT_TRUE(DeleteObject(logicalPalette));
                }
            }
        }
    }
}

TEST_F(Drawing, StretchingTakesTheNearestPixel)
{
    HDC dc = open(32, 4, 4);
    Dib dib = makeDib(24, 2, 2, true);
    // Answers the 2 source rows, not the 4 drawn.
    EXPECT_EQ(StretchDIBits(dc, 0, 0, 4, 4, 0, 0, 2, 2, dib.bits.data(), dib.header(),
                            DIB_RGB_COLORS, SRCCOPY),
              2);
    headless::WindowPixels shown = pixels();
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            // Each source pixel fills a 2 by 2 block: window columns 0 and 1 take source column 0,
            // and 2 and 3 take column 1.
            const RGBQUAD want = palette[indexAt(x / 2, y / 2)];
            const RGBQUAD got =
                getPixel(32, shown.bits.data() + y * shown.stride(), x, shown.colours);
            EXPECT_EQ(std::memcmp(&want, &got, 3), 0) << x << "," << y;
        }
    ReleaseDC(window_, dc);
}

TEST_F(Drawing, RefusedDrawsLeaveTheWindowAlone)
{
    HDC dc = open(32, 4, 4);
    Dib dib = makeDib(24, 4, 4, false);
    Dib compressed = makeDib(24, 4, 4, false);
    reinterpret_cast<BITMAPINFO*>(compressed.info.data())->bmiHeader.biCompression = BI_RLE8;
    Dib oddBits = makeDib(24, 4, 4, false);
    reinterpret_cast<BITMAPINFO*>(oddBits.info.data())->bmiHeader.biBitCount = 12;
    struct Row {
        HDC dc;
        int destWidth, sourceHeight;
        const Dib* dib;
        DWORD operation;
    };
    // Its address serves as a handle that is not null, yet names no DC.
    int notADc = 0;
    // Each row spoils one thing in a draw that would otherwise work: zero width, negative source
    // height, another raster operation, compression, a 12-bit count and a handle that is no DC.
    const Row rows[] = {
        {dc, 0, 4, &dib, SRCCOPY},     {dc, 4, -4, &dib, SRCCOPY},
        {dc, 4, 4, &dib, 0x00EE0086},  {dc, 4, 4, &compressed, SRCCOPY},
        {dc, 4, 4, &oddBits, SRCCOPY}, {reinterpret_cast<HDC>(&notADc), 4, 4, &dib, SRCCOPY}};
    for (const Row& row : rows)
        EXPECT_EQ(StretchDIBits(row.dc, 0, 0, row.destWidth, 4, 0, 0, 4, row.sourceHeight,
                                row.dib->bits.data(), row.dib->header(), DIB_RGB_COLORS,
                                row.operation),
                  0);
    headless::WindowPixels shown = pixels();
    // A new window reads as all zeros, so a colour left by a refused draw would show here.
    EXPECT_EQ(shown.bits, std::vector<unsigned char>(shown.bits.size(), 0));
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(StretchDIBits(screen, 0, 0, 4, 4, 0, 0, 4, 4, dib.bits.data(), dib.header(),
                            DIB_RGB_COLORS, SRCCOPY),
              0);
    ReleaseDC(nullptr, screen);
    ReleaseDC(window_, dc);
}

TEST_F(Drawing, BitBltCopiesAWindowIntoABitmap)
{
    HDC dc = open(16, 6, 4);
    Dib dib = makeDib(32, 6, 4, true);
    StretchDIBits(dc, 0, 0, 6, 4, 0, 0, 6, 4, dib.bits.data(), dib.header(), DIB_RGB_COLORS,
                  SRCCOPY);
    HDC memory = CreateCompatibleDC(dc);
    // Made for the window's DC and not for the memory DC, which still holds its monochrome bitmap:
    // a bitmap made for that one would have 1 bit.
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 4, 3);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    // From window (1, 1) on, clipped by the window on the right and the bottom.
    EXPECT_TRUE(BitBlt(memory, 0, 0, 8, 8, dc, 1, 1, SRCCOPY));
    EXPECT_FALSE(BitBlt(memory, 0, 0, 4, 3, dc, 0, 0, 0x00EE0086));
    // GetDIBits wants a bitmap that is in no DC, and DeleteObject below would be refused while the
    // memory DC held it.
    SelectObject(memory, previous);
    // The pattern makeDib leaves in the buffer is 3 indices off the expected one at each place, so
    // a pixel that GetDIBits doesn't write fails.
    Dib out = makeDib(24, 4, 3, true);
    auto* info = reinterpret_cast<BITMAPINFO*>(out.info.data());
    ASSERT_EQ(GetDIBits(dc, bitmap, 0, 3, out.bits.data(), info, DIB_RGB_COLORS), 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            const RGBQUAD got = getPixel(24, out.bits.data() + y * strideOf(4, 24), x, {});
            EXPECT_EQ(std::memcmp(&palette[indexAt(x + 1, y + 1)], &got, 3), 0) << x << "," << y;
        }
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(window_, dc);
}

TEST_F(Drawing, StretchModesAreRecorded)
{
    HDC dc = open(32, 4, 4);
    EXPECT_EQ(GetStretchBltMode(dc), BLACKONWHITE);
    EXPECT_EQ(SetStretchBltMode(dc, COLORONCOLOR), BLACKONWHITE);
    EXPECT_EQ(SetStretchBltMode(dc, 0), 0);
    EXPECT_EQ(SetStretchBltMode(dc, HALFTONE + 1), 0);
    EXPECT_EQ(GetStretchBltMode(dc), COLORONCOLOR);
    ReleaseDC(window_, dc);
}

TEST_F(Drawing, PalettesAreSelectedRealizedAndRecorded)
{
    std::vector<BYTE> logical(sizeof(LOGPALETTE) + 256 * sizeof(PALETTEENTRY));
    auto* log = reinterpret_cast<LOGPALETTE*>(logical.data());
    struct Creation {
        WORD version, entries;
        bool made;
    };
    // Entries must number 1 to 256 and the version be 0x300; the rows take both edges and one step
    // past each.
    const Creation creations[] = {{0x300, 256, true},
                                  {0x300, 1, true},
                                  {0x300, 0, false},
                                  {0x300, 257, false},
                                  {0x200, 4, false}};
    for (const Creation& creation : creations) {
        log->palVersion = creation.version;
        log->palNumEntries = creation.entries;
        HPALETTE made = CreatePalette(log);
        EXPECT_EQ(made != nullptr, creation.made) << creation.entries;
        if (made)
            DeleteObject(made);
    }
    log->palVersion = 0x300;
    log->palNumEntries = 3;
    log->palPalEntry[2] = {10, 20, 30, 0};
    HPALETTE logicalPalette = CreatePalette(log);
    for (int screenBits : {8, 32}) {
        // The records would otherwise add up over both rounds, while one is expected in each.
        headless::ClearPaletteRealizations();
        HDC dc = open(screenBits, 2, 2);
        HPALETTE previous = SelectPalette(dc, logicalPalette, TRUE);
        EXPECT_NE(previous, nullptr);
        EXPECT_EQ(SelectObject(dc, logicalPalette), nullptr);
        EXPECT_FALSE(DeleteObject(logicalPalette));
        const UINT mapped = RealizePalette(dc);
        // A 32-bit screen has no palette to map into, so the answer is 0, but the realization is
        // still recorded.
        EXPECT_EQ(mapped, screenBits == 8 ? 3u : 0u);
        auto records = headless::PaletteRealizations();
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].window, window_);
        EXPECT_EQ(records[0].palette, logicalPalette);
        EXPECT_TRUE(records[0].background);
        EXPECT_EQ(records[0].entries, mapped);
        if (screenBits == 8) {
            // PALETTEENTRY starts with red and RGBQUAD with blue, so {10, 20, 30} reads back as
            // {30, 20, 10}.
            const RGBQUAD want{30, 20, 10, 0};
            EXPECT_EQ(std::memcmp(&pixels().colours[2], &want, 4), 0);
        }
        // Swapped out in each round, so that the delete after the loop is allowed.
        EXPECT_EQ(SelectPalette(dc, previous, FALSE), logicalPalette);
        ReleaseDC(window_, dc);
    }
    EXPECT_TRUE(DeleteObject(logicalPalette));
}

TEST_F(Drawing, CompatibleBitmapsTellTheirFormatThroughGetDIBits)
{
    struct Row {
        int screenBits;
        WORD bitCount;
        DWORD compression;
        DWORD redMask;
    };
    // Screens of 15 and 16 bits both report a bit count of 16, and only the masks tell them apart:
    // red is 0x7C00 (bits 10 to 14) or 0xF800 (bits 11 to 15).
    const Row rows[] = {{32, 32, BI_RGB, 0},
                        {24, 24, BI_RGB, 0},
                        {16, 16, BI_BITFIELDS, 0xF800},
                        {15, 16, BI_BITFIELDS, 0x7C00},
                        {8, 8, BI_RGB, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.screenBits);
        ASSERT_TRUE(headless::SetScreenFormat({row.screenBits, 640, 480}));
        HDC screen = GetDC(nullptr);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, 32, 32);
        ASSERT_NE(bitmap, nullptr);
        std::vector<BYTE> buffer(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
        auto* info = reinterpret_cast<BITMAPINFO*>(buffer.data());
        info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        // With a bit count of 0 and no buffer this fills in the header alone; the second call,
        // with the header now complete, adds the masks or colours after it.
        EXPECT_EQ(GetDIBits(screen, bitmap, 0, 1, nullptr, info, DIB_RGB_COLORS), 1);
        EXPECT_EQ(info->bmiHeader.biBitCount, row.bitCount);
        EXPECT_EQ(info->bmiHeader.biCompression, row.compression);
        EXPECT_EQ(info->bmiHeader.biWidth, 32);
        EXPECT_EQ(GetDIBits(screen, bitmap, 0, 1, nullptr, info, DIB_RGB_COLORS), 1);
        DWORD red = 0;
        std::memcpy(&red, info->bmiColors, sizeof(red));
        if (row.redMask) {
            EXPECT_EQ(red, row.redMask);
        }
        DeleteObject(bitmap);
        ReleaseDC(nullptr, screen);
    }
    // A new memory DC holds a monochrome bitmap, and so is what is made for it.
    HDC memory = CreateCompatibleDC(nullptr);
    HBITMAP mono = CreateCompatibleBitmap(memory, 8, 8);
    std::vector<BYTE> buffer(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
    auto* info = reinterpret_cast<BITMAPINFO*>(buffer.data());
    info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    GetDIBits(memory, mono, 0, 8, nullptr, info, DIB_RGB_COLORS);
    EXPECT_EQ(info->bmiHeader.biBitCount, 1);
    EXPECT_EQ(CreateCompatibleBitmap(memory, 0, 8), nullptr);
    DeleteObject(mono);
    DeleteDC(memory);
}

TEST_F(Drawing, GetDIBitsReadsBackWhatWasDrawn)
{
    headless::SetScreenFormat({24, 640, 480});
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    const int width = 5, height = 3;
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    // Bottom-up on the way in and top-down on the way out, so the rows have to be turned over in
    // between for the comparison to hold.
    Dib dib = makeDib(32, width, height, false);
    EXPECT_EQ(StretchDIBits(memory, 0, 0, width, height, 0, 0, width, height, dib.bits.data(),
                            dib.header(), DIB_RGB_COLORS, SRCCOPY),
              height);
    SelectObject(memory, previous);
    for (int bits : {16, 24, 32}) {
        SCOPED_TRACE(bits);
        Dib out = makeDib(bits, width, height, true);
        // Clears the pattern makeDib drew, which is the very one expected; left in, a GetDIBits
        // that wrote nothing would pass.
        std::fill(out.bits.begin(), out.bits.end(), 0);
        auto* info = reinterpret_cast<BITMAPINFO*>(out.info.data());
        EXPECT_EQ(GetDIBits(screen, bitmap, 0, height, out.bits.data(), info, DIB_RGB_COLORS),
                  height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const RGBQUAD got =
                    getPixel(bits, out.bits.data() + y * strideOf(width, bits), x, {});
                EXPECT_EQ(std::memcmp(&palette[indexAt(x, y)], &got, 3), 0) << x << "," << y;
            }
    }
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
}

}  // namespace
