#include <cstring>
#include <string>

#include "fonts/fontobject.h"

namespace headless::fonts {

std::shared_ptr<ScaledFont> Font::scaled()
{
    std::call_once(looked, [this] {
        std::string face(request.lfFaceName, strnlen(request.lfFaceName, LF_FACESIZE));
        if (auto file = matchFont(face, request.lfWeight, request.lfItalic != 0))
            found = ScaledFont::open(*file, request.lfHeight);
    });
    return found;
}

std::shared_ptr<ScaledFont> selectedFont(HDC dc)
{
    auto context = findDeviceContext(dc);
    if (!context)
        return nullptr;
    auto font = findGdiObject<Font>(context->selected(GdiKind::Font), GdiKind::Font);
    return font ? font->scaled() : nullptr;
}

namespace {

// Every new DC holds the system font: the sans face, bold, at a cell height of 16.
const bool systemFontRegistered = [] {
    LOGFONTA system{};
    system.lfHeight = 16;
    system.lfWeight = FW_BOLD;
    std::strcpy(system.lfFaceName, "Sans");
    setStockObject(GdiKind::Font, gdiObjects().add(std::make_shared<Font>(system)));
    return true;
}();

}  // namespace

}  // namespace headless::fonts

HFONT CreateFontIndirectA(const LOGFONTA* description)
{
    if (!description)
        return nullptr;
    return static_cast<HFONT>(
        headless::gdiObjects().add(std::make_shared<headless::fonts::Font>(*description)));
}
