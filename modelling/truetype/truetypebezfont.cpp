/*
 * Lists fonts through GDI's enumeration callbacks and turns a character's native outline into
 * splines. EnumerateFonts leaves the receiver in the loader, FamilyEnumProc starts a second
 * enumeration for a TrueType family, and StyleEnumProc passes its named styles to the receiver.
 * OpenFont has to succeed before BuildCharacter, which fetches the outline at the fixed cell
 * height, converts it and scales only the new splines.
 */
#include "truetypebezfont.h"

#include <mbstring.h>

#include <cstring>
#include <vector>

#include "assert1.h"
#include "glyphoutline.h"

namespace {

// Cell height of every font the loader opens: outlines come out in thousandths of a cell.
constexpr LONG FontCellHeight = 1000;

// Shared by all loaders, but OpenFont fills it anew on each call, so nothing carries over from the
// previous font.
LOGFONTA fontDescription;

// A screen device context with the font selected; the selection is undone and the context given
// back when it goes.
class GlyphDC {
public:
    // dc is declared before previous and so is initialised first; selecting the font depends on
    // it.
    explicit GlyphDC(HFONT font) : dc(GetDC(nullptr)), previous(dc ? SelectObject(dc, font) : nullptr) {}
    ~GlyphDC() {
        if (!dc) return;
        // GDI does not delete a font that is still selected into a context, so the old object goes
        // back in first.
        SelectObject(dc, previous);
        ReleaseDC(nullptr, dc);
    }
    // A copy would release the same context twice.
    GlyphDC(const GlyphDC&) = delete;
    GlyphDC& operator=(const GlyphDC&) = delete;
    HDC dc;

private:
    HGDIOBJ previous;
};

}  // namespace

TrueTypeBezFont::~TrueTypeBezFont() {
    CloseFont();
}

int TrueTypeBezFont::EnumerateFonts(BezFontMgrEnumProc& proc, LPARAM userInfo) {
    // GDI hands the callbacks a single LPARAM, which carries the loader; receiver and user value
    // are reached through it.
    enumProc = &proc;
    enumValue = userInfo;
    HDC dc = GetDC(nullptr);
    int result = EnumFontFamiliesA(dc, nullptr, FamilyEnumProc, reinterpret_cast<LPARAM>(this));
    ReleaseDC(nullptr, dc);
    return result;
}

int CALLBACK FamilyEnumProc(const LOGFONTA* logFont, const TEXTMETRICA*, DWORD fontType, LPARAM lParam) {
    if (fontType & TRUETYPE_FONTTYPE) {
        // Zero-filled and longer than LF_FACESIZE, so the copy is terminated even when the face
        // name fills its whole field.
        char family[256] = {};
        std::strncpy(family, logFont->lfFaceName, LF_FACESIZE);
        HDC dc = GetDC(nullptr);
        EnumFontFamiliesA(dc, family, StyleEnumProc, lParam);
        ReleaseDC(nullptr, dc);
    }
    // Returned whatever the inner enumeration gave, so a receiver's 0 ends one family and not the
    // list.
    return 1;
}

int CALLBACK StyleEnumProc(const LOGFONTA* logFont, const TEXTMETRICA* metrics, DWORD, LPARAM lParam) {
    const auto* style = reinterpret_cast<const ENUMLOGFONTA*>(logFont);
    // A style without a name is skipped, and 1 keeps the enumeration going.
    if (style->elfStyle[0] == 0) return 1;
    auto* loader = reinterpret_cast<TrueTypeBezFont*>(lParam);
    BezFontInfo info(reinterpret_cast<const char*>(style->elfFullName), reinterpret_cast<const char*>(style->elfStyle),
                     0, 0, BezFontMetrics(metrics));
    return loader->enumProc->Entry(info, loader->enumValue, nullptr);
}

int TrueTypeBezFont::OpenFont(CStr name, DWORD, DWORD) {
    fontDescription = LOGFONTA{};
    // A positive height asks GDI for the cell height; a negative one would mean the character
    // height.
    fontDescription.lfHeight = FontCellHeight;
    fontDescription.lfCharSet = DEFAULT_CHARSET;
    _mbsnbcpy(reinterpret_cast<unsigned char*>(fontDescription.lfFaceName),
              reinterpret_cast<const unsigned char*>(name.data()), LF_FACESIZE - 1);
    fontDescription.lfFaceName[LF_FACESIZE - 1] = 0;
    // The old font goes first, so when creation fails the loader has no font rather than the
    // previous one.
    CloseFont();
    font = CreateFontIndirectA(&fontDescription);
    return font != nullptr;
}

void TrueTypeBezFont::CloseFont() {
    if (!font) return;
    DeleteObject(font);
    font = nullptr;
}

int TrueTypeBezFont::BuildCharacter(UINT index, float height, BezierShape& shape, float& width, int fontShapeVersion) {
    if (!font) {
        assert1(322, "truetype");
        return 0;
    }
    GlyphDC glyph(font);
    const MAT2 identity{FloatToFixed(1.0), FloatToFixed(0.0), FloatToFixed(0.0), FloatToFixed(1.0)};
    GLYPHMETRICS metrics{};
    // Without a buffer the call returns the bytes needed and fills the metrics. A space gives 0,
    // which is not an error.
    DWORD size = glyph.dc ? GetGlyphOutlineA(glyph.dc, index, GGO_NATIVE, &metrics, 0, nullptr, &identity) : GDI_ERROR;
    std::vector<BYTE> buffer(size != GDI_ERROR ? size : 0);
    bool made = size != GDI_ERROR;
    if (made && size != 0)
        made = GetGlyphOutlineA(glyph.dc, index, GGO_NATIVE, &metrics, size, buffer.data(), &identity) == size;
    // Only what this character adds is scaled, or removed again when its outline is bad. A
    // character without contours (a space) adds no spline but has its advance.
    int first = shape.SplineCount();
    if (made && size != 0) made = ConvertGlyphOutline(buffer.data(), size, shape, fontShapeVersion);
    if (!made) {
        while (shape.SplineCount() > first) shape.DeleteSpline(shape.SplineCount() - 1);
        width = 0.0f;
        return 0;
    }
    // Height 10 gives s = 0.01: a point at y = 700 moves to 7 and an advance of 600 becomes 6.
    float s = height * 0.001f;
    Matrix3 scale = ScaleMatrix(Point3(s, s, 0.0f));
    for (int i = first; i < shape.SplineCount(); ++i) shape.GetSpline(i)->Transform(&scale);
    shape.InvalidateGeomCache();
    width = s * metrics.gmCellIncX;
    return 1;
}
