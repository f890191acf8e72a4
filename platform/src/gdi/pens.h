// The pen kind of the drawing-object table: what a line is drawn with.
#pragma once

#include "gdiobjects.h"

namespace headless {

struct Pen : GdiObject {
    Pen(int penStyle, int penWidth, COLORREF penColour)
        : GdiObject(GdiKind::Pen), style(penStyle), width(penWidth), colour(penColour)
    {
    }
    const int style;
    const int width;
    const COLORREF colour;
};

}  // namespace headless
