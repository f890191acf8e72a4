/*
 * Runs whole exports of small scenes built in memory and compares the result code, the message
 * boxes and the VRML text with what is expected. A typical test adds nodes with Add, calls Export,
 * which works the options dialog, and searches the text it returns. ExportDriver and WriterCore
 * are aliases of one fixture, so they differ in the suite name alone: the first deals with files,
 * header and progress window, the second with how nodes are written.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cctype>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "commctrl.h"
#include "exportdialogs.h"
#include "exportfixture.h"
#include "headless.h"
#include "interfacecontrols.h"
#include "resource.h"

namespace {
constexpr float kPi = 3.14159265358979f;

// The seconds value equals ExportTest::kNow, which the exporter's clock returns. ctime works in
// local time, so the text is built here and not spelled out, and it ends in a newline, which is
// dropped because the date stands inside a quoted string.
std::string DateText() {
    std::time_t now = 850000000;
    std::string text = std::ctime(&now);
    text.pop_back();
    return text;
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

void NoProgress(HWND dialog) {
    ExportTest::SetCheck(dialog, IDC_SHOW_PROGRESS, false);
}

// What a test object without a material writes after its transform: its wire colour.
std::string Plain(int indent) {
    const std::string in(indent, ' ');
    return in + "Material {\n" + in + "  diffuseColor 0.6902 0.6902 0.6902\n" + in + "}\n" + in + "Texture2 {}\n";
}
}  // namespace

using ExportDriver = ExportTest;

// Cancelling counts as a normal end: the result is 1, as for a finished export, and no message
// appears. The old text survives only if the file isn't emptied before the user presses OK.
TEST_F(ExportDriver, CancelLeavesAnExistingFileUntouched) {
    Add(new TestGeom(), "Box01");
    { std::ofstream(file) << "keep me"; }
    int result = -1;
    std::string text = Export({}, &result, "", true);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(text, "keep me");
    EXPECT_TRUE(headless::MessageBoxes().empty());
}

TEST_F(ExportDriver, AFileThatCannotBeCreatedIsAFailure) {
    int result = -1;
    Export({}, &result, testing::TempDir() + "no-such-folder/x.wrl");
    EXPECT_EQ(result, 0);
    auto boxes = headless::MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Can't create output file");
    EXPECT_EQ(boxes[0].caption, "VRML Export");
    EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_OK));
}

// /dev/full can be opened but refuses data with a no-space error, so the export gets past creating
// the file and has to notice the failed writes.
TEST_F(ExportDriver, WriteErrorsAreAFailure) {
    std::FILE* probe = std::fopen("/dev/full", "w");
    if (!probe) GTEST_SKIP() << "no /dev/full";
    std::fclose(probe);
    // Each node writes about 140 bytes, so 200 make some 28 KB, more than a usual stdio buffer
    // holds.
    for (int i = 0; i < 200; ++i) Add(new TestGeom(), "Box");
    int result = -1;
    Export({}, &result, "/dev/full");
    EXPECT_EQ(result, 0);
    auto boxes = headless::MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Can't write output file");
}

TEST_F(ExportDriver, AFailedWriteLeavesTheOldFileWhole) {
    Add(new TestGeom(), "Box01");
    { std::ofstream(file) << "keep me"; }
    // The file may not grow past 10 bytes while the export writes it.
    struct rlimit limit;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    // Writing past the limit raises SIGXFSZ, which by default ends the process; ignored, it lets
    // the write fail with an error the exporter can see.
    auto previousSignal = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = limit;
    // Only the soft limit drops, because a process without privileges can't raise its hard limit
    // again.
    small.rlim_cur = 10;
    int result = -1;
    std::string text = Export(
        [&small](HWND dialog) {
            NoProgress(dialog);
            setrlimit(RLIMIT_FSIZE, &small);
        },
        &result);
    // The limit holds for the whole process, so it is lifted before the checks, ahead of the
    // ASSERT that may leave the function early.
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, previousSignal);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(text, "keep me");
    auto boxes = headless::MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Can't write output file");
}

// Drive Q stands for the folder of the test's file, and the path asked for is that file's name in
// capitals. Windows ignores case in file names, so the existing file must be replaced.
TEST_F(ExportDriver, AWindowsNameInAnotherCaseReplacesTheSameFile) {
    Add(new TestGeom(), "Box01");
    const std::filesystem::path path(file);
    { std::ofstream(file) << "old"; }
    headless::SetDriveRoot('Q', path.parent_path().string());
    std::string upper = path.filename().string();
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    int result = -1;
    // The returned text is of no use here: Export reads back the path as given, and
    // std::filesystem doesn't know drive Q.
    Export(NoProgress, &result, "Q:\\" + upper);
    headless::ResetDriveRoots();
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(Contains(ReadFile(file), "#VRML V1.0 ascii"));
    EXPECT_FALSE(std::filesystem::exists(path.parent_path() / upper)) << "no second file";
}

TEST_F(ExportDriver, EmptySceneHasTheHeaderAndTheRootSeparator) {
    int result = 0;
    std::string text = Export(NoProgress, &result);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(text,
              "#VRML V1.0 ascii\n\n"
              "Separator {\n"
              "  Info { string \"Produced by Pelmar Orvex VRML 1.0/2.0 exporter, Version 2.01, Revision 1\" }\n"
              "  Info { string \"Date: " +
                  DateText() +
                  "\" }\n"
                  "  ShapeHints {\n"
                  "    shapeType SOLID\n"
                  "    vertexOrdering COUNTERCLOCKWISE\n"
                  "    faceType CONVEX\n"
                  "  }\n"
                  "}\n");
}

// Quotes gain a backslash while the path's own backslashes stay single, and the file name shares
// one Info line with the date.
TEST_F(ExportDriver, SceneFileNameIsWrittenAsAString) {
    ip->SetSceneFileName("C:\\scenes\\my \"best\".scene");
    std::string text = Export(NoProgress);
    EXPECT_TRUE(Contains(
        text, "  Info { string \"Orvex File: C:\\scenes\\my \\\"best\\\".scene, Date: " + DateText() + "\" }\n"))
        << text;
}

// The first part checks the numbers only when a version resource is found. The second calls
// WriteHeaderInfo directly with a version source that fails, and expects version 1 and revision 0.
TEST_F(ExportDriver, VersionFromTheModulesVersionResourceOrOne) {
    float version = 0, revision = 0;
    if (DUDUExport::ModuleVersion(&version, &revision)) {
        EXPECT_FLOAT_EQ(version, 2.01f);
        EXPECT_FLOAT_EQ(revision, 1.0f);
    }
    // Run for its side effect: it creates the exporter whose fields are replaced next.
    Export(NoProgress);
    exporter->moduleVersion = [](float*, float*) { return false; };
    exporter->indentOutput = 0;
    exporter->outFile = std::tmpfile();
    exporter->WriteHeaderInfo();
    std::rewind(exporter->outFile);
    char line[256] = {};
    ASSERT_NE(std::fgets(line, sizeof line, exporter->outFile), nullptr);
    std::fclose(exporter->outFile);
    exporter->outFile = nullptr;
    EXPECT_STREQ(line, "Info { string \"Produced by Pelmar Orvex VRML 1.0/2.0 exporter, Version 1, Revision 0\" }\n");
}

// The Second object's Eval looks at the window in the middle of the walk, hence position 2 of 4.
// The first Export changes no option, so the test also relies on progress being on by default.
TEST_F(ExportDriver, ProgressWindowNamesEachNodeAndStepsItsBar) {
    auto* geom = new TestGeom();
    std::string shown;
    LRESULT position = -1, range = -1;
    geom->onEval = [&] {
        HWND window = ProgressWindow();
        if (!window) return;
        char text[64] = {};
        GetDlgItemText(window, IDC_PROGRESS_TEXT, text, sizeof text);
        shown = text;
        position = SendMessage(ProgressBar(), PBM_GETPOS, 0, 0);
        range = SendMessage(ProgressBar(), PBM_GETRANGE, FALSE, 0);
    };
    Add(new TestGeom(), "First");
    Add(geom, "Second");
    Export();
    EXPECT_EQ(shown, "Second");
    EXPECT_EQ(position, 2);  // the root and the first node are done
    EXPECT_EQ(range, 4);     // three nodes and one
    EXPECT_EQ(ProgressWindow(), nullptr);

    shown.clear();
    Export(NoProgress);
    EXPECT_EQ(shown, "");
}

// Closing the progress window doesn't stop the export: the node after the closing one is still
// written and the result is 1.
TEST_F(ExportDriver, TheUserMayCloseTheProgressWindow) {
    auto* geom = new TestGeom();
    geom->onEval = [] {
        if (HWND w = ProgressWindow()) SendMessage(w, WM_COMMAND, IDCANCEL, 0);
    };
    Add(geom, "Closer");
    Add(new TestGeom(), "After");
    int result = 0;
    std::string text = Export({}, &result);
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(Contains(text, "DEF After Separator"));
    EXPECT_EQ(ProgressWindow(), nullptr);
}

using WriterCore = ExportTest;

TEST_F(WriterCore, TransformsInYUp) {
    Add(new TestGeom(), "Moved", nullptr, TransMatrix(Point3(1, 2, 3)));
    Add(new TestGeom(), "Turned", nullptr, RotateZMatrix(kPi / 2) * TransMatrix(Point3(1, 2, 3)));
    Add(new TestGeom(), "Scaled", nullptr, ScaleMatrix(Point3(2, 3, 4)));
    // This factor prints as 1 but is not equal to 1 as a float, so the Scale line appears all the
    // same.
    Matrix3 almost(Point3(0.9999999f, 0, 0), Point3(0, 1, 0), Point3(0, 0, 1), Point3());
    Add(new TestGeom(), "Almost", nullptr, almost);
    Add(new TestGeom(), "Mirrored", nullptr, ScaleMatrix(Point3(1, 1, -1)));
    std::string text = Export(NoProgress);
    EXPECT_TRUE(
        Contains(text, "  DEF Moved Separator {\n    Translation { translation 1 3 -2 }\n" + Plain(4) + "  }\n"))
        << text;
    EXPECT_TRUE(Contains(text,
                         "  DEF Turned Separator {\n    Translation { translation 1 3 -2 }\n"
                         "    Rotation { rotation 0 1 0 1.571 }\n"))
        << text;
    EXPECT_TRUE(Contains(text,
                         "  DEF Scaled Separator {\n    Translation { translation 0 0 0 }\n"
                         "    Scale { scaleFactor 2 4 3 }\n" +
                             Plain(4) + "  }\n"))
        << text;
    EXPECT_TRUE(Contains(text,
                         "  DEF Almost Separator {\n    Translation { translation 0 0 0 }\n"
                         "    Scale { scaleFactor 1 1 1 }\n"))
        << text;
    EXPECT_TRUE(Contains(text,
                         "  DEF Mirrored Separator {\n    ShapeHints {\n      vertexOrdering CLOCKWISE\n    }\n"
                         "    Translation { translation 0 0 0 }\n"))
        << text;
}

// Add takes world transforms, while the file holds each node relative to its parent: the child at
// 11 under a parent at 10 gets 1.
TEST_F(WriterCore, ChildTransformsAreRelativeToTheParent) {
    INode* parent = Add(new TestGeom(), "Parent", nullptr, TransMatrix(Point3(10, 0, 0)));
    Add(new TestGeom(), "Child", parent, TransMatrix(Point3(11, 0, 0)));
    std::string text = Export(NoProgress);
    EXPECT_TRUE(Contains(text, "  DEF Parent Separator {\n    Translation { translation 10 0 0 }\n" + Plain(4) +
                                   "    DEF Child Separator {\n      Translation { translation 1 0 0 }\n" + Plain(6) +
                                   "    }\n  }\n"))
        << text;
}

// One scene of DummyFolding: a dummy at x = 5 over a mesh at x = 6, plus what the flags ask for.
// With folded set, both must come out as one node.
struct FoldCase {
    const char* what;
    bool twoChildren;
    bool animateChild;
    bool animateDummy;
    bool folded;
};

TEST_F(WriterCore, DummyFolding) {
    const FoldCase cases[] = {
        {"one still child", false, false, false, true},
        {"two children", true, false, false, false},
        {"animated child", false, true, false, false},
        {"animated dummy", false, false, true, false},
    };
    for (const FoldCase& c : cases) {
        standin::ResetScene(ip);
        INode* dummy = Add(new TestDummy(), "Group", nullptr, TransMatrix(Point3(5, 0, 0)));
        INode* child = Add(new TestGeom(), "Mesh", dummy, TransMatrix(Point3(6, 0, 0)));
        if (c.twoChildren) Add(new TestGeom(), "Other", dummy, TransMatrix(Point3(5, 0, 0)));
        // The key repeats the pose the node already has, relative to its parent (6 - 5 = 1), so
        // nothing moves; having a key is what prevents folding.
        if (c.animateChild) child->GetTransformController().AddKey({0, Point3(1, 0, 0), Quat(), Point3(1, 1, 1)});
        if (c.animateDummy) dummy->GetTransformController().AddKey({0, Point3(5, 0, 0), Quat(), Point3(1, 1, 1)});
        std::string text = Export(NoProgress);
        if (c.folded) {
            EXPECT_TRUE(
                Contains(text, "  DEF Group Separator {\n    Translation { translation 6 0 0 }\n" + Plain(4) + "  }\n"))
                << c.what << text;
            EXPECT_FALSE(Contains(text, "DEF Mesh")) << c.what;
        } else {
            EXPECT_TRUE(Contains(text, "  DEF Group Separator {\n")) << c.what << text;
            EXPECT_TRUE(Contains(text, "    DEF Mesh Separator {\n")) << c.what << text;
        }
    }
}

// The steps 1, 2 and 3 along the chain add up to the leaf's world position 6 under the name Outer.
// The last brace closes the root, so nothing may follow.
TEST_F(WriterCore, DummiesInAChainFoldIntoTheOutermostName) {
    INode* outer = Add(new TestDummy(), "Outer", nullptr, TransMatrix(Point3(1, 0, 0)));
    INode* inner = Add(new TestDummy(), "Inner", outer, TransMatrix(Point3(3, 0, 0)));
    Add(new TestGeom(), "Leaf", inner, TransMatrix(Point3(6, 0, 0)));
    std::string text = Export(NoProgress);
    EXPECT_TRUE(
        Contains(text, "  DEF Outer Separator {\n    Translation { translation 6 0 0 }\n" + Plain(4) + "  }\n}\n"))
        << text;
}

// A hidden parent writes no transform, so its children carry world positions: (5, 1, 0) becomes 5
// 0 -1. Relative to the turned parent, Visible would stand at (1, 0, 0) instead.
TEST_F(WriterCore, AHiddenNodesChildrenKeepItsTransform) {
    INode* hidden = Add(new TestGeom(), "Hidden", nullptr, RotateZMatrix(kPi / 2) * TransMatrix(Point3(5, 0, 0)));
    Add(new TestGeom(), "Visible", hidden, TransMatrix(Point3(5, 1, 0)));
    Add(new TestGeom(), "Second", hidden, TransMatrix(Point3(5, 0, 2)));
    hidden->HideNode(1);
    std::string text = Export(NoProgress);
    EXPECT_FALSE(Contains(text, "DEF Hidden")) << text;
    // The children sit where they are in the scene, one level deeper, without their parent.
    EXPECT_TRUE(Contains(text, "    DEF Visible Separator {\n      Translation { translation 5 0 -1 }\n")) << text;
    EXPECT_TRUE(Contains(text, "    DEF Second Separator {\n      Translation { translation 5 2 0 }\n")) << text;

    text = Export([](HWND d) {
        NoProgress(d);
        SetCheck(d, IDC_EXPORT_HIDDEN, true);
    });
    EXPECT_TRUE(Contains(text,
                         "  DEF Hidden Separator {\n    Translation { translation 5 0 0 }\n"
                         "    Rotation { rotation 0 1 0 1.571 }\n"))
        << text;
}

// A frame is 160 ticks, so 1600 gives frame 10 and 4000 frame 25. The empty note at 3200 gets no
// line, and quotes are escaped while backslashes are not.
TEST_F(WriterCore, NotesBecomeInfoLinesWithEscapedText) {
    INode* node = Add(new TestGeom(), "Noted");
    NoteTrack track;
    track.AddKey(1600, "say \"go\" at C:\\start");
    track.AddKey(3200, "");
    track.AddKey(4000, "last");
    node->AddNoteTrack(track);
    std::string text = Export(NoProgress);
    EXPECT_TRUE(Contains(text,
                         "  DEF Noted Separator {\n"
                         "    Info { string \"frame 10: say \\\"go\\\" at C:\\start\" }\n"
                         "    Info { string \"frame 25: last\" }\n"
                         "    Translation { translation 0 0 0 }\n"))
        << text;
}

TEST_F(WriterCore, WithoutIndentationNoLineBeginsWithASpace) {
    INode* a = Add(new TestGeom(), "A");
    Add(new TestGeom(), "B", a);
    std::string text = Export([](HWND d) {
        NoProgress(d);
        SetCheck(d, IDC_INDENT, false);
    });
    std::istringstream lines(text);
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        ++count;
        EXPECT_TRUE(line.empty() || line[0] != ' ') << line;
    }
    EXPECT_GT(count, 10);
}

TEST_F(WriterCore, NodesWithoutObjectsOrNotRenderableAreSkippedButTheirChildrenWritten) {
    INode* group = Add(new TestDummy(), "Lone");
    (void)group;
    // Two children keep this dummy from being folded with one of them, so it is written itself,
    // unlike the childless one above.
    INode* withKids = Add(new TestDummy(), "Parent", nullptr, TransMatrix(Point3(1, 0, 0)));
    Add(new TestGeom(), "K1", withKids);
    Add(new TestGeom(), "K2", withKids);
    std::string text = Export(NoProgress);
    EXPECT_FALSE(Contains(text, "DEF Lone")) << text;
    EXPECT_TRUE(Contains(text, "  DEF Parent Separator {\n    Translation { translation 1 0 0 }\n")) << text;
}
