/*
 * Opens font files with FreeType and gives metrics, widths and outlines at a requested height. One
 * face per file and index is shared by its sizes, so the face stays in design units and each size
 * applies its own factor. Fonts with only bitmaps use their first fixed size instead, whatever
 * height is asked for, and have no outlines. A single lock guards the library, the faces and the
 * cache of open files.
 */
#include "fonts/scaledfont.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <utility>

#include "fonts/nativeoutline.h"

namespace headless::fonts {

namespace {

constexpr long DefaultCellHeight = 16;

// FreeType's library and faces are not safe across threads: every use holds this lock.
std::mutex freetypeMutex;

FT_Library library()
{
    // Stays null when FreeType cannot start; openData() checks for that. It is called with the
    // lock held.
    static FT_Library instance = [] {
        FT_Library lib = nullptr;
        FT_Init_FreeType(&lib);
        return lib;
    }();
    return instance;
}

long roundToLong(double v)
{
    return std::lround(v);
}

}  // namespace

// One opened font file, shared by every size of it.
class FontData {
public:
    explicit FontData(FT_Face face) : face(face) {}
    // Takes the lock itself, so the last reference to a FontData must not be dropped while the
    // same thread holds it.
    ~FontData()
    {
        std::lock_guard<std::mutex> lock(freetypeMutex);
        FT_Done_Face(face);
    }
    FT_Face face;
};

namespace {

std::shared_ptr<FontData> openData(const FontFile& file)
{
    // Weak references let a face close when its last size goes; the expired entry stays and is
    // filled again on the next open.
    static std::map<std::pair<std::string, int>, std::weak_ptr<FontData>> opened;
    std::lock_guard<std::mutex> lock(freetypeMutex);
    auto key = std::make_pair(file.path, file.index);
    if (auto data = opened[key].lock())
        return data;
    FT_Face face = nullptr;
    if (!library() || FT_New_Face(library(), file.path.c_str(), file.index, &face) != 0)
        return nullptr;
    if (!FT_IS_SCALABLE(face) && face->num_fixed_sizes > 0)
        FT_Select_Size(face, 0);
    auto data = std::make_shared<FontData>(face);
    opened[key] = data;
    return data;
}

// The design units above and below the baseline that make the cell, as Windows reads them.
std::pair<double, double> cellExtent(FT_Face face)
{
    // The table stores the descent as a positive number, while FreeType's descender is negative
    // below the baseline, hence the sign change in the fallback.
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 && os2->usWinAscent + os2->usWinDescent > 0)
        return {os2->usWinAscent, os2->usWinDescent};
    return {static_cast<double>(face->ascender), static_cast<double>(-face->descender)};
}

BYTE familyBits(FT_Face face, bool monospace)
{
    if (monospace)
        return FF_MODERN;
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // Without usable panose data the family is left open. Otherwise a second byte from 11 to 13
    // gives FF_SWISS and the others FF_ROMAN.
    if (!os2 || os2->panose[0] != 2)
        return FF_DONTCARE;
    return os2->panose[1] >= 11 && os2->panose[1] <= 13 ? FF_SWISS : FF_ROMAN;
}

PointKind kindOf(char tag)
{
    switch (FT_CURVE_TAG(tag)) {
    case FT_CURVE_TAG_ON:
        return PointKind::On;
    case FT_CURVE_TAG_CUBIC:
        return PointKind::Cubic;
    default:
        return PointKind::Conic;
    }
}

}  // namespace

std::shared_ptr<ScaledFont> ScaledFont::open(const FontFile& file, long height)
{
    auto data = openData(file);
    if (!data)
        return nullptr;
    return std::shared_ptr<ScaledFont>(new ScaledFont(file, std::move(data), height));
}

ScaledFont::ScaledFont(const FontFile& file, std::shared_ptr<FontData> data, long height)
    : file_(file), data_(std::move(data))
{
    std::lock_guard<std::mutex> lock(freetypeMutex);
    FT_Face face = data_->face;
    if (!FT_IS_SCALABLE(face))
        return;
    auto [ascent, descent] = cellExtent(face);
    // A negative height asks for the em size, a positive one for the whole cell. With 2048 units
    // per em, -16 gives 16/2048; with ascent 1900 and descent 500, 16 gives 16/2400. Zero takes
    // the default cell height.
    if (height < 0)
        scale_ = -static_cast<double>(height) / face->units_per_EM;
    else
        scale_ = (height > 0 ? height : DefaultCellHeight) / (ascent + descent);
}

ScaledFont::~ScaledFont() = default;

TEXTMETRICA ScaledFont::metrics() const
{
    std::lock_guard<std::mutex> lock(freetypeMutex);
    FT_Face face = data_->face;
    TEXTMETRICA tm{};
    tm.tmWeight = file_.weight;
    tm.tmItalic = file_.italic ? 1 : 0;
    tm.tmDigitizedAspectX = 96;
    tm.tmDigitizedAspectY = 96;
    tm.tmFirstChar = 32;
    tm.tmLastChar = 255;
    tm.tmDefaultChar = 31;
    tm.tmBreakChar = 32;
    tm.tmCharSet = ANSI_CHARSET;
    // Windows' pitch bit is set for variable pitch.
    tm.tmPitchAndFamily =
        familyBits(face, file_.monospace) | (file_.monospace ? 0 : TMPF_FIXED_PITCH);
    if (!FT_IS_SCALABLE(face)) {
        // These values are in 1/64 pixel, so the shift gives whole pixels.
        const FT_Size_Metrics& size = face->size->metrics;
        tm.tmAscent = size.ascender >> 6;
        tm.tmDescent = -size.descender >> 6;
        tm.tmHeight = tm.tmAscent + tm.tmDescent;
        tm.tmAveCharWidth = size.max_advance >> 6;
        tm.tmMaxCharWidth = size.max_advance >> 6;
        return tm;
    }
    tm.tmPitchAndFamily |= TMPF_VECTOR | TMPF_TRUETYPE;
    auto [ascent, descent] = cellExtent(face);
    tm.tmAscent = roundToLong(ascent * scale_);
    tm.tmHeight = roundToLong((ascent + descent) * scale_);
    // Taken as a difference so that ascent and descent add up to the height. Rounded apart, 10.4
    // and 5.4 would give 15 while their sum rounds to 16.
    tm.tmDescent = tm.tmHeight - tm.tmAscent;
    // What the cell has beyond the em; it is negative when the cell is smaller than the em.
    tm.tmInternalLeading = tm.tmHeight - roundToLong(face->units_per_EM * scale_);
    tm.tmExternalLeading = std::max(0L, roundToLong((face->height - ascent - descent) * scale_));
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // Without an OS/2 table, half of the widest advance stands in for the average.
    double average = os2 ? os2->xAvgCharWidth : face->max_advance_width / 2.0;
    tm.tmAveCharWidth = roundToLong(average * scale_);
    tm.tmMaxCharWidth = roundToLong(face->max_advance_width * scale_);
    return tm;
}

// A character the font lacks has index 0, so the width of the font's missing-glyph shape is
// returned. A glyph that fails to load gives 0. The lock covers reading the result too, because
// the next load on the shared face overwrites the glyph slot.
int ScaledFont::charWidth(unsigned code) const
{
    std::lock_guard<std::mutex> lock(freetypeMutex);
    FT_Face face = data_->face;
    FT_UInt index = FT_Get_Char_Index(face, code);
    if (!FT_IS_SCALABLE(face)) {
        if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0)
            return 0;
        return static_cast<int>(face->glyph->advance.x >> 6);
    }
    // Unscaled loading gives the advance in design units without hinting, so widths grow in
    // proportion to the height.
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP) != 0)
        return 0;
    return static_cast<int>(roundToLong(face->glyph->advance.x * scale_));
}

bool ScaledFont::outline(unsigned code, const GlyphTransform& m, GlyphOutline& out) const
{
    std::lock_guard<std::mutex> lock(freetypeMutex);
    FT_Face face = data_->face;
    if (!FT_IS_SCALABLE(face))
        return false;
    FT_UInt index = FT_Get_Char_Index(face, code);
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP) != 0 ||
        face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return false;
    const FT_Outline& outline = face->glyph->outline;
    std::vector<Contour> contours;
    double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    bool any = false;
    int begin = 0;
    for (int c = 0; c < outline.n_contours; ++c) {
        Contour contour;
        // FreeType stores the index of each contour's last point, so the next contour begins one
        // after it.
        for (int i = begin; i <= outline.contours[c]; ++i) {
            double x = outline.points[i].x * scale_;
            double y = outline.points[i].y * scale_;
            // The factor is applied before the matrix. With m11 and m22 at 1 and m21 at 0.2, the
            // point (0,10) moves to (2,10).
            ContourPoint p{m.m11 * x + m.m21 * y, m.m12 * x + m.m22 * y, kindOf(outline.tags[i])};
            // The first point seeds the bounds; starting from 0 would stretch the box to the
            // origin. Control points count as well as points on the curve.
            xMin = any ? std::min(xMin, p.x) : p.x;
            xMax = any ? std::max(xMax, p.x) : p.x;
            yMin = any ? std::min(yMin, p.y) : p.y;
            yMax = any ? std::max(yMax, p.y) : p.y;
            any = true;
            contour.push_back(p);
        }
        begin = outline.contours[c] + 1;
        contours.push_back(std::move(contour));
    }
    out.records = writeNativeOutline(contours);
    double advance = face->glyph->advance.x * scale_;
    // The advance is a horizontal vector, so only the matrix's first row affects it.
    out.metrics.gmCellIncX = static_cast<short>(roundToLong(m.m11 * advance));
    out.metrics.gmCellIncY = static_cast<short>(roundToLong(m.m12 * advance));
    // The box grows outward to whole pixels: x from 0.3 to 5.2 gives origin 0 and width 6. The
    // origin is the top left corner with y upwards, and each side is at least 1.
    if (any) {
        out.metrics.gmBlackBoxX =
            static_cast<UINT>(std::max(1.0, std::ceil(xMax) - std::floor(xMin)));
        out.metrics.gmBlackBoxY =
            static_cast<UINT>(std::max(1.0, std::ceil(yMax) - std::floor(yMin)));
        out.metrics.gmptGlyphOrigin =
            POINT{static_cast<LONG>(std::floor(xMin)), static_cast<LONG>(std::ceil(yMax))};
    } else {
        // A glyph without points, such as a space, still succeeds with a 1 by 1 box and its
        // advance.
        out.metrics.gmBlackBoxX = 1;
        out.metrics.gmBlackBoxY = 1;
        out.metrics.gmptGlyphOrigin = POINT{0, 0};
    }
    return true;
}

}  // namespace headless::fonts
