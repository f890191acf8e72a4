/*
 * Checks the two steps that turn a hot spot's action text into work: SplitActionText cuts it into
 * elements with options, target and end position, and KindOfTarget classifies a target by its
 * name. Both are tested with tables of input and expected result, without an engine.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actiontext.h"

namespace {

struct Split {
    std::string options, target;
};

// Options hold the element from its opening parenthesis on, target included, and exist only when
// the parenthesis comes first. An unclosed quote or parenthesis runs to the end of the text. A
// lone blank still makes one element with an empty target, because emptiness is judged before
// trimming.
TEST(ActionText, ElementsSplitAtSemicolonsOutsideQuotesUntilTheFirstEmptyOne) {
    const struct {
        const char* text;
        std::vector<Split> elements;
    } rows[] = {
        {"(auto) intro.wav;door.pan", {{"(auto) intro.wav", "intro.wav"}, {"", "door.pan"}}},
        {"a.wav;;b.wav", {{"", "a.wav"}}},
        {"a.wav;", {{"", "a.wav"}}},
        {";a.wav", {}},
        {"", {}},
        {"\"a;b\";c", {{"", "\"a;b\""}, {"", "c"}}},
        {"\"a;b", {{"", "\"a;b"}}},
        {" \t\r\n x.pan \r\n\t", {{"", "x.pan"}}},
        {"(full window)\tclip.avi", {{"(full window)\tclip.avi", "clip.avi"}}},
        {"  (90,0,0,60)  next.pan ", {{"(90,0,0,60)  next.pan ", "next.pan"}}},
        {"(auto", {{"(auto", ""}}},
        {"x (auto) y.wav", {{"", "x (auto) y.wav"}}},
        {" ", {{"", ""}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        const std::vector<ActionElement> elements = SplitActionText(row.text);
        ASSERT_EQ(elements.size(), row.elements.size());
        for (size_t i = 0; i < elements.size(); ++i) {
            EXPECT_EQ(elements[i].options, row.elements[i].options) << i;
            EXPECT_EQ(elements[i].target, row.elements[i].target) << i;
        }
    }
}

TEST(ActionText, AnElementEndsAtItsSeparatorSoThatTheRestCanWait) {
    const std::string text = "bell.wav;#pause;next.pan;(auto) x.wav";
    const std::vector<ActionElement> elements = SplitActionText(text);
    ASSERT_EQ(elements.size(), 4u);
    // The end is the index of the separator: "#pause" fills 9 to 14 and its semicolon is at 15, so
    // the rest starts at 16. The last element ends at the text's length, where no separator
    // follows.
    EXPECT_EQ(text.substr(elements[1].end + 1), "next.pan;(auto) x.wav");
    EXPECT_EQ(elements[3].end, text.size());
}

// The last match is the last in the order of checks, not in the name: "x.exe.pan" is a program
// although .pan stands at its end. Mixed spellings such as ".wAv" match nothing, and "#" counts
// only as the first character.
TEST(ActionText, TheTargetsNameDecidesItsKindTheLastMatchWinning) {
    const struct {
        const char* target;
        TargetKind kind;
    } rows[] = {
        {"bell.wav", TargetKind::Sound},
        {"BELL.WAV", TargetKind::Sound},
        {"x.Mid", TargetKind::Sound},
        {"bell.wAv", TargetKind::Document},
        {"clip.avi", TargetKind::Movie},
        {"face.Avt", TargetKind::Avatar},
        {"pic.DIB", TargetKind::Avatar},
        {"next.pan", TargetKind::Panorama},
        {"NEXT.PAN", TargetKind::Panorama},
        {"run.exe", TargetKind::Program},
        {"run.COM", TargetKind::Program},
        {"x.pan.exe", TargetKind::Program},
        {"x.exe.pan", TargetKind::Program},
        {"x.wav.pan", TargetKind::Panorama},
        {"#swingto(1,2,3,4)", TargetKind::Script},
        {"#x.exe", TargetKind::Script},
        {"notes.txt", TargetKind::Document},
        {"", TargetKind::Document},
        {" #pause", TargetKind::Document},
        {"~door.wav", TargetKind::Sound},
    };
    for (const auto& row : rows) EXPECT_EQ(KindOfTarget(row.target), row.kind) << row.target;
}

}  // namespace
