/*
 * Serves native glyph outlines for the font selected into a DC, first as a size query and then as
 * a copy into the caller's buffer.
 */
#include <cstring>

#include "fonts/fontobject.h"

namespace {

// The fraction is unsigned and added to a signed whole part: -0.5 is stored as -1 and 0x8000.
double fromFixed(const FIXED& f)
{
    return f.value + f.fract / 65536.0;
}

}  // namespace

DWORD GetGlyphOutlineA(HDC dc, UINT code, UINT format, LPGLYPHMETRICS metrics, DWORD size,
                       LPVOID buffer, const MAT2* transform)
{
    auto font = headless::fonts::selectedFont(dc);
    if (!font || format != GGO_NATIVE || !metrics || !transform)
        return GDI_ERROR;
    headless::fonts::GlyphTransform m{fromFixed(transform->eM11), fromFixed(transform->eM12),
                                      fromFixed(transform->eM21), fromFixed(transform->eM22)};
    headless::fonts::GlyphOutline outline;
    if (!font->outline(code, m, outline))
        return GDI_ERROR;
    const auto needed = static_cast<DWORD>(outline.records.size());
    // A size query still fills the metrics. A blank glyph needs 0 bytes, which differs from
    // GDI_ERROR.
    if (size == 0 || !buffer) {
        *metrics = outline.metrics;
        return needed;
    }
    if (size < needed)
        return GDI_ERROR;
    *metrics = outline.metrics;
    std::memcpy(buffer, outline.records.data(), needed);
    return needed;
}
