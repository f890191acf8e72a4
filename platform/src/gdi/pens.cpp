// Pens and the stock objects by number.
#include <array>

#include "pens.h"

using namespace headless;

namespace {

// The stock objects by GetStockObject number: brushes 0 to 5, pens 6 to 8.
HGDIOBJ stockByNumber(int which)
{
    static const std::array<HGDIOBJ, 9> objects = [] {
        std::array<HGDIOBJ, 9> made{};
        // Nothing fills with brushes, so the stock ones are plain objects of their kind.
        for (int i = WHITE_BRUSH; i <= NULL_BRUSH; ++i) {
            auto brush = std::make_shared<GdiObject>(GdiKind::Brush);
            brush->permanent = true;
            made[i] = gdiObjects().add(brush);
        }
        auto white = std::make_shared<Pen>(PS_SOLID, 1, RGB(255, 255, 255));
        white->permanent = true;
        made[WHITE_PEN] = gdiObjects().add(white);
        made[BLACK_PEN] = stockObject(GdiKind::Pen);
        auto none = std::make_shared<Pen>(PS_NULL, 1, 0);
        none->permanent = true;
        made[NULL_PEN] = gdiObjects().add(none);
        return made;
    }();
    return which >= 0 && which < static_cast<int>(objects.size()) ? objects[which] : nullptr;
}

// A new DC holds the black pen.
const bool blackPenRegistered = [] {
    setStockObject(GdiKind::Pen,
                   gdiObjects().add(std::make_shared<Pen>(PS_SOLID, 1, RGB(0, 0, 0))));
    return true;
}();

}  // namespace

HPEN CreatePen(int style, int width, COLORREF colour)
{
    if (style < PS_SOLID || style > PS_NULL) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return static_cast<HPEN>(gdiObjects().add(std::make_shared<Pen>(style, width, colour)));
}

HGDIOBJ GetStockObject(int which)
{
    return stockByNumber(which);
}
