// StretchDIBits, BitBlt and the stretch mode.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "pixelformats.h"

using namespace headless;

namespace {

// Larger bitmaps are refused rather than addressed past what 32-bit offsets of a row can reach.
constexpr int64_t largestSide = 1 << 20;

}  // namespace

// Each destination row picks one source row, and each destination pixel one source column, by
// integer scaling, so pixels are repeated or dropped but not averaged; the DC's stretchMode is not
// read. Refused input answers 0. Otherwise the answer is sourceHeight, even when clipping leaves
// nothing drawn.
int StretchDIBits(HDC dc, int xDest, int yDest, int destWidth, int destHeight, int xSource,
                  int ySource, int sourceWidth, int sourceHeight, const void* bits,
                  const BITMAPINFO* info, UINT usage, DWORD operation)
{
    auto context = findDeviceContext(dc);
    if (!context || !bits || !info || operation != SRCCOPY || destWidth <= 0 || destHeight <= 0 ||
        sourceWidth <= 0 || sourceHeight <= 0 ||
        (usage != DIB_RGB_COLORS && usage != DIB_PAL_COLORS))
        return 0;
    const BITMAPINFOHEADER& header = info->bmiHeader;
    const int64_t width = header.biWidth;
    // Widened before llabs because the most negative 32-bit height has no positive counterpart in
    // 32 bits; here it becomes 2147483648, which the largestSide test refuses.
    const int64_t height = std::llabs(static_cast<int64_t>(header.biHeight));
    if (header.biSize < sizeof(BITMAPINFOHEADER) || width <= 0 || height == 0 ||
        width > largestSide || height > largestSide)
        return 0;
    // With DIB_PAL_COLORS the DIB's colour table holds indices into the DC's palette. If no
    // Palette is found the list stays empty, and fromDib then leaves every source colour black.
    std::vector<RGBQUAD> paletteColours;
    if (usage == DIB_PAL_COLORS)
        if (auto palette =
                findGdiObject<Palette>(context->selected(GdiKind::Palette), GdiKind::Palette))
            paletteColours = palette->colours();
    PixelFormat source;
    if (!PixelFormat::fromDib(*info, usage == DIB_PAL_COLORS ? &paletteColours : nullptr, source))
        return 0;
    auto surface = context->surface();
    if (!surface)
        return 0;

    const bool bottomUp = header.biHeight > 0;
    // DIB rows are padded to 4 bytes: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 is 3, so a
    // row takes 12 bytes.
    const std::size_t sourceStride =
        (static_cast<std::size_t>(width) * source.storedBits() + 31) / 32 * 4;
    const auto* sourceBits = static_cast<const BYTE*>(bits);
    // Held to the end of the drawing, and taken before the target format is read, because
    // RealizePalette rewrites a surface's colours under the same mutex.
    std::lock_guard<std::mutex> lock(surface->mutex);
    const PixelFormat target = PixelFormat::of(*surface);
    // Raw bytes can stand in for converted pixels only if both layouts agree, pixels fill whole
    // bytes and no column is scaled. Rows may still be scaled, since each is chosen separately.
    const bool copyRows =
        source.sameLayout(target) && source.storedBits() >= 8 && sourceWidth == destWidth;
    const std::size_t pixelBytes = source.storedBits() / 8;
    const std::size_t targetStride = surface->stride();
    for (int64_t dy = 0; dy < destHeight; ++dy) {
        const int64_t ty = yDest + dy;
        // The rectangle's rows from its top; a bottom-up DIB counts its rectangle from the bottom.
        const int64_t fromTop = dy * sourceHeight / destHeight;
        // With ySource 2, sourceHeight 4 and destHeight 8, a bottom-up DIB gives stored row 5 for
        // dy 0 and 1, and row 2 for dy 6 and 7.
        const int64_t row = bottomUp ? ySource + sourceHeight - 1 - fromTop : ySource + fromTop;
        if (ty < 0 || ty >= surface->height || row < 0 || row >= height)
            continue;
        const BYTE* sourceRow = sourceBits + static_cast<std::size_t>(row) * sourceStride;
        BYTE* targetRow = surface->bits.data() + static_cast<std::size_t>(ty) * targetStride;
        if (copyRows) {
            // The run is clipped to the surface and the DIB at once. For xDest -3, xSource 0,
            // destWidth 10, a surface 5 wide and a DIB 10 wide, first is 3 and last is 8, so
            // source columns 3 to 7 land on 0 to 4.
            const int64_t first = std::max<int64_t>({0, -xDest, -static_cast<int64_t>(xSource)});
            const int64_t last =
                std::min<int64_t>({destWidth, surface->width - static_cast<int64_t>(xDest),
                                   width - static_cast<int64_t>(xSource)});
            if (first < last)
                std::memcpy(targetRow + (xDest + first) * pixelBytes,
                            sourceRow + (xSource + first) * pixelBytes,
                            static_cast<std::size_t>(last - first) * pixelBytes);
            continue;
        }
        for (int64_t dx = 0; dx < destWidth; ++dx) {
            const int64_t tx = xDest + dx;
            // Multiplied before dividing, in 64 bits, to keep the fraction: 2 source columns over
            // 4 destination ones give 0, 0, 1, 1.
            const int64_t column = xSource + dx * sourceWidth / destWidth;
            if (tx >= 0 && tx < surface->width && column >= 0 && column < width)
                writePixel(target, targetRow, static_cast<int>(tx),
                           readPixel(source, sourceRow, static_cast<int>(column)));
        }
    }
    return sourceHeight;
}

// Copies without scaling, converting each pixel through readPixel and writePixel. Pixels outside
// either surface are skipped and still count as success, as does a width or height of 0.
BOOL BitBlt(HDC dc, int x, int y, int width, int height, HDC source, int xSource, int ySource,
            DWORD operation)
{
    auto targetContext = findDeviceContext(dc);
    auto sourceContext = findDeviceContext(source);
    auto target = targetContext ? targetContext->surface() : nullptr;
    auto from = sourceContext ? sourceContext->surface() : nullptr;
    if (!target || !from || operation != SRCCOPY || width < 0 || height < 0)
        return FALSE;
    // A copy of the source first: the two may be one surface.
    std::vector<BYTE> sourceBits;
    PixelFormat sourceFormat;
    std::size_t sourceStride;
    int sourceWidth, sourceHeight;
    {
        // This lock ends with the block, before the target's is taken. Holding both would lock one
        // mutex twice when source and target are the same surface, and could deadlock two copies
        // running in opposite directions.
        std::lock_guard<std::mutex> lock(from->mutex);
        sourceBits = from->bits;
        sourceFormat = PixelFormat::of(*from);
        sourceStride = from->stride();
        sourceWidth = from->width;
        sourceHeight = from->height;
    }
    std::lock_guard<std::mutex> lock(target->mutex);
    const PixelFormat targetFormat = PixelFormat::of(*target);
    for (int64_t dy = 0; dy < height; ++dy) {
        // The sums are made in 64 bits so that coordinates near the int limits are clipped instead
        // of overflowing.
        const int64_t ty = int64_t(y) + dy, sy = int64_t(ySource) + dy;
        if (ty < 0 || ty >= target->height || sy < 0 || sy >= sourceHeight)
            continue;
        BYTE* targetRow = target->bits.data() + static_cast<std::size_t>(ty) * target->stride();
        const BYTE* sourceRow = sourceBits.data() + static_cast<std::size_t>(sy) * sourceStride;
        for (int64_t dx = 0; dx < width; ++dx) {
            const int64_t tx = int64_t(x) + dx, sx = int64_t(xSource) + dx;
            if (tx >= 0 && tx < target->width && sx >= 0 && sx < sourceWidth)
                writePixel(targetFormat, targetRow, int(tx),
                           readPixel(sourceFormat, sourceRow, int(sx)));
        }
    }
    return TRUE;
}

// Answers the previous mode. Valid modes start at 1, so 0 can only mean an unknown DC or a mode
// out of range, and the stored mode is then unchanged.
int SetStretchBltMode(HDC dc, int mode)
{
    auto context = findDeviceContext(dc);
    if (!context || mode < BLACKONWHITE || mode > HALFTONE)
        return 0;
    return context->stretchMode.exchange(mode);
}

int GetStretchBltMode(HDC dc)
{
    auto context = findDeviceContext(dc);
    return context ? context->stretchMode.load() : 0;
}
