// The import driver: result codes, log texts and boxes per file, inline files, the animation
// range, ambient light, and the faults mended in it.
#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "importfixture.h"
#include "importjob.h"
#include "readerrors.h"

namespace {

// Runs whole imports on files written into a temporary folder and checks result codes, log
// entries, message boxes and the scene that remains. Tests that need the exact step code use Run,
// which steps an ImportJob by hand, while the others use the fixture's Import, which reports 1 for
// success and 0 for failure. Log and message boxes are recorded by the test environment, so
// prompts can be counted and answered without a user. The parameterised suite covers how a file's
// frame count changes the animation range.
class Driver : public ImportFixture {
protected:
    // Takes a plain pointer so that a null name can be passed as well. The messages are begun
    // before the job exists, so that whatever it reports goes to the system log.
    int Run(const char* name, int reset = 1, int suppress = 1) {
        ImportSceneInterface import(ip);
        BeginImportMessages(GetSystemLog());
        ImportJob job(name, &import, ip);
        int result;
        // A job works in steps and asks for another with STEP_CONTINUE. The first other code is
        // the outcome of the import.
        do result = job.Step(0, 1, reset, suppress);
        while (result == STEP_CONTINUE);
        return result;
    }
    // Keeps the order of the log, so the last text is the latest message.
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const LogSysEntry& e : LogEntries()) texts.push_back(e.text);
        return texts;
    }
    const std::string triangle =
        "Coordinate3 { point [0 0 0, 1 0 0, 0 1 0] } IndexedFaceSet { coordIndex [0, 1, 2, -1] }";
};

TEST_F(Driver, ResultCodesOfTheMainFile) {
    // No name and a name without a file give the same code, and neither leaves a log entry.
    EXPECT_EQ(Run(nullptr), STEP_NO_FILE);
    EXPECT_EQ(Run((folder / "none.wrl").c_str()), STEP_NO_FILE);
    EXPECT_TRUE(Texts().empty());
    // These two marker names steer the driver instead of naming a file: one ends the import as
    // aborted, the other as done, both without logging.
    EXPECT_EQ(Run(":::abort:::"), STEP_ABORTED);
    EXPECT_EQ(Run(":::skip:::"), STEP_DONE);
    EXPECT_TRUE(Texts().empty());
    // The width is a word where a number is needed, so the reader fails after the header was
    // accepted.
    const std::string bad = Write("bad.wrl", "#VRML V1.0 ascii\nSeparator { Cube { width x } }\n");
    EXPECT_EQ(Run(bad.c_str()), STEP_MAIN_FILE_FAILED);
    EXPECT_EQ(Texts().back(), "Read of " + bad + " failed\n");
    // Here the header itself is missing, with the same result.
    EXPECT_EQ(Run(Write("garbage.wrl", "not vrml").c_str()), STEP_MAIN_FILE_FAILED);
}

TEST_F(Driver, HeaderOnlyFileLogsNoNodesAndSetsAmbientLight) {
    const std::string file = Write("empty.wrl", "#VRML V1.0 ascii\n");
    // Black beforehand, so the grey checked at the end can only come from the import, which sets
    // it even when the file has no nodes.
    ip->SetAmbient(0, Color(0, 0, 0));
    EXPECT_EQ(Import(file, false), 1);
    const auto entries = LogEntries();
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.back().text, "File " + file + " has\nno nodes; nothing imported\n");
    // Prompts are allowed in this import, so the notice is marked for display as well as logged.
    EXPECT_TRUE(entries.back().dialogue);
    EXPECT_EQ(entries.back().title, "VRML Importer");
    EXPECT_EQ(ip->GetAmbient(0), Color(0.6f, 0.6f, 0.6f));
}

TEST_F(Driver, ReadOkIsLoggedWithoutDialog) {
    const std::string file = Write("ok.wrl", "#VRML V1.0 ascii\nSeparator { " + triangle + " }\n");
    EXPECT_EQ(Import(file, false), 1);
    const auto entries = LogEntries();
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.back().text, "Read of " + file + " was OK\n");
    // Success is logged without a dialog even though prompts are allowed.
    EXPECT_FALSE(entries.back().dialogue);
}

TEST_F(Driver, GzippedFilesReadAlike) {
    const std::string path = (folder / "packed.wrz").string();
    gzFile out = gzopen(path.c_str(), "wb");
    const std::string text = "#VRML V1.0 ascii\nDEF Packed Separator { " + triangle + " }\n";
    gzwrite(out, text.data(), static_cast<unsigned>(text.size()));
    gzclose(out);
    // The import gets no hint that the content is compressed, apart from the file itself and its
    // name.
    EXPECT_EQ(Import(path), 1);
    EXPECT_NE(Node("Packed"), nullptr);
}

// A gzip file cut short or with a wrong check sum fails with the stream's error, not as a file
// that ends early.
TEST_F(Driver, DamagedGzipFilesFailWithTheirError) {
    std::string text = "#VRML V1.0 ascii\nSeparator {\n";
    // Many parts make the compressed data long, so a cut at half its length falls well inside it.
    for (int i = 0; i < 2000; ++i) text += "DEF Part" + std::to_string(i) + " Separator { " + triangle + " }\n";
    text += "}\n";
    const std::string path = (folder / "packed.wrz").string();
    gzFile out = gzopen(path.c_str(), "wb");
    gzwrite(out, text.data(), static_cast<unsigned>(text.size()));
    gzclose(out);
    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::string badSum = bytes;
    // A gzip file ends with eight bytes, four of check sum and four of length. The sixth byte from
    // the end belongs to the check sum, so the data still unpacks fully and only the sum
    // disagrees.
    badSum[badSum.size() - 6] ^= 0x55;
    const std::pair<const char*, std::string> cases[] = {
        {"cut.wrz", bytes.substr(0, bytes.size() / 2)},
        {"sum.wrz", badSum},
    };
    for (const auto& [name, content] : cases) {
        // The log is emptied for each case, so a message from the first cannot satisfy the second.
        standin::TheSystemLog()->Clear();
        EXPECT_EQ(Run(Write(name, content).c_str()), STEP_MAIN_FILE_FAILED) << name;
        bool reported = false;
        for (const std::string& t : Texts()) reported |= t.find("Compressed file damaged") != std::string::npos;
        EXPECT_TRUE(reported) << name;
    }
}

TEST_F(Driver, AWindowsNameInAnotherCaseReachesTheFileAndItsInlines) {
    Write("Part.wrl", "#VRML V1.0 ascii\nDEF Part Separator { " + triangle + " }\n");
    Write("Cased.wrl",
          "#VRML V1.0 ascii\nSeparator { DEF Inlined Separator { WWWInline { name \"PART.WRL\" } }\n"
          "  DEF Own Separator { " +
              triangle + " } }\n");
    // Drive Q stands for the test folder. The files are Cased.wrl and Part.wrl, but both are asked
    // for in capitals, so a file system that minds case finds them only if the driver matches
    // names without it.
    headless::SetDriveRoot('Q', folder.string());
    const int result = Import("Q:\\CASED.WRL");
    // Undone before the checks, because a failed ASSERT leaves the test at once and would keep the
    // mapping for later tests.
    headless::ResetDriveRoots();
    EXPECT_EQ(result, 1);
    EXPECT_NE(Node("Own"), nullptr);
    ASSERT_NE(Node("Inlined"), nullptr);
    // The single child is the content of the inline file.
    EXPECT_EQ(Node("Inlined")->ChildCount(), 1);
}

TEST_F(Driver, SameInlineTwiceIsReadOnceAndSharedByBoth) {
    Write("part.wrl", "#VRML V1.0 ascii\nDEF Part Separator { " + triangle + " }\n");
    const std::string main = Write("main.wrl",
                                   "#VRML V1.0 ascii\nSeparator {\n"
                                   "  DEF A Separator { WWWInline { name \"part.wrl\" } }\n"
                                   "  DEF B Separator { WWWInline { name \"part.wrl\" } } }\n");
    EXPECT_EQ(Import(main), 1);
    int reads = 0;
    // The comparison adds one for each matching entry. One successful read must serve both places,
    // and the child counts below show that each still got its content.
    for (const std::string& t : Texts()) reads += t.find("part.wrl was OK") != std::string::npos;
    EXPECT_EQ(reads, 1);
    ASSERT_NE(Node("A"), nullptr);
    ASSERT_NE(Node("B"), nullptr);
    EXPECT_EQ(Node("A")->ChildCount(), 1);
    EXPECT_EQ(Node("B")->ChildCount(), 1);
}

TEST_F(Driver, MissingInlineShowsOneBoxAndTheRestIsBuilt) {
    const std::string main = Write("main.wrl",
                                   "#VRML V1.0 ascii\nSeparator {\n"
                                   "  WWWInline { name \"gone.wrl\" }\n"
                                   "  DEF Here Separator { " +
                                       triangle + " } }\n");
    // A missing inline does not fail the import: the result is still 1.
    EXPECT_EQ(Import(main, false), 1);
    const auto boxes = headless::MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "VRML Importer");
    // The message names the path as resolved against the folder of the main file, not the bare
    // name from the text.
    EXPECT_EQ(boxes[0].text, "Inline file \"" + (folder / "gone.wrl").string() + "\"\nnot found; will be skipped");
    EXPECT_NE(Node("Here"), nullptr);
}

TEST_F(Driver, ManyMissingInlinesShowOneBoxAndLogTheRest) {
    std::string text = "#VRML V1.0 ascii\nSeparator {\n";
    for (int i = 0; i < 5; ++i) text += "  WWWInline { name \"gone" + std::to_string(i) + ".wrl\" }\n";
    EXPECT_EQ(Import(Write("main.wrl", text + "  DEF Here Separator { " + triangle + " } }\n"), false), 1);
    EXPECT_EQ(headless::MessageBoxes().size(), 1u);
    int logged = 0;
    for (const std::string& t : Texts()) logged += t.find("not found; will be skipped") != std::string::npos;
    // Of the five missing files the first goes to the box and the other four to the log.
    EXPECT_EQ(logged, 4);
    EXPECT_NE(Node("Here"), nullptr);
}

TEST_F(Driver, MarkerNamesOfInlinesAreFilesThatAreMissing) {
    const std::string main = Write("main.wrl",
                                   "#VRML V1.0 ascii\nSeparator {\n"
                                   "  WWWInline { name \":::abort:::\" }\n"
                                   "  WWWInline { name \":::skip:::\" }\n"
                                   "  DEF Here Separator { " +
                                       triangle + " } }\n");
    // As names of inlines the markers have no special effect. If they had, the import would end as
    // aborted and Here would not be built.
    EXPECT_EQ(Run(main.c_str()), STEP_DONE);
    EXPECT_NE(Node("Here"), nullptr);
    int missing = 0;
    for (const std::string& t : Texts()) missing += t.find("not found; will be skipped") != std::string::npos;
    EXPECT_EQ(missing, 2);
}

TEST_F(Driver, SuppressedPromptsLogWithoutAnyDialog) {
    const std::string main = Write("main.wrl",
                                   "#VRML V1.0 ascii\nSeparator {\n"
                                   "  WWWInline { name \"gone.wrl\" }\n"
                                   "  WWWInline { name \"broken.wrl\" } }\n");
    Write("broken.wrl", "#VRML V1.0 ascii\nSeparator { Cube { width x } }\n");
    // One inline is missing and the other is faulty, yet the main file reads, so the import
    // succeeds.
    EXPECT_EQ(Import(main, true), 1);
    EXPECT_TRUE(headless::MessageBoxes().empty());
    // The log can raise dialogs of its own, apart from message boxes, so both are counted.
    EXPECT_EQ(standin::TheSystemLog()->DialogCount(), 0);
    // The first read error is a warning all the same.
    const auto entries = LogEntries();
    const auto first = std::find_if(entries.begin(), entries.end(),
                                    [](const LogSysEntry& e) { return e.text.rfind("VRML read error", 0) == 0; });
    // The iterator is read next, so the entry must exist.
    ASSERT_NE(first, entries.end());
    EXPECT_EQ(first->type, DWORD{SYSLOG_WARN});
    bool missingLogged = false;
    for (const std::string& t : Texts()) missingLogged |= t.find("not found; will be skipped") != std::string::npos;
    EXPECT_TRUE(missingLogged);
}

TEST_F(Driver, ErrorsInAnInlineFileNameThatFile) {
    const std::string broken = Write("broken.wrl", "#VRML V1.0 ascii\n\nSeparator { Cube { width x } }\n");
    const std::string main = Write("main.wrl", "#VRML V1.0 ascii\nSeparator { WWWInline { name \"broken.wrl\" } }\n");
    EXPECT_EQ(Import(main), 1);
    bool named = false;
    for (const std::string& t : Texts()) {
        // The fault lies in the inline file, so no entry may blame the main one.
        EXPECT_EQ(t.find("File: " + main), std::string::npos) << t;
        named |= t.find(broken) != std::string::npos && t.find("Line") != std::string::npos;
    }
    EXPECT_TRUE(named);
}

TEST_F(Driver, FailedInlineLeavesNothingThatPointsIntoIt) {
    // The broken file queues an inline and defines a name before it fails; a later file USEs
    // the name. Nothing may reach the destroyed nodes.
    Write("broken.wrl",
          "#VRML V1.0 ascii\nSeparator { DEF Gone Separator { WWWInline { name \"deep.wrl\" } }\n"
          "  Cube { width x } }\n");
    // This file is valid on purpose: if the queued request outlived the failure of broken.wrl, it
    // would be read and logged as OK, which the loop below would notice.
    Write("deep.wrl", "#VRML V1.0 ascii\nSeparator { " + triangle + " }\n");
    Write("later.wrl", "#VRML V1.0 ascii\nSeparator { USE Gone }\n");
    const std::string main = Write("main.wrl",
                                   "#VRML V1.0 ascii\nSeparator {\n"
                                   "  WWWInline { name \"broken.wrl\" }\n"
                                   "  WWWInline { name \"later.wrl\" } }\n");
    EXPECT_EQ(Import(main), 1);
    for (const std::string& t : Texts()) EXPECT_EQ(t.find("deep.wrl was OK"), std::string::npos) << t;
}

TEST_F(Driver, LongInlineNameIsOpenedAsChecked) {
    std::string longName;
    // Twelve folder names of 24 letters, each with its slash, make 300 characters, more than the
    // classic Windows path limit of 260. A name shortened between the check and the opening would
    // miss the file.
    for (int i = 0; i < 12; ++i) longName += std::string(24, char('a' + i)) + "/";
    std::filesystem::create_directories(folder / longName);
    longName += "far.wrl";
    Write(longName, "#VRML V1.0 ascii\nDEF Far Separator { " + triangle + " }\n");
    const std::string main =
        Write("main.wrl", "#VRML V1.0 ascii\nSeparator { WWWInline { name \"" + longName + "\" } }\n");
    EXPECT_EQ(Import(main), 1);
    EXPECT_NE(Node("Far"), nullptr);
}

// Holds the fields of an AnimationFrames node, the button the message box returns, whether prompts
// are suppressed, whether the scene is reset, and the expected end of the range in ticks. An
// answer of 0 is neither yes nor no, for cases that should not depend on the box.
struct RangeCase {
    const char* frames;
    int answer;
    int quiet;
    int reset;
    TimeValue end;
};

class AnimationRange : public ImportFixture, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(AnimationRange, FollowsTheFileAsTheRulesSay) {
    const RangeCase c = GetParam();
    // A known starting range, so that an end of 16000 afterwards means the file changed nothing.
    ip->SetAnimRange(Interval(0, 16000));
    const int answer = c.answer;
    headless::SetMessageBoxDriver([answer](const headless::MessageBoxRecord& box) {
        EXPECT_EQ(box.text, "Change animation length to that in file?");
        return answer;
    });
    // A dialog that opens is confirmed with OK, so the cases with prompts run unattended.
    headless::SetDialogDriver([](HWND dialog) { SendMessage(dialog, WM_COMMAND, IDOK, 0); });
    const std::string file = Write(
        "anim.wrl", std::string("#VRML V1.0 ascii\nSeparator { AnimationFrames { ") + c.frames + " } Info { } }\n");
    EXPECT_EQ(Import(file, c.quiet, 0, c.reset), 1);
    EXPECT_EQ(ip->GetAnimRange().End(), c.end);
}

// There are 4800 ticks in a second and the default rate is 30 frames. Frames are counted from 0,
// so 91 of them end at 90 * 4800 / 30 = 14400, and at a rate of 15 at 28800. A rate of 0 acts like
// the default. Lengths of 0 and 1 give no positive end and leave the range alone. Three frames at
// 1e-30 would end near 1e34, which is held at the largest tick value.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimationRange,
    ::testing::Values(RangeCase{"length 91", 0, 1, 0, 14400}, RangeCase{"length 91", IDYES, 0, 0, 14400},
                      RangeCase{"length 91", IDNO, 0, 0, 16000}, RangeCase{"length 91", 0, 0, 1, 14400},
                      RangeCase{"length 1", 0, 1, 0, 16000}, RangeCase{"length 0", 0, 1, 0, 16000},
                      RangeCase{"length 91 rate 0", 0, 1, 0, 14400}, RangeCase{"length 91 rate 15", 0, 1, 0, 28800},
                      // Lengths beyond the range of ticks stop at its ends.
                      RangeCase{"length 0 rate 1e-30", 0, 1, 0, 16000},
                      RangeCase{"length 3 rate 1e-30", 0, 1, 0, 0x7FFFFFFF}));

}  // namespace

namespace {

TEST_F(Driver, Vrml2InlineContentIsBuiltUnderItsGroup) {
    Write("chair.wrl",
          "#VRML V2.0 utf8\nShape { geometry DEF Seat IndexedFaceSet {\n"
          "  coord Coordinate { point [0 0 0, 1 0 0, 0 1 0] } coordIndex [0 1 2] } }\n");
    const std::string main = Write("room.wrl",
                                   "#VRML V2.0 utf8\nDEF Room Transform { translation 0 0 4 children [\n"
                                   "  Inline { url \"chair.wrl\" } ] }\n");
    EXPECT_EQ(Import(main), 1);
    INode* seat = Node("Seat");
    ASSERT_NE(seat, nullptr);
    // The seat has no transform of its own, so its position shows that the inline's content hangs
    // under Room.
    EXPECT_EQ(seat->GetNodeTransform(0).GetTrans(), Point3(0, 0, 4));
}

}  // namespace

namespace {

TEST_F(Driver, AFailedMainFileKeepsTheSceneItWouldHaveReset) {
    const std::string triangle =
        "Coordinate3 { point [0 0 0, 1 0 0, 0 1 0] } IndexedFaceSet { coordIndex [0, 1, 2, -1] }";
    const std::string good = Write("good.wrl", "#VRML V1.0 ascii\nDEF Good Separator { " + triangle + " }\n");
    const std::string broken = Write("broken.wrl", "#VRML V1.0 ascii\nSeparator { Cube { width x } }\n");
    const std::string next = Write("next.wrl", "#VRML V1.0 ascii\nDEF Next Separator { " + triangle + " }\n");
    // Run with and without prompts, because keeping the scene must not depend on them.
    for (bool quiet : {true, false}) {
        SCOPED_TRACE(quiet);
        // Clears what the previous round left, so that Good comes from this round's import.
        ImportSceneInterface(ip).StartNewScene();
        ASSERT_EQ(Import(good, quiet), 1);
        // Neither a file that cannot be found nor one that cannot be parsed may cost the user the
        // present scene, so the reset has to wait until the main file has been read.
        EXPECT_EQ(Import((folder / "missing.wrl").string(), quiet), 0);
        EXPECT_NE(Node("Good"), nullptr);
        EXPECT_EQ(Import(broken, quiet), 0);
        EXPECT_NE(Node("Good"), nullptr);
        // A main file that reads starts the new scene.
        EXPECT_EQ(Import(next, quiet), 1);
        EXPECT_EQ(Node("Good"), nullptr);
        EXPECT_NE(Node("Next"), nullptr);
    }
}

}  // namespace
