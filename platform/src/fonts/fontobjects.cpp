/*
 * Makes font objects from requests and resolves them to scaled fonts when they are first needed.
 * Creation only stores the request in the GDI object table. A DC's selected handle leads to the
 * Font object, whose first use runs the catalog match and opens the file. The stock system font is
 * registered during static initialisation.
 */
#include <cstring>
#include <string>

#include "fonts/fontobject.h"

namespace headless::fonts {

std::shared_ptr<ScaledFont> Font::scaled()
{
    // The outcome is kept even when it is null, so a font file added later does not change an
    // object that was already looked up.
    std::call_once(looked, [this] {
        // The bounded length copes with a face name that fills the array without a terminator.
        std::string face(request.lfFaceName, strnlen(request.lfFaceName, LF_FACESIZE));
        if (auto file = matchFont(face, request.lfWeight, request.lfItalic != 0))
            found = ScaledFont::open(*file, request.lfHeight);
    });
    return found;
}

// Also null when the DC's font handle finds no font object or no installed font could be opened.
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

HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                  DWORD quality, DWORD pitchAndFamily, LPCSTR face)
{
    LOGFONTA description{};
    description.lfHeight = height;
    description.lfWidth = width;
    description.lfEscapement = escapement;
    description.lfOrientation = orientation;
    description.lfWeight = weight;
    description.lfItalic = static_cast<BYTE>(italic);
    description.lfUnderline = static_cast<BYTE>(underline);
    description.lfStrikeOut = static_cast<BYTE>(strikeOut);
    description.lfCharSet = static_cast<BYTE>(charSet);
    description.lfOutPrecision = static_cast<BYTE>(outPrecision);
    description.lfClipPrecision = static_cast<BYTE>(clipPrecision);
    description.lfQuality = static_cast<BYTE>(quality);
    description.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
    // The structure starts zeroed and the last byte is never written, so a long name is cut but
    // stays terminated. A null face leaves the name empty and the choice to fontconfig.
    if (face)
        std::strncpy(description.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirectA(&description);
}
