/*
 * Answers the text measuring calls from the font selected in a device context, which selectedFont
 * looks up; without a font, or with unusable arguments, they return FALSE and leave the output
 * untouched.
 */
#include "fonts/fontobject.h"

BOOL GetTextMetricsA(HDC dc, LPTEXTMETRICA metrics)
{
    auto font = headless::fonts::selectedFont(dc);
    if (!font || !metrics)
        return FALSE;
    *metrics = font->metrics();
    return TRUE;
}

BOOL GetCharWidthA(HDC dc, UINT first, UINT last, INT* widths)
{
    auto font = headless::fonts::selectedFont(dc);
    if (!font || !widths || first > last)
        return FALSE;
    // Widths are stored from index 0 whatever first is, so the caller's array needs last - first +
    // 1 entries.
    for (UINT code = first; code <= last; ++code)
        widths[code - first] = font->charWidth(code);
    return TRUE;
}

BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int count, LPSIZE size)
{
    auto font = headless::fonts::selectedFont(dc);
    if (!font || !size || count < 0 || (count > 0 && !text))
        return FALSE;
    LONG width = 0;
    // The sum is of advances already rounded, so it agrees with GetCharWidthA. The cast keeps
    // bytes above 127 from turning into negative codes.
    for (int i = 0; i < count; ++i)
        width += font->charWidth(static_cast<unsigned char>(text[i]));
    size->cx = width;
    size->cy = font->metrics().tmHeight;
    return TRUE;
}
