/*
 * Tests the font manager against the square font's loaders: enumeration, shared handles, failed
 * opens and character building. squareFontLog records which fonts the loaders opened and closed
 * and how many loaders are alive, so the tests can check that each loader the manager creates is
 * also ended.
 */
#include "bezfont.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fontloaders.h"
#include "spline3d.h"
#include "squarefont.h"

namespace {

// Collects each reported name with the caller's value, and answers 0 once it holds answerAfter
// names.
class Names : public BezFontEnumProc {
public:
    explicit Names(int answerAfter = 100) : answerAfter(answerAfter) {}
    BOOL CALLBACK Entry(BezFontInfo& info, LPARAM userInfo) override {
        names.push_back(std::string(info.name) + "/" + std::to_string(userInfo));
        return static_cast<int>(names.size()) < answerAfter;
    }
    std::vector<std::string> names;
    int answerAfter;
};

class FontManager : public SquareFontTest {};

}  // namespace

TEST_F(FontManager, EnumerationReportsEveryStyleWithTheCallersValue) {
    Names all;
    theBezFontManager.EnumerateFonts(all, 7);
    // Square Regular appears twice because the manager passes repeated reports on, even though it
    // records a name only once.
    EXPECT_EQ(all.names,
              (std::vector<std::string>{"Square Regular/7", "Square Bold/7", "Square Regular/7", "Broken/7"}));
    Names first(1);
    theBezFontManager.EnumerateFonts(first, 0);
    EXPECT_EQ(first.names.size(), 1u) << "a 0 answer stops the loader";
    EXPECT_EQ(squareFontLog.alive, 0) << "enumeration ends its loaders";
    BezFontInfo info;
    // The enumeration above stopped after one name, so this style can only be found if GetFontInfo
    // enumerates afresh.
    EXPECT_TRUE(theBezFontManager.GetFontInfo("Square Bold", info)) << "found by enumerating again";
    EXPECT_EQ(info.style, "Regular");
    EXPECT_FALSE(theBezFontManager.GetFontInfo("Round", info));
}

TEST_F(FontManager, OpenFontsShareAHandleUntilTheLastClose) {
    BEZFONTHANDLE a = theBezFontManager.OpenFont("Square Regular", 0);
    BEZFONTHANDLE b = theBezFontManager.OpenFont("Square Regular", 0);
    BEZFONTHANDLE c = theBezFontManager.OpenFont("Square Bold", 0);
    ASSERT_GT(a, 0);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_EQ(standin::OpenFontCount(), 2);
    // Three calls opened only two fonts in the loaders, since the second shared the first's.
    EXPECT_EQ(squareFontLog.opened.size(), 2u);
    EXPECT_TRUE(theBezFontManager.CloseFont(a));
    // One of the two users is left, so the loader must not have closed the font yet.
    EXPECT_TRUE(squareFontLog.closed.empty());
    EXPECT_TRUE(theBezFontManager.CloseFont(b));
    EXPECT_EQ(squareFontLog.closed, std::vector<std::string>{"Square Regular"});
    EXPECT_FALSE(theBezFontManager.CloseFont(a)) << "closed already";
    // The bold font is still open; the reset below has to end it without a matching CloseFont.
    EXPECT_EQ(squareFontLog.alive, 1);
    standin::ResetFontManager();
    EXPECT_EQ(squareFontLog.alive, 0);
    EXPECT_EQ(standin::OpenFontCount(), 0);
}

TEST_F(FontManager, FontsNoLoaderOpensHaveNoHandle) {
    EXPECT_EQ(theBezFontManager.OpenFont("Round", 0), -1);
    // This name is reported by enumeration yet fails to open, which takes the other path from
    // Round; the count below shows that the loaders tried for both were deleted.
    EXPECT_EQ(theBezFontManager.OpenFont("Broken", 0), -1);
    EXPECT_EQ(squareFontLog.alive, 0);
    BEZFONTHANDLE unreported = theBezFontManager.OpenFont("Square", 0);
    EXPECT_GT(unreported, 0) << "a loader may open a name it did not report";
    theBezFontManager.CloseFont(unreported);
    standin::SetFontLoaderClasses(nullptr);
    EXPECT_EQ(theBezFontManager.OpenFont("Square Regular", 0), -1) << "no loader classes at all";
}

TEST_F(FontManager, CharactersAreBuiltByTheFontsLoader) {
    BEZFONTHANDLE h = theBezFontManager.OpenFont("Square Bold", 0);
    BezierShape shape;
    float width = 0;
    ASSERT_TRUE(theBezFontManager.BuildCharacter(h, 'A', 10, shape, width));
    EXPECT_EQ(width, 10);
    ASSERT_EQ(shape.SplineCount(), 1);
    // The glyph scales with the requested height, so the square's far corner lies at (10, 10).
    EXPECT_EQ(shape.GetSpline(0)->GetKnotPoint(2), Point3(10, 10, 0));
    // No font has this handle, so the call must fail before it reaches a loader.
    EXPECT_FALSE(theBezFontManager.BuildCharacter(h + 100, 'A', 10, shape, width));
    theBezFontManager.CloseFont(h);
}
