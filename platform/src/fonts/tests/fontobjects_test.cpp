/*
 * Exercises fonts through the GDI calls a program makes: a font is created, selected into a device
 * context, measured or outlined, then deselected and deleted. FontDC wraps that life cycle for
 * most tests, while the first two select by hand to check which deletions are refused or ignored.
 * Many results are checked against each other, such as text extents against character widths, so
 * they do not depend on exact font measurements. The last test hands a font to windows by message.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "windows.h"

namespace {

// FIXED stores the fraction before the whole part, so {0, 1} is 1.0 and the matrix reads 1, 0, 0,
// 1.
const MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};

HFONT MakeFont(const char* face, LONG height, LONG weight = FW_NORMAL, BYTE italic = 0)
{
    LOGFONTA description{};
    description.lfHeight = height;
    description.lfWeight = weight;
    description.lfItalic = italic;
    // lfFaceName has room for 31 characters and the terminator, so face must not be longer.
    std::strcpy(description.lfFaceName, face);
    return CreateFontIndirect(&description);
}

// A memory DC with a font selected, both gone with it.
class FontDC {
public:
    // Members are initialised in the order of their declaration, dc, font, previous, so the
    // context exists before the font is selected into it. Reordering the declarations would break
    // this.
    explicit FontDC(HFONT font)
        : dc(CreateCompatibleDC(nullptr)), font(font), previous(SelectObject(dc, font))
    {
    }
    ~FontDC()
    {
        // DeleteObject refuses a font that is still selected, so the previous object has to go
        // back in first.
        SelectObject(dc, previous);
        DeleteObject(font);
        DeleteDC(dc);
    }
    HDC dc;
    HFONT font;
    HGDIOBJ previous;
};

// Each polygon begins with its size in bytes, header and curves together, so the walk jumps from
// one header to the next without reading the curves. It needs each size to be above 0 to move on.
int Polygons(const std::vector<BYTE>& buffer)
{
    int count = 0;
    for (size_t at = 0; at < buffer.size(); ++count) {
        DWORD size;
        std::memcpy(&size, buffer.data() + at, sizeof size);
        at += size;
    }
    return count;
}

}  // namespace

TEST(Fonts, AFontIsADrawingObjectOfItsDC)
{
    HFONT font = MakeFont("Arial", 1000);
    ASSERT_NE(font, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    // SelectObject returns the object it replaces. Selecting that one again is what frees the font
    // for deletion below.
    HGDIOBJ stock = SelectObject(dc, font);
    ASSERT_NE(stock, nullptr);
    TEXTMETRIC tm{};
    ASSERT_TRUE(GetTextMetrics(dc, &tm));
    EXPECT_EQ(tm.tmHeight, 1000);
    EXPECT_FALSE(DeleteObject(font)) << "selected";
    EXPECT_EQ(SelectObject(dc, stock), font);
    EXPECT_TRUE(DeleteObject(font));
    // The handle was removed by the deletion just before, so a second one no longer finds an
    // object.
    EXPECT_FALSE(DeleteObject(font));
    DeleteDC(dc);
}

TEST(Fonts, ANewDCHoldsTheSystemFont)
{
    HDC dc = GetDC(nullptr);
    TEXTMETRIC tm{};
    ASSERT_TRUE(GetTextMetrics(dc, &tm));
    EXPECT_EQ(tm.tmHeight, 16);
    EXPECT_GE(tm.tmWeight, FW_BOLD);
    // The inner call selects the new font and returns the system font, so DeleteObject is given a
    // stock object. It reports success without removing anything.
    EXPECT_TRUE(DeleteObject(SelectObject(dc, MakeFont("Arial", 10))))
        << "the stock font is never deleted";
    ReleaseDC(nullptr, dc);
}

TEST(Fonts, WeightItalicAndFaceChooseTheStyle)
{
    struct Case {
        const char* face;
        LONG weight;
        BYTE italic;
        bool mono;
    };
    for (const Case& c :
         {Case{"Courier New", FW_BOLD, 1, true}, Case{"Times New Roman", FW_NORMAL, 0, false},
          Case{"DejaVu Sans Bold", FW_DONTCARE, 0, false}}) {
        FontDC f(MakeFont(c.face, 100, c.weight, c.italic));
        TEXTMETRIC tm{};
        ASSERT_TRUE(GetTextMetrics(f.dc, &tm)) << c.face;
        EXPECT_EQ(tm.tmItalic, c.italic) << c.face;
        // TMPF_FIXED_PITCH means the reverse of its name: the bit is set for variable pitch, so a
        // monospaced font must have it clear.
        EXPECT_EQ((tm.tmPitchAndFamily & TMPF_FIXED_PITCH) == 0, c.mono) << c.face;
        // Bold can come from the weight or from the face name alone: the last row asks for
        // FW_DONTCARE and still expects a bold face.
        EXPECT_EQ(tm.tmWeight >= FW_BOLD, c.weight >= FW_BOLD || std::strstr(c.face, "Bold"))
            << c.face;
    }
}

TEST(Fonts, NativeOutlinesBySizeAskedAndGiven)
{
    FontDC f(MakeFont("DejaVu Sans", 1000));
    GLYPHMETRICS gm{};
    // With size 0 and no buffer the call only reports the bytes needed, and a second call fills a
    // buffer of that size. A buffer one byte short is an error, not a shortened outline.
    DWORD size = GetGlyphOutline(f.dc, 'O', GGO_NATIVE, &gm, 0, nullptr, &identity);
    ASSERT_NE(size, GDI_ERROR);
    ASSERT_GT(size, 0u);
    std::vector<BYTE> buffer(size);
    EXPECT_EQ(GetGlyphOutline(f.dc, 'O', GGO_NATIVE, &gm, size - 1, buffer.data(), &identity),
              GDI_ERROR);
    ASSERT_EQ(GetGlyphOutline(f.dc, 'O', GGO_NATIVE, &gm, size, buffer.data(), &identity), size);
    EXPECT_EQ(Polygons(buffer), 2);
    int width = 0;
    ASSERT_TRUE(GetCharWidth(f.dc, 'O', 'O', &width));
    EXPECT_EQ(gm.gmCellIncX, width);

    GLYPHMETRICS space{};
    // A result of 0 is a success here: a space has no contours but still an advance. Failure is
    // GDI_ERROR, so callers must not treat the two alike.
    EXPECT_EQ(GetGlyphOutline(f.dc, ' ', GGO_NATIVE, &space, 0, nullptr, &identity), 0u);
    EXPECT_GT(space.gmCellIncX, 0);

    EXPECT_EQ(GetGlyphOutline(f.dc, 'O', 1, &gm, 0, nullptr, &identity), GDI_ERROR)
        << "bitmaps are not drawn";
    EXPECT_EQ(GetGlyphOutline(f.dc, 'O', GGO_NATIVE, &gm, 0, nullptr, nullptr), GDI_ERROR);
    EXPECT_EQ(GetGlyphOutline(f.dc, 'O', GGO_NATIVE, nullptr, 0, nullptr, &identity), GDI_ERROR);
}

TEST(Fonts, WidthsOfARangeAndOfWideCharacters)
{
    FontDC f(MakeFont("Arial", 18));
    int widths[256] = {};
    ASSERT_TRUE(GetCharWidth(f.dc, 0, 255, widths));
    EXPECT_GT(widths['W'], widths['i']);
    int omega = 0;
    // 0x3A9 is the Greek capital omega: codes are not limited to a byte, even in the ANSI form of
    // the call.
    ASSERT_TRUE(GetCharWidth(f.dc, 0x3A9, 0x3A9, &omega));
    EXPECT_GT(omega, 0);
    EXPECT_FALSE(GetCharWidth(f.dc, 2, 1, widths));
    EXPECT_FALSE(GetCharWidth(reinterpret_cast<HDC>(0x5), 0, 1, widths));
    TEXTMETRIC tm;
    EXPECT_FALSE(GetTextMetrics(nullptr, &tm));
}

TEST(Fonts, TextExtentsAddTheAdvancesOfTheCharactersAsked)
{
    FontDC f(MakeFont("Arial", 18));
    int widths[256] = {};
    ASSERT_TRUE(GetCharWidth(f.dc, 0, 255, widths));
    TEXTMETRIC tm{};
    ASSERT_TRUE(GetTextMetrics(f.dc, &tm));
    struct Row {
        const char* text;
        int count;
    };
    // The count decides how much is measured, not the terminator: "Wide" with a count of 2 must
    // give the widths of "W" and "i" only.
    for (Row row : {Row{"Wide", 4}, Row{"Wide", 2}, Row{"", 0}, Row{"i.i", 3}}) {
        // Starting from -1 shows that an empty text still writes its results, a width of 0 and the
        // full font height.
        SIZE size{-1, -1};
        ASSERT_TRUE(GetTextExtentPoint32(f.dc, row.text, row.count, &size)) << row.text;
        int expected = 0;
        // char may be signed, and without the cast a byte above 127 would become a negative index.
        for (int i = 0; i < row.count; ++i)
            expected += widths[static_cast<unsigned char>(row.text[i])];
        EXPECT_EQ(size.cx, expected) << row.text << " " << row.count;
        EXPECT_EQ(size.cy, tm.tmHeight);
    }
    SIZE size{};
    EXPECT_FALSE(GetTextExtentPoint32(f.dc, "a", -1, &size));
    EXPECT_FALSE(GetTextExtentPoint32(reinterpret_cast<HDC>(0x5), "a", 1, &size));
    EXPECT_FALSE(GetTextExtentPoint32(f.dc, nullptr, 1, &size));
}

TEST(Fonts, CreateFontTakesTheFieldsOfADescription)
{
    struct Row {
        const char* face;
        LONG height;
        LONG weight;
        BYTE italic;
    };
    for (Row row : {Row{"Arial", -20, FW_BOLD, 0}, Row{"Arial", 12, FW_NORMAL, 1}, Row{"Sans", 30, FW_BOLD, 1}}) {
        // Both fonts are asked for with the same values, once as positional arguments and once as
        // a LOGFONTA, so an argument stored in the wrong field would show as differing metrics.
        FontDC given(CreateFont(row.height, 0, 0, 0, row.weight, row.italic, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 34,
                                row.face));
        FontDC described(MakeFont(row.face, row.height, row.weight, row.italic));
        TEXTMETRIC a{}, b{};
        ASSERT_TRUE(GetTextMetrics(given.dc, &a)) << row.face;
        ASSERT_TRUE(GetTextMetrics(described.dc, &b));
        EXPECT_EQ(a.tmHeight, b.tmHeight) << row.face << " " << row.height;
        EXPECT_EQ(a.tmWeight, b.tmWeight);
        EXPECT_EQ(a.tmItalic, b.tmItalic);
        EXPECT_EQ(a.tmAveCharWidth, b.tmAveCharWidth);
    }
    // At 40 characters the name is longer than lfFaceName can hold, so CreateFont has to cope with
    // the excess and still give a usable font.
    std::string longFace(40, 'x');
    FontDC cut(CreateFont(10, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, longFace.c_str()));
    TEXTMETRIC tm{};
    EXPECT_TRUE(GetTextMetrics(cut.dc, &tm)) << "an unknown face is matched to an installed one";
}

TEST(Fonts, EveryWindowKeepsTheFontItIsGiven)
{
    HWND parent = CreateWindowEx(0, "STATIC", "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    HWND button = CreateWindowEx(0, "BUTTON", "ok", WS_CHILD, 0, 0, 40, 20, parent, nullptr, nullptr, nullptr);
    HFONT font = MakeFont("Arial", 12);
    EXPECT_EQ(SendMessage(button, WM_GETFONT, 0, 0), 0) << "the system font until one is given";
    SendMessage(button, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessage(button, WM_GETFONT, 0, 0)), font);
    EXPECT_EQ(SendMessage(parent, WM_GETFONT, 0, 0), 0) << "the parent keeps its own";
    // The button is a child and goes with its parent. WM_SETFONT does not pass ownership, so the
    // font is still the caller's to delete, once no window uses it.
    DestroyWindow(parent);
    DeleteObject(font);
}
