#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "windows.h"

namespace {

const MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};

HFONT MakeFont(const char* face, LONG height, LONG weight = FW_NORMAL, BYTE italic = 0)
{
    LOGFONTA description{};
    description.lfHeight = height;
    description.lfWeight = weight;
    description.lfItalic = italic;
    std::strcpy(description.lfFaceName, face);
    return CreateFontIndirect(&description);
}

// A memory DC with a font selected, both gone with it.
class FontDC {
public:
    explicit FontDC(HFONT font)
        : dc(CreateCompatibleDC(nullptr)), font(font), previous(SelectObject(dc, font))
    {
    }
    ~FontDC()
    {
        SelectObject(dc, previous);
        DeleteObject(font);
        DeleteDC(dc);
    }
    HDC dc;
    HFONT font;
    HGDIOBJ previous;
};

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
    HGDIOBJ stock = SelectObject(dc, font);
    ASSERT_NE(stock, nullptr);
    TEXTMETRIC tm{};
    ASSERT_TRUE(GetTextMetrics(dc, &tm));
    EXPECT_EQ(tm.tmHeight, 1000);
    EXPECT_FALSE(DeleteObject(font)) << "selected";
    EXPECT_EQ(SelectObject(dc, stock), font);
    EXPECT_TRUE(DeleteObject(font));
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
        EXPECT_EQ((tm.tmPitchAndFamily & TMPF_FIXED_PITCH) == 0, c.mono) << c.face;
        EXPECT_EQ(tm.tmWeight >= FW_BOLD, c.weight >= FW_BOLD || std::strstr(c.face, "Bold"))
            << c.face;
    }
}

TEST(Fonts, NativeOutlinesBySizeAskedAndGiven)
{
    FontDC f(MakeFont("DejaVu Sans", 1000));
    GLYPHMETRICS gm{};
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
    ASSERT_TRUE(GetCharWidth(f.dc, 0x3A9, 0x3A9, &omega));
    EXPECT_GT(omega, 0);
    EXPECT_FALSE(GetCharWidth(f.dc, 2, 1, widths));
    EXPECT_FALSE(GetCharWidth(reinterpret_cast<HDC>(0x5), 0, 1, widths));
    TEXTMETRIC tm;
    EXPECT_FALSE(GetTextMetrics(nullptr, &tm));
}
