// Logical palettes, their selection and their realization into a window's colours.
#include "gdiobjects.h"
#include "headless.h"

using namespace headless;

namespace {

// Guards the log that RealizePalette appends to.
std::mutex realizationsMutex;
std::vector<PaletteRealization> realizations;

}  // namespace

namespace headless {

std::vector<PaletteRealization> PaletteRealizations()
{
    std::lock_guard<std::mutex> lock(realizationsMutex);
    return realizations;
}

void ClearPaletteRealizations()
{
    std::lock_guard<std::mutex> lock(realizationsMutex);
    realizations.clear();
}

}  // namespace headless

HPALETTE CreatePalette(const LOGPALETTE* palette)
{
    // The limit of 256 is relied on later: RealizePalette copies a palette into an 8-bit surface's
    // 256 colours without checking the length again.
    if (!palette || palette->palVersion != 0x300 || palette->palNumEntries < 1 ||
        palette->palNumEntries > 256) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::vector<PALETTEENTRY> entries(palette->palPalEntry,
                                      palette->palPalEntry + palette->palNumEntries);
    return static_cast<HPALETTE>(gdiObjects().add(std::make_shared<Palette>(std::move(entries))));
}

HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL forceBackground)
{
    auto context = findDeviceContext(dc);
    if (!context)
        return nullptr;
    // A handle that is not a palette leaves both the selection and the background flag unchanged.
    HGDIOBJ previous = context->select(palette, GdiKind::Palette);
    if (previous)
        context->paletteInBackground = forceBackground != FALSE;
    return static_cast<HPALETTE>(previous);
}

// On an 8-bit screen, loads the selected palette into the window surface's colours, so stored
// pixel indices show new colours without being rewritten. A DC without a window surface still gets
// the entry count. Each call on a known DC is logged, even when the count is 0; an unknown DC
// answers -1.
UINT RealizePalette(HDC dc)
{
    auto context = findDeviceContext(dc);
    if (!context)
        return static_cast<UINT>(-1);
    HGDIOBJ handle = context->selected(GdiKind::Palette);
    auto palette = findGdiObject<Palette>(handle, GdiKind::Palette);
    UINT entries = 0;
    if (palette && GetScreenFormat().bitsPerPixel == 8) {
        entries = static_cast<UINT>(palette->entries.size());
        if (auto surface =
                context->target == DeviceContext::Target::Window ? context->surface() : nullptr) {
            std::lock_guard<std::mutex> lock(surface->mutex);
            std::vector<RGBQUAD> colours = palette->colours();
            // A shorter palette replaces only the front of the table: 20 colours change entries 0
            // to 19 and leave 20 to 255 alone.
            std::copy(colours.begin(), colours.end(), surface->colours.begin());
        }
    }
    std::lock_guard<std::mutex> lock(realizationsMutex);
    realizations.push_back({context->window, static_cast<HPALETTE>(handle),
                            context->paletteInBackground.load(), entries});
    return entries;
}
