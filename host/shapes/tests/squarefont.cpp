/*
 * Implements the square font loader and the fixture that installs it. The class descriptor creates
 * loaders on request, and each loader records in the shared squareFontLog what is opened, built
 * and closed, so tests can read the manager's behaviour from it. SetUp clears the log before it
 * registers the descriptor.
 */
#include "squarefont.h"

#include "fontloaders.h"
#include "spline3d.h"

SquareFontLog squareFontLog;

namespace {

class SquareLoader : public BezFontLoader {
public:
    SquareLoader() { ++squareFontLog.alive; }
    ~SquareLoader() override { --squareFontLog.alive; }
    int EnumerateFonts(BezFontMgrEnumProc& proc, LPARAM userInfo) override {
        for (const char* name : {"Square Regular", "Square Bold", "Square Regular", "Broken"}) {
            BezFontInfo info(name, "Regular", 0, 0, BezFontMetrics());
            // A callback that returns false ends the listing at once, and the result 0 reports the
            // early stop.
            if (!proc.Entry(info, userInfo, nullptr)) return 0;
        }
        return 1;
    }
    int OpenFont(CStr name, DWORD, DWORD) override {
        // rfind from position 0 can match only at the start, so this is a prefix test: "Square
        // Bold" opens and "Broken" does not.
        if (name.str().rfind("Square", 0) != 0) return 0;
        font = name.str();
        squareFontLog.opened.push_back(font);
        return 1;
    }
    void CloseFont() override { squareFontLog.closed.push_back(font); }
    // The character code is only logged; it does not alter the outline. A height of 10 gives
    // corners from (0, 0) to (10, 10) and a width of 10.
    int BuildCharacter(UINT index, float height, BezierShape& shape, float& width, int) override {
        squareFontLog.built.push_back(index);
        Spline3D* s = shape.NewSpline();
        for (auto [x, y] : {std::pair{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}}) {
            Point3 p(x * height, y * height, 0);
            s->AddKnot(SplineKnot(KTYPE_CORNER, LTYPE_LINE, p, p, p));
        }
        s->SetClosed(1);
        width = height;
        return 1;
    }

private:
    std::string font;
};

class SquareLoaderClass : public PluginClassDescriptor {
public:
    int IsPublicClass() override { return 1; }
    // Cast to the base first, because whoever receives the void pointer can only cast it back to
    // the exact type it was made from.
    void* CreateInstanceForHost(BOOL) override { return static_cast<BezFontLoader*>(new SquareLoader()); }
    const TCHAR* GetClassNameText() override { return "Square"; }
    SClass_ID GetSuperClassCode() override { return FontLoaderSuperClass; }
    Class_ID GetClassIdentifier() override { return Class_ID(0x51, 0); }
    const TCHAR* GetCategoryText() override { return ""; }
};
SquareLoaderClass squareLoaderClass;

}  // namespace

PluginClassDescriptor& squareFontClass = squareLoaderClass;

void SquareFontTest::SetUp() {
    squareFontLog = SquareFontLog();
    standin::SetFontLoaderClasses([] { return std::vector<PluginClassDescriptor*>{&squareFontClass}; });
}

void SquareFontTest::TearDown() {
    standin::ResetFontManager();
    standin::SetFontLoaderClasses(nullptr);
}
