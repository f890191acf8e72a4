// The screen's format and what GetDeviceCaps tells of it.
#include <mutex>

#include "gdiobjects.h"
#include "headless.h"

namespace {

// Guards screenFormat. The functions below hold it while they copy the whole struct, so a reader
// can't see the width of one format with the depth of another.
std::mutex screenMutex;
headless::ScreenFormat screenFormat;

constexpr int pixelsPerInch = 96;

int millimetres(int pixels)
{
    // An inch is 25.4 mm, kept in integers as 254 over 960. The division cuts the fraction off, so
    // 800 pixels give 203200 / 960 = 211.
    return pixels * 254 / (pixelsPerInch * 10);
}

}  // namespace

namespace headless {

bool SetScreenFormat(const ScreenFormat& format)
{
    const int bits = format.bitsPerPixel;
    // A refused format returns before the lock is taken and leaves the former one in place.
    if ((bits != 8 && bits != 15 && bits != 16 && bits != 24 && bits != 32) || format.width <= 0 ||
        format.height <= 0)
        return false;
    std::lock_guard<std::mutex> lock(screenMutex);
    screenFormat = format;
    return true;
}

ScreenFormat GetScreenFormat()
{
    std::lock_guard<std::mutex> lock(screenMutex);
    return screenFormat;
}

void ResetScreenFormat()
{
    // The defaults of ScreenFormat must pass the checks above, since a refusal here would go
    // unnoticed.
    SetScreenFormat(ScreenFormat{});
}

}  // namespace headless

int GetDeviceCaps(HDC dc, int index)
{
    if (!headless::findDeviceContext(dc))
        return 0;
    // One copy serves the whole answer, and the lock is free again before the switch.
    const headless::ScreenFormat screen = headless::GetScreenFormat();
    const bool palette = screen.bitsPerPixel == 8;
    switch (index) {
    case TECHNOLOGY:
        return DT_RASDISPLAY;
    case HORZSIZE:
        return millimetres(screen.width);
    case VERTSIZE:
        return millimetres(screen.height);
    case HORZRES:
        return screen.width;
    case VERTRES:
        return screen.height;
    case BITSPIXEL:
        return screen.bitsPerPixel;
    case PLANES:
        return 1;
    case NUMCOLORS:
        return palette ? 20 : -1;
    case RASTERCAPS:
        return RC_BITBLT | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB | (palette ? RC_PALETTE : 0);
    case LOGPIXELSX:
    case LOGPIXELSY:
        return pixelsPerInch;
    case SIZEPALETTE:
        return palette ? 256 : 0;
    case NUMRESERVED:
        return palette ? 20 : 0;
    case COLORRES:
        return palette ? 18 : 24;
    default:
        return 0;
    }
}
