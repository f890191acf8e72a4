// One installed font at the size a request asks for: its text metrics, character widths and glyph
// outlines, read through FreeType from the font's design units and scaled in double precision, so
// an outline at one size is exactly a scaled copy of the outline at another.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "fonts/fontcatalog.h"
#include "wingdi.h"

namespace headless::fonts {

class FontData;

struct GlyphOutline {
    GLYPHMETRICS metrics{};
    std::vector<uint8_t> records;  // native outline; empty for a glyph without contours
};

// The 2 by 2 transform of a glyph outline: x' = m11 x + m21 y, y' = m12 x + m22 y.
struct GlyphTransform {
    double m11 = 1, m12 = 0, m21 = 0, m22 = 1;
};

class ScaledFont {
public:
    // height as a font request gives it (positive cell, negative em, 0 default); null when the
    // file cannot be read as a font.
    static std::shared_ptr<ScaledFont> open(const FontFile& file, long height);
    ~ScaledFont();

    const FontFile& file() const { return file_; }
    TEXTMETRICA metrics() const;
    // The advance of a character rounded to logical units.
    int charWidth(unsigned code) const;
    // False when the font has no outlines.
    bool outline(unsigned code, const GlyphTransform& transform, GlyphOutline& out) const;

private:
    ScaledFont(const FontFile& file, std::shared_ptr<FontData> data, long height);

    FontFile file_;
    std::shared_ptr<FontData> data_;
    double scale_ = 1;  // logical units per design unit (outline fonts)
};

}  // namespace headless::fonts
