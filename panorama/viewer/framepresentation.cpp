// A composed frame copied 1:1 into a window or a device context, centred, through the engine's own
// palette on an 8-bit screen.
#include <vector>

#include "glideraengine.h"

// Borrows the window's device context for one blit and gives it back. Without a rectangle the
// whole client area is filled.
void CGlideraEngine::PresentFrame(HWND window, const BITMAPINFOHEADER* header, void* pixels, uint32_t frameCounter,
                                  const FrameAnnotation& annotation, const RECT* rectangle) {
    HDC dc = GetDC(window);
    if (!dc) return;
    RECT client{};
    GetClientRect(window, &client);
    BlitFrame(dc, header, pixels, frameCounter, annotation, rectangle ? rectangle : &client);
    ReleaseDC(window, dc);
}

void CGlideraEngine::BlitFrame(HDC dc, const BITMAPINFOHEADER* header, void* pixels, uint32_t frameCounter,
                               const FrameAnnotation&, const RECT* rectangle) {
    const RECT destination = rectangle ? *rectangle : RECT{0, 0, header->biWidth, header->biHeight};
    const int width = destination.right - destination.left;
    const int height = destination.bottom - destination.top;
    const bool paletted = targetDepth_ == 8;
    HPALETTE previous = nullptr;
    if (paletted) {
        // The palette is built only on frame 0 of an 8-bit picture and reused for later frames.
        // Loading resets the counter, so a new panorama brings its own colours.
        if (frameCounter == 0 && header->biBitCount == 8) {
            std::vector<uint8_t> buffer(sizeof(LOGPALETTE) + 256 * sizeof(PALETTEENTRY));
            auto* logical = reinterpret_cast<LOGPALETTE*>(buffer.data());
            logical->palVersion = 0x300;
            logical->palNumEntries = 256;
            const auto* colours = reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const uint8_t*>(header) + 40);
            for (int i = 0; i < 256; ++i)
                logical->palPalEntry[i] = {colours[i].rgbRed, colours[i].rgbGreen, colours[i].rgbBlue, 0};
            // The old palette can be deleted because each blit puts the previous one back into the
            // device context before it returns.
            if (palette_) DeleteObject(palette_);
            palette_ = CreatePalette(logical);
        }
        if (palette_) {
            previous = SelectPalette(dc, palette_, FALSE);
            RealizePalette(dc);
        }
    }
    SetStretchBltMode(dc, COLORONCOLOR);
    // Source and destination have the same size, so nothing is scaled. A frame 800 wide shown in
    // 600 pixels starts at source column 100, cutting equal parts from both sides.
    StretchDIBits(dc, destination.left, destination.top, width, height, (header->biWidth - width) / 2,
                  (header->biHeight - height) / 2, width, height, pixels, reinterpret_cast<const BITMAPINFO*>(header),
                  DIB_RGB_COLORS, SRCCOPY);
    if (previous) SelectPalette(dc, previous, FALSE);
}
