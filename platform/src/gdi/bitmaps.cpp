// Bitmaps made for a DC and read back as DIBs.
#include <cstring>

#include "headless.h"
#include "pixelformats.h"

using namespace headless;

namespace {

constexpr int largestSide = 1 << 15;

// A memory context has the depth of the bitmap selected in it, or 1 bit without one; window and
// screen contexts have the depth of the screen.
int surfaceBits(const DeviceContext& context)
{
    if (context.target == DeviceContext::Target::Memory) {
        auto bitmap = context.surface();
        return bitmap ? bitmap->bitsPerPixel : 1;
    }
    return GetScreenFormat().bitsPerPixel;
}

// The header a bit count of 0 asks for: 16-bit bitmaps say bit fields and give their masks.
void describe(const Bitmap& bitmap, BITMAPINFO& info, bool withColours)
{
    BITMAPINFOHEADER& header = info.bmiHeader;
    header.biWidth = bitmap.width;
    header.biHeight = bitmap.height;
    header.biPlanes = 1;
    // A depth of 15 means five bits per colour stored in 16. The header cannot say 15, so both
    // depths report 16 and only the masks tell them apart.
    header.biBitCount = static_cast<WORD>(bitmap.bitsPerPixel == 15 ? 16 : bitmap.bitsPerPixel);
    header.biCompression = header.biBitCount == 16 ? BI_BITFIELDS : BI_RGB;
    header.biSizeImage = static_cast<DWORD>(bitmap.bits.size());
    header.biClrUsed = 0;
    header.biClrImportant = 0;
    if (!withColours)
        return;
    if (header.biBitCount == 16) {
        const DWORD masks565[3] = {0xF800, 0x07E0, 0x001F};
        const DWORD masks555[3] = {0x7C00, 0x03E0, 0x001F};
        // The three masks take the place of the first three colour entries, so the caller's
        // structure must have room for them.
        std::memcpy(info.bmiColors, bitmap.bitsPerPixel == 16 ? masks565 : masks555,
                    sizeof(masks565));
    } else if (header.biBitCount <= 8) {
        // The whole colour table of the bitmap is copied, so the caller must have allocated that
        // many entries after the header.
        std::memcpy(info.bmiColors, bitmap.colours.data(), bitmap.colours.size() * sizeof(RGBQUAD));
    }
}

}  // namespace

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height)
{
    auto context = findDeviceContext(dc);
    if (!context || width <= 0 || height <= 0 || width > largestSide || height > largestSide) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // The depth comes from the context: for a memory context without a bitmap the result is
    // monochrome, whatever the screen is.
    return static_cast<HBITMAP>(
        gdiObjects().add(std::make_shared<Bitmap>(width, height, surfaceBits(*context))));
}

int GetDIBits(HDC dc, HBITMAP handle, UINT startLine, UINT lines, LPVOID bits, LPBITMAPINFO info,
              UINT usage)
{
    auto bitmap = findGdiObject<Bitmap>(handle, GdiKind::Bitmap);
    if (!findDeviceContext(dc) || !bitmap || !info ||
        info->bmiHeader.biSize < sizeof(BITMAPINFOHEADER) || usage != DIB_RGB_COLORS)
        return 0;
    // Held until the function returns, so the header and the pixel rows are read under the same
    // lock.
    std::lock_guard<std::mutex> lock(bitmap->mutex);
    // The test comes before the subtraction because the values are unsigned and would wrap. With a
    // height of 10, startLine 8 leaves 2 lines, so a request for 5 gives 2, and startLine 12 gives
    // 0.
    const UINT available =
        startLine < static_cast<UINT>(bitmap->height) ? bitmap->height - startLine : 0;
    const UINT done = std::min(lines, available);
    BITMAPINFOHEADER& header = info->bmiHeader;
    if (!bits) {
        // The caller's biBitCount is read before describe overwrites it: 0 asks for the header
        // alone, another value for the colours or masks too.
        describe(*bitmap, *info, header.biBitCount != 0);
        // 0 would mean failure, so a query that succeeds returns at least 1 even when no lines
        // were asked for.
        return static_cast<int>(std::max(done, 1u));
    }
    PixelFormat target;
    // A copy is kept because describe may rewrite the caller's header, and the sign of the
    // requested height is still needed for the row order.
    const BITMAPINFOHEADER asked = header;
    if (asked.biWidth != bitmap->width) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Bitmaps with a colour table are not converted to another depth: the request must match the
    // bitmap's own, and the table is returned with the pixels.
    if (asked.biBitCount <= 8) {
        if (asked.biBitCount != bitmap->bitsPerPixel)
            return 0;
        describe(*bitmap, *info, true);
        // describe has put in the bitmap's positive height; restoring the caller's keeps a
        // negative one, which asks for rows from the top down.
        header.biHeight = asked.biHeight;
    }
    if (!PixelFormat::fromDib(*info, nullptr, target))
        return 0;
    const PixelFormat source = PixelFormat::of(*bitmap);
    // DIB rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits are 120 bits, and (120 +
    // 31) / 32 * 4 gives 16 bytes.
    const std::size_t stride =
        (static_cast<std::size_t>(bitmap->width) * target.storedBits() + 31) / 32 * 4;
    const bool topDown = asked.biHeight < 0;
    auto* out = static_cast<BYTE*>(bits);
    for (UINT line = 0; line < done; ++line) {
        // DIB line n of a bottom-up bitmap is the bitmap's row n from the bottom.
        const UINT dibLine = startLine + line;
        const int row =
            topDown ? static_cast<int>(dibLine) : bitmap->height - 1 - static_cast<int>(dibLine);
        const BYTE* sourceRow =
            bitmap->bits.data() + static_cast<std::size_t>(row) * bitmap->stride();
        // Output starts at the beginning of the buffer whatever startLine is, so the buffer only
        // needs room for the lines copied.
        BYTE* targetRow = out + static_cast<std::size_t>(line) * stride;
        for (int x = 0; x < bitmap->width; ++x)
            writePixel(target, targetRow, x, readPixel(source, sourceRow, x));
    }
    return static_cast<int>(done);
}
