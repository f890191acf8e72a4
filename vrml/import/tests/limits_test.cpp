// Hostile scenes the import refuses to follow without end: an inline file that reaches its own
// Inline node, nesting deeper than the limit across inline files, instancing beyond the cap.
#include <gtest/gtest.h>

#include "importfixture.h"
#include "scenebuilder.h"

namespace {

class Limits : public ImportFixture {
protected:
    // Searches for a part of the text, so a message may carry names or numbers around it. SetUp
    // clears the log, which leaves only this test's entries.
    bool Logged(const std::string& part) const {
        for (const LogSysEntry& e : LogEntries())
            if (e.text.find(part) != std::string::npos) return true;
        return false;
    }
};

// Two sibling nodes without a group: the face set takes the coordinates before it, so callers wrap
// the text in a Separator to keep them together and to give it a name.
const std::string kTriangle1 =
    "Coordinate3 { point [0 0 0, 1 0 0, 0 1 0] } IndexedFaceSet { coordIndex [0, 1, 2, -1] }";
const std::string kTriangle2 =
    "Shape { geometry DEF Kept IndexedFaceSet { coord Coordinate { point [0 0 0, 1 0 0, 0 1 0] } coordIndex [0 1 2] } "
    "}";

// The main text becomes a.wrl and the inlined one b.wrl. The what field ends up in the test's
// name, so it may hold only letters, digits and underscores.
struct CycleCase {
    const char* what;
    std::string main;
    std::string inlined;
};

class InlineCycle : public Limits, public ::testing::WithParamInterface<CycleCase> {};

TEST_P(InlineCycle, IsSkippedWithAnErrorAndTheRestIsBuilt) {
    Write("b.wrl", GetParam().inlined);
    EXPECT_EQ(Import(Write("a.wrl", GetParam().main)), 1);
    // Kept stands beside the Inline node in each case, so it shows that the rest of the group
    // survives the skipped file.
    EXPECT_NE(Node("Kept"), nullptr);
    EXPECT_TRUE(Logged("holds its own Inline node"));
}

// The inlined file can use names defined in the file around it, which is how the cycles arise. In
// the first case b.wrl uses X, X holds the Inline node, and that node would load b.wrl again. The
// second reaches the Inline node itself through I, and the third repeats the first in VRML 2.0.
INSTANTIATE_TEST_SUITE_P(
    Files, InlineCycle,
    ::testing::Values(CycleCase{"Vrml1Ancestor",
                                "#VRML V1.0 ascii\nSeparator { DEF X Separator { DEF Kept Separator { " + kTriangle1 +
                                    " } WWWInline { name \"b.wrl\" } } }\n",
                                "#VRML V1.0 ascii\nUSE X\n"},
                      CycleCase{"Vrml1InlineItself",
                                "#VRML V1.0 ascii\nDEF X Separator { DEF Kept Separator { " + kTriangle1 +
                                    " } DEF I WWWInline { name \"b.wrl\" } }\n",
                                "#VRML V1.0 ascii\nSeparator { USE I }\n"},
                      CycleCase{
                          "Vrml2Ancestor",
                          "#VRML V2.0 utf8\nDEF X Group { children [ " + kTriangle2 + " Inline { url \"b.wrl\" } ] }\n",
                          "#VRML V2.0 utf8\nUSE X\n"}),
    [](const auto& info) { return std::string(info.param.what); });

// The counterpart of the cycles: b.wrl again uses a name from the outer file, but Shared doesn't
// contain the Inline node. A check that refused every outer name would leave Holder without its
// one child.
TEST_F(Limits, AnInlineThatUsesASiblingIsNoCycle) {
    Write("b.wrl", "#VRML V1.0 ascii\nUSE Shared\n");
    EXPECT_EQ(Import(Write("a.wrl", "#VRML V1.0 ascii\nSeparator { DEF Shared Separator { " + kTriangle1 +
                                        " } DEF Holder Separator { WWWInline { name \"b.wrl\" } } }\n")),
              1);
    EXPECT_FALSE(Logged("holds its own Inline node"));
    ASSERT_NE(Node("Holder"), nullptr);
    EXPECT_EQ(Node("Holder")->ChildCount(), 1);
}

// Files of 150 levels each, each inlining the next at its deepest level: the deepest content
// lies past the nesting limit.
TEST_F(Limits, NestingIsLimitedAcrossInlineFiles) {
    constexpr int kLevels = 150;
    // The division rounds down, so two more files always pass the limit by over 150 levels. A
    // limit of 500, for example, would give 3 + 2 = 5 files and 750 levels.
    const int files = SceneBuilder::kMaxNesting / kLevels + 2;
    for (int f = 0; f < files; ++f) {
        std::string text = "#VRML V1.0 ascii\n";
        for (int i = 0; i < kLevels; ++i) text += "Separator {\n";
        // Every file but the last inlines its successor at the innermost level; the last one holds
        // the named triangle.
        text += f + 1 < files ? "WWWInline { name \"f" + std::to_string(f + 1) + ".wrl\" }\n"
                              : "DEF Deepest Separator { " + kTriangle1 + " }\n";
        for (int i = 0; i < kLevels; ++i) text += "}\n";
        Write("f" + std::to_string(f) + ".wrl", text);
    }
    EXPECT_EQ(Import((folder / "f0.wrl").string()), 1);
    EXPECT_EQ(Node("Deepest"), nullptr);
    EXPECT_TRUE(Logged("levels deep"));
}

// Each level uses the one below twice: the tree doubles with every level.
TEST_F(Limits, InstancingIsCappedPerImport) {
    // L18 alone unfolds to 2^18 = 262144 copies of L0 from a few lines of text. The number of
    // levels must make more instances than the cap, or the message is never logged.
    constexpr int kLevels = 18;
    std::string text = "#VRML V1.0 ascii\nSeparator {\nDEF L0 Separator { " + kTriangle1 + " }\n";
    for (int i = 1; i <= kLevels; ++i)
        text += "DEF L" + std::to_string(i) + " Separator { USE L" + std::to_string(i - 1) + " USE L" +
                std::to_string(i - 1) + " }\n";
    text += "}\n";
    // Reaching the cap doesn't fail the import: it returns 1, logs the message and keeps a scene
    // of bounded size.
    EXPECT_EQ(ImportText(text), 1);
    EXPECT_TRUE(Logged("node instances in one import"));
    EXPECT_LT(Names().size(), size_t(2 * SceneBuilder::kMaxInstances));
}

}  // namespace
