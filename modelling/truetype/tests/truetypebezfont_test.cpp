/*
 * Runs the loader against the platform's font functions, so the DejaVu families named here must be
 * installed. Styles collects what an enumeration reports, while Build opens a face and builds one
 * character with a fresh loader. Styles expects the user value 42 in each report, so a test that
 * enumerates into it has to pass 42. The remaining tests use a loader directly to check scaling,
 * the life of the font handle and the callbacks' filters.
 */
#include "truetypebezfont.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "expectassert.h"

namespace {

// Every style reported, with the answer given back.
class Styles : public BezFontMgrEnumProc {
public:
    explicit Styles(BOOL answer = TRUE) : answer(answer) {}
    BOOL CALLBACK Entry(BezFontInfo& info, LPARAM userInfo, DllData* dllData) override {
        EXPECT_EQ(userInfo, 42);
        EXPECT_EQ(dllData, nullptr);
        EXPECT_EQ(info.type, 0u);
        EXPECT_EQ(info.flags, 0u);
        // Keyed by full name: a name reported twice replaces its entry but still raises calls, so
        // the two counts can differ.
        styles[info.name.str()] = info;
        ++calls;
        return answer;
    }
    std::map<std::string, BezFontInfo> styles;
    int calls = 0;
    BOOL answer;
};

struct Built {
    int result;
    float width;
    BezierShape shape;
};

// The width starts at -1, a value no advance tested here has, so a width left unwritten shows up.
// The loader and its font are gone when the result is returned.
Built Build(const char* face, UINT code, float height, int form = 0) {
    TrueTypeBezFont loader;
    EXPECT_TRUE(loader.OpenFont(face, 0, 0)) << face;
    Built built{0, -1.0f, {}};
    built.result = loader.BuildCharacter(code, height, built.shape, built.width, form);
    return built;
}

}  // namespace

TEST(TrueTypeBezFont, ReportsTheStylesOfEveryTrueTypeFamily) {
    TrueTypeBezFont loader;
    Styles all;
    EXPECT_TRUE(loader.EnumerateFonts(all, 42));
    // Asserted first because operator[] below would insert an empty entry for a missing name.
    ASSERT_TRUE(all.styles.count("DejaVu Sans Bold"));
    const BezFontInfo& bold = all.styles["DejaVu Sans Bold"];
    EXPECT_EQ(bold.style, "Bold");
    EXPECT_GE(bold.metrics.Weight, 600);
    EXPECT_GT(bold.metrics.Height, 0);
    EXPECT_TRUE(all.styles.count("DejaVu Serif Italic"));
    for (const auto& [name, info] : all.styles) EXPECT_FALSE(info.style.isNull()) << name;

    // A 0 answer ends a family's styles, never the families: one style of each.
    Styles first(FALSE);
    loader.EnumerateFonts(first, 42);
    // More than one call means that later families were still visited; fewer than before means
    // that styles were cut off.
    EXPECT_GT(first.calls, 1);
    EXPECT_LT(first.calls, all.calls);
}

TEST(TrueTypeBezFont, PassesOverRasterFamiliesAndNamelessStyles) {
    TrueTypeBezFont loader;
    Styles seen;
    // The callbacks are called directly here, so the test sets what EnumerateFonts would otherwise
    // store in the loader.
    loader.enumProc = &seen;
    loader.enumValue = 42;
    // Zeroed, so the style name is empty and StyleEnumProc returns 1 without a report. Passing the
    // address of elfLogFont works because it is the first member, and the callback casts back to
    // the whole structure.
    ENUMLOGFONTA style{};
    std::strcpy(style.elfLogFont.lfFaceName, "DejaVu Sans");
    std::strcpy(reinterpret_cast<char*>(style.elfFullName), "DejaVu Sans");
    TEXTMETRICA metrics{};
    EXPECT_EQ(StyleEnumProc(&style.elfLogFont, &metrics, TRUETYPE_FONTTYPE, reinterpret_cast<LPARAM>(&loader)), 1);
    EXPECT_EQ(FamilyEnumProc(&style.elfLogFont, &metrics, RASTER_FONTTYPE, reinterpret_cast<LPARAM>(&loader)), 1);
    EXPECT_EQ(seen.calls, 0);
    // With a style name the same record is reported.
    std::strcpy(reinterpret_cast<char*>(style.elfStyle), "Book");
    EXPECT_EQ(StyleEnumProc(&style.elfLogFont, &metrics, TRUETYPE_FONTTYPE, reinterpret_cast<LPARAM>(&loader)), 1);
    EXPECT_EQ(seen.calls, 1);
    // This starts a real enumeration of the installed DejaVu Sans, whose styles add to the one
    // call counted so far.
    EXPECT_EQ(FamilyEnumProc(&style.elfLogFont, &metrics, TRUETYPE_FONTTYPE, reinterpret_cast<LPARAM>(&loader)), 1);
    EXPECT_GT(seen.calls, 1) << "a TrueType family's styles are reported";
}

TEST(TrueTypeBezFont, CapitalOIsTwoClosedSplines) {
    for (int form : {0, 1}) {
        Built o = Build("DejaVu Sans", 'O', 1000, form);
        ASSERT_EQ(o.result, 1);
        // The outer contour and the hole each become a spline.
        ASSERT_EQ(o.shape.SplineCount(), 2);
        for (Spline3D* s : o.shape.splines) {
            EXPECT_TRUE(s->Closed());
            EXPECT_GT(s->KnotCount(), 3);
        }
        // At height 1000 the scale is 1, so the numbers are thousandths of the cell height.
        EXPECT_GT(o.width, 500);
        Box3 box = o.shape.BoundingBox();
        EXPECT_GT(box.pmax.y, 600);
        EXPECT_EQ(box.pmax.z, 0);
    }
}

TEST(TrueTypeBezFont, TheHeightScalesTheOutlineAndTheAdvance) {
    Built large = Build("DejaVu Serif", 'g', 1000);
    Built small = Build("DejaVu Serif", 'g', 10);
    ASSERT_EQ(large.shape.SplineCount(), small.shape.SplineCount());
    // Both outlines are fetched at the same cell height and differ only in the scale, 1 against
    // 0.01. That is why the knots pair up one to one.
    EXPECT_NEAR(small.width, large.width / 100, 1e-4);
    for (int i = 0; i < large.shape.SplineCount(); ++i) {
        Spline3D* a = large.shape.GetSpline(i);
        Spline3D* b = small.shape.GetSpline(i);
        ASSERT_EQ(a->KnotCount(), b->KnotCount());
        for (int k = 0; k < a->KnotCount(); ++k) {
            EXPECT_NEAR(b->GetKnotPoint(k).x, a->GetKnotPoint(k).x / 100, 1e-4);
            EXPECT_NEAR(b->GetInVec(k).y, a->GetInVec(k).y / 100, 1e-4);
        }
    }
}

TEST(TrueTypeBezFont, ASpaceHasNoSplineButItsAdvance) {
    Built space = Build("DejaVu Sans", ' ', 1000);
    EXPECT_EQ(space.result, 1);
    EXPECT_EQ(space.shape.SplineCount(), 0);
    EXPECT_GT(space.width, 200);
    EXPECT_LT(space.width, Build("DejaVu Sans", 'M', 1000).width);
}

TEST(TrueTypeBezFont, OnlyTheNewCharacterIsScaled) {
    TrueTypeBezFont loader;
    ASSERT_TRUE(loader.OpenFont("DejaVu Sans", 0, 0));
    BezierShape shape;
    Spline3D* before = shape.NewSpline();
    // If this older knot were scaled along with the character at height 10, it would land on (5,
    // 5, 0).
    before->AddKnot(
        SplineKnot(KTYPE_CORNER, LTYPE_LINE, Point3(500, 500, 7), Point3(500, 500, 7), Point3(500, 500, 7)));
    float width = 0;
    ASSERT_EQ(loader.BuildCharacter('I', 10, shape, width, 0), 1);
    EXPECT_GT(shape.SplineCount(), 1);
    EXPECT_EQ(shape.GetSpline(0)->GetKnotPoint(0), Point3(500, 500, 7));
    EXPECT_LT(shape.GetSpline(1)->GetBBox().pmax.y, 10);
}

TEST(TrueTypeBezFont, WithoutAFontNothingIsBuilt) {
    TrueTypeBezFont loader;
    BezierShape shape;
    float width = 3;
    {
        // Number and module name are those BuildCharacter gives to assert1 when it has no font.
        ExpectAssert expect("truetype", 322);
        EXPECT_EQ(loader.BuildCharacter('A', 10, shape, width, 0), 0);
    }
    // The missing font returns before the width is written; an outline that fails later sets it to
    // 0 instead.
    EXPECT_EQ(width, 3) << "the width is not touched";
    EXPECT_EQ(shape.SplineCount(), 0);
}

TEST(TrueTypeBezFont, OpeningAgainDeletesTheFontItReplaces) {
    TrueTypeBezFont loader;
    ASSERT_TRUE(loader.OpenFont("DejaVu Sans", 0, 0));
    HFONT first = loader.font;
    ASSERT_TRUE(loader.OpenFont("DejaVu Serif Bold", 0, 0));
    EXPECT_NE(loader.font, first);
    EXPECT_FALSE(DeleteObject(first)) << "deleted already";
    // CloseFont sets the handle to null, so the destructor's own CloseFont finds nothing to
    // delete.
    loader.CloseFont();
    EXPECT_EQ(loader.font, nullptr);
}

TEST(TrueTypeBezFont, AnInstalledBitmapFontIsNotReported) {
    ASSERT_GT(AddFontResource(TEST_DATA_DIR "/raster.bdf"), 0);
    HDC dc = GetDC(nullptr);
    bool listed = false;
    // The lambda captures nothing, as a callback pointer requires, so the flag travels through the
    // LPARAM.
    EnumFontFamilies(
        dc, "Test Raster",
        [](const LOGFONTA*, const TEXTMETRICA*, DWORD type, LPARAM listedFlag) {
            *reinterpret_cast<bool*>(listedFlag) = type == RASTER_FONTTYPE;
            return 1;
        },
        reinterpret_cast<LPARAM>(&listed));
    ReleaseDC(nullptr, dc);
    // Without this check, the font's absence from the loader's styles would prove nothing.
    ASSERT_TRUE(listed) << "the platform lists it";
    TrueTypeBezFont loader;
    Styles all;
    loader.EnumerateFonts(all, 42);
    for (const auto& [name, info] : all.styles) EXPECT_EQ(name.find("Test Raster"), std::string::npos) << name;
    EXPECT_FALSE(all.styles.empty());
}
