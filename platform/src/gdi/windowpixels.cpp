// What tests read of a window's pixels.
#include "gdiobjects.h"
#include "headless.h"

namespace headless {

size_t WindowPixels::stride() const
{
    return Bitmap::strideOf(width, bitsPerPixel);
}

bool ReadWindowPixels(HWND window, WindowPixels& pixels)
{
    auto surface = windowSurface(window);
    if (!surface)
        return false;
    // One hold of the surface's lock covers all five copies, so size, depth, bits and colours are
    // taken together. When the window has no surface, pixels keeps its old content.
    std::lock_guard<std::mutex> lock(surface->mutex);
    pixels.width = surface->width;
    pixels.height = surface->height;
    pixels.bitsPerPixel = surface->bitsPerPixel;
    pixels.bits = surface->bits;
    pixels.colours = surface->colours;
    return true;
}

}  // namespace headless
