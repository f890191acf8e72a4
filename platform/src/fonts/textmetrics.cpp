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
    for (UINT code = first; code <= last; ++code)
        widths[code - first] = font->charWidth(code);
    return TRUE;
}
