/*
 * Opens DejaVu fonts at chosen heights through the catalogue and checks ScaledFont's metrics,
 * widths and outlines. Two helpers walk the native records: one counts polygons, the other
 * flattens their points into a list of numbers. With those lists, outlines at two sizes or under
 * two transforms can be compared value by value. The font files are real, so exact numbers are
 * expected only where the requested height fixes them.
 */
#include "fonts/scaledfont.h"

#include <gtest/gtest.h>

#include <cstring>

#include "fonts/fontcatalog.h"

using headless::fonts::GlyphOutline;
using headless::fonts::GlyphTransform;
using headless::fonts::matchFont;
using headless::fonts::ScaledFont;

namespace {

// The face passes through matchFont, so Windows names such as "Arial" work here too. The result is
// null when nothing matches or the file cannot be opened, so callers must test it before use.
std::shared_ptr<ScaledFont> dejaVu(const char* face, long height)
{
    auto file = matchFont(face, 400, false);
    EXPECT_TRUE(file);
    return file ? ScaledFont::open(*file, height) : nullptr;
}

int polygonCount(const std::vector<uint8_t>& records)
{
    int count = 0;
    // The first DWORD of a polygon header is the size of the whole polygon, which leads to the
    // next header. The walk ends once fewer bytes remain than a header needs.
    for (size_t at = 0; at + sizeof(TTPOLYGONHEADER) <= records.size(); ++count) {
        DWORD size;
        std::memcpy(&size, records.data() + at, sizeof size);
        at += size;
    }
    return count;
}

// Every 16.16 value of the records, headers and counts left out.
std::vector<double> coordinates(const std::vector<uint8_t>& records)
{
    std::vector<double> values;
    size_t at = 0;
    while (at < records.size()) {
        TTPOLYGONHEADER header;
        std::memcpy(&header, records.data() + at, sizeof header);
        // The start point goes in first and the curve points follow in order, so the values
        // alternate x, y from index 0. The transform test relies on this to tell the two apart.
        std::vector<POINTFX> points{header.pfxStart};
        for (size_t curve = at + sizeof header; curve < at + header.cb;) {
            WORD head[2];
            std::memcpy(head, records.data() + curve, sizeof head);
            for (WORD i = 0; i < head[1]; ++i) {
                POINTFX p;
                std::memcpy(&p, records.data() + curve + 4 + 8 * i, sizeof p);
                points.push_back(p);
            }
            curve += 4 + 8 * head[1];
        }
        for (const POINTFX& p : points) {
            values.push_back(p.x.value + p.x.fract / 65536.0);
            values.push_back(p.y.value + p.y.fract / 65536.0);
        }
        at += header.cb;
    }
    return values;
}

}  // namespace

TEST(ScaledFont, HeightsAskForCellOrEm)
{
    struct Case {
        long height;
        long cell;
        long em;
    };
    // A 0 in cell or em means that column is not checked. Height 18 must give a cell of 18, -1000
    // an em of 1000, and 0 the default cell of 16.
    for (const Case& c :
         {Case{1000, 1000, 0}, Case{18, 18, 0}, Case{-1000, 0, 1000}, Case{0, 16, 0}}) {
        auto font = dejaVu("DejaVu Sans", c.height);
        ASSERT_TRUE(font);
        TEXTMETRICA tm = font->metrics();
        EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight) << c.height;
        if (c.cell) {
            EXPECT_EQ(tm.tmHeight, c.cell) << c.height;
        }
        if (c.em) {
            // The cell is the em plus the internal leading, so taking the leading away gives back
            // the em that a negative height asked for.
            EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, c.em) << c.height;
        }
        EXPECT_GT(tm.tmAscent, tm.tmDescent) << c.height;
        EXPECT_EQ(tm.tmPitchAndFamily & (TMPF_TRUETYPE | TMPF_VECTOR), TMPF_TRUETYPE | TMPF_VECTOR);
    }
}

TEST(ScaledFont, MonospaceWidthsAreEqualAndProportionalOnesDiffer)
{
    auto mono = dejaVu("Courier New", 1000);
    auto sans = dejaVu("Arial", 1000);
    ASSERT_TRUE(mono && sans);
    EXPECT_EQ(mono->charWidth('i'), mono->charWidth('W'));
    EXPECT_LT(sans->charWidth('i'), sans->charWidth('W'));
    EXPECT_GT(sans->charWidth(0x3A9), 0) << "a character past 255 has its width";
    // The high four bits hold the font family and the low ones the pitch flags, hence the mask.
    // The fixed-pitch flag is clear for a monospaced font, since when set it means variable pitch.
    EXPECT_EQ(mono->metrics().tmPitchAndFamily & 0xF0, FF_MODERN);
    EXPECT_EQ(mono->metrics().tmPitchAndFamily & TMPF_FIXED_PITCH, 0);
}

TEST(ScaledFont, CapitalOIsTwoContours)
{
    auto font = dejaVu("DejaVu Sans", 1000);
    ASSERT_TRUE(font);
    GlyphOutline o;
    ASSERT_TRUE(font->outline('O', GlyphTransform{}, o));
    EXPECT_EQ(polygonCount(o.records), 2);
    // The advance reported with an outline and the one from charWidth must be the same whole
    // number, or text placed by one would drift from text measured by the other.
    EXPECT_EQ(o.metrics.gmCellIncX, font->charWidth('O'));
    EXPECT_EQ(o.metrics.gmCellIncY, 0);
    EXPECT_GT(o.metrics.gmBlackBoxX, 500u);
    // The glyph origin is the upper left corner of the black box, and its y is measured upwards
    // from the baseline, so this is the height of the letter.
    EXPECT_GT(o.metrics.gmptGlyphOrigin.y, 600);
}

TEST(ScaledFont, OutlinesScaleExactlyWithTheHeight)
{
    auto small = dejaVu("DejaVu Sans", 10);
    auto large = dejaVu("DejaVu Sans", 1000);
    ASSERT_TRUE(small && large);
    for (unsigned code : {'O', 'g', '&'}) {
        GlyphOutline a, b;
        ASSERT_TRUE(small->outline(code, GlyphTransform{}, a));
        ASSERT_TRUE(large->outline(code, GlyphTransform{}, b));
        std::vector<double> sa = coordinates(a.records), sb = coordinates(b.records);
        ASSERT_EQ(sa.size(), sb.size());
        // The heights differ by a factor of 100, so dividing the large value must give the small
        // one. The tolerance is a single 16.16 step, enough for storing the values; fitting the
        // small outline to whole units would miss it by far.
        for (size_t i = 0; i < sa.size(); ++i)
            EXPECT_NEAR(sa[i], sb[i] / 100, 1.0 / 65536) << code << " value " << i;
    }
}

TEST(ScaledFont, TransformAppliesToPointsAndAdvance)
{
    auto font = dejaVu("DejaVu Sans", 1000);
    ASSERT_TRUE(font);
    GlyphOutline plain, wide;
    ASSERT_TRUE(font->outline('L', GlyphTransform{}, plain));
    ASSERT_TRUE(font->outline('L', GlyphTransform{2, 0, 0, 1}, wide));
    std::vector<double> p = coordinates(plain.records), w = coordinates(wide.records);
    ASSERT_EQ(p.size(), w.size());
    // Even indexes are x and odd ones y, and m11 = 2 stretches x alone. The tolerance is two steps
    // because doubling the plain value doubles its rounding error as well.
    for (size_t i = 0; i < p.size(); ++i)
        EXPECT_NEAR(w[i], i % 2 == 0 ? 2 * p[i] : p[i], 2.0 / 65536);
    // Advances are whole numbers, so one unit of difference is allowed: an advance of 300.4 rounds
    // to 300, twice that is 600, but the stretched 600.8 rounds to 601.
    EXPECT_NEAR(wide.metrics.gmCellIncX, 2 * plain.metrics.gmCellIncX, 1);
}

TEST(ScaledFont, SpaceHasNoContoursButItsAdvance)
{
    auto font = dejaVu("DejaVu Sans", 1000);
    ASSERT_TRUE(font);
    GlyphOutline o;
    // outline succeeds for a glyph without contours and leaves the records empty; false is kept
    // for a font that has no outlines at all.
    ASSERT_TRUE(font->outline(' ', GlyphTransform{}, o));
    EXPECT_TRUE(o.records.empty());
    EXPECT_GT(o.metrics.gmCellIncX, 0);
    EXPECT_EQ(o.metrics.gmCellIncX, font->charWidth(' '));
}
