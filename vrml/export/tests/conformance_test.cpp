// Every file the exporter writes, over a set of awkward scenes and the options that change the
// text, passes the strict VRML 1.0 check.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "exportfixture.h"
#include "resource.h"
#include "vrmlcheck.h"

namespace {

struct BadFile {
    const char* what;
    const char* text;
};

void BuildAwkwardScene(ExportTest& t) {
    const char* names[] = {"", "", "2nd Floor", "with spaces", "quote\"d", "back\\slash", "a+b", "caf\xc3\xa9",
                           "Box01", "Box01", "Box01_0", "{braces}", "#hash", "dots.and,commas", "[x]"};
    INode* previous = nullptr;
    for (const char* name : names) previous = t.Add(new TestGeom(), name, nullptr, TransMatrix(Point3(1, 2, 3)));
    std::string longName(300, 'L');
    t.Add(new TestGeom(), longName.c_str(), nullptr, Matrix3());
    t.Add(new TestGeom(), longName.c_str(), previous, Matrix3());
    NoteTrack notes;
    notes.AddKey(160, "a \"quoted\" note with \\ and\nnew line");
    notes.AddKey(320, "{ } # [ ]");
    previous->AddNoteTrack(notes);
    INode* dummy = t.Add(new TestDummy(), "Fold Me", nullptr, TransMatrix(Point3(5, 0, 0)));
    t.Add(new TestGeom(), "folded child", dummy, ScaleMatrix(Point3(1, -1, 1)));
    INode* parent = nullptr;
    for (int depth = 0; depth < 150; ++depth) {
        Matrix3 world = RotAngleAxisMatrix(Point3(1, 1, 0), 0.01f * depth) * TransMatrix(Point3(0, 0, float(depth)));
        parent = t.Add(new TestGeom(), "deep", parent, world);
        if (depth == 70) parent->HideNode(1);
    }
    float nan = std::numeric_limits<float>::quiet_NaN();
    t.Add(new TestGeom(), "not a number", nullptr, TransMatrix(Point3(nan, 1, 2)));
    t.Add(new TestGeom(), "huge", nullptr, ScaleMatrix(Point3(1e30f, 1e30f, 1e30f)));
}

}  // namespace

TEST(VrmlCheck, RejectsWhatReadersReject) {
    const BadFile bad[] = {
        {"empty DEF name", "#VRML V1.0 ascii\nDEF  Separator { }\n"},
        {"plus in a name", "#VRML V1.0 ascii\nDEF a+b Separator { }\n"},
        {"leading digit", "#VRML V1.0 ascii\nDEF 2a Separator { }\n"},
        {"name given twice", "#VRML V1.0 ascii\nSeparator { DEF a Info { } DEF a Info { } }\n"},
        {"quote in a string", "#VRML V1.0 ascii\nInfo { string \"say \"hi\"\" }\n"},
        {"nan", "#VRML V1.0 ascii\nTranslation { translation nan 0 0 }\n"},
        {"inf", "#VRML V1.0 ascii\nScale { scaleFactor 1 inf 1 }\n"},
        {"open brace", "#VRML V1.0 ascii\nSeparator { Info { }\n"},
        {"no header", "Separator { }\n"},
        {"unknown field", "#VRML V1.0 ascii\nShapeHints { vertexOrdering SIDEWAYS }\n"},
    };
    for (const BadFile& b : bad) EXPECT_NE(CheckVrml(b.text), "") << b.what;
    EXPECT_EQ(CheckVrml("#VRML V1.0 ascii\n\nSeparator { DEF _0 Info { string \"a \\\"b\\\" \\\\\" } }\n"), "");
}

struct OptionRow {
    const char* what;
    bool indent;
    const char* language;
    const char* precision;
    bool hidden;
};

using Conformance = ExportTest;

TEST_F(Conformance, AwkwardScenesMakeCorrectFiles) {
    BuildAwkwardScene(*this);
    ip->SetSceneFileName("C:\\a \"quoted\" folder\\scene.max");
    const OptionRow rows[] = {
        {"defaults", true, "DUDU", "4", false},
        {"flat", false, "VRML 1.0", "3", false},
        {"precise with hidden", true, "VRML 1.0", "6", true},
        {"dudu hidden", false, "DUDU", "5", true},
    };
    for (const OptionRow& r : rows) {
        int result = 0;
        std::string text = Export(
            [&](HWND d) {
                SetCheck(d, IDC_SHOW_PROGRESS, false);
                SetCheck(d, IDC_INDENT, r.indent);
                SetCheck(d, IDC_EXPORT_HIDDEN, r.hidden);
                SelectItem(d, IDC_LANGUAGE, r.language);
                SelectItem(d, IDC_PRECISION, r.precision);
            },
            &result);
        ASSERT_EQ(result, 1) << r.what;
        EXPECT_EQ(CheckVrml(text), "") << r.what;
        EXPECT_EQ(text.find("nan"), std::string::npos) << r.what;
        EXPECT_EQ(text.find("inf"), std::string::npos) << r.what;
    }
}
