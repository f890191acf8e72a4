// AsciiText and Text through whole imports: one text node per line with characters, placed,
// stretched and squeezed as the file says, with the font style's face and style.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "fontloaders.h"
#include "importfixture.h"
#include "modstack.h"
#include "textobject.h"

namespace {

// One imported line as read back from the scene. The face pointer refers to the scene's own text
// object and is not a copy, so use it before importing again.
struct TextLine {
    std::string text;
    ITextObject* face;
    float size;
    Point3 origin;
    float xscale;
    int modifiers;
};

class TextImport : public ImportFixture {
protected:
    void TearDown() override {
        standin::ResetFontManager();
        ImportFixture::TearDown();
    }
    // Collects the text lines in the order the scene lists its nodes, which the tests take to be
    // the order of the strings in the file. A line is recognised by a derived object whose base
    // answers to the text interface.
    std::vector<TextLine> Lines() {
        std::vector<TextLine> lines;
        for (INode* node : ip->AllNodes()) {
            auto* stack = dynamic_cast<DerivedObject*>(node->GetObjectRef());
            Object* base = stack ? stack->GetObjRef() : nullptr;
            auto* face = base ? static_cast<ITextObject*>(base->GetObjectInterface(TEXT_OBJECT_INTERFACE)) : nullptr;
            // Nodes without a modifier stack, or whose base object is not text, are skipped here,
            // so a text object lacking its modifier would be missing from the result.
            if (!face) continue;
            float size = 0;
            Interval valid;
            base->GetParamBlock()->GetFloatValue(TEXT_PARAM_SIZE, 0, size, valid);
            // The importer scales a line only along x, so the length of row 0 is its stretch and
            // the translation is where its centre and baseline lie.
            Matrix3 tm = node->GetNodeTransform(0);
            lines.push_back(TextLine{face->GetTextString().str(), face, size, tm.GetTrans(), Length(tm.GetRow(0)),
                                     stack->NumModifiers()});
        }
        return lines;
    }
};

}  // namespace

TEST_F(TextImport, AnEmptyLineTakesNoRoom) {
    ImportText(
        "#VRML V1.0 ascii\nSeparator { FontStyle { size 10 } AsciiText { string [\"a\", \"\", \"b\"] spacing 1 } }\n");
    std::vector<TextLine> lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "a");
    EXPECT_EQ(lines[1].text, "b");
    // The gap is one step of spacing 1 times size 10. The empty string between the two lines is
    // skipped before y is lowered; if it took room the gap would be 20.
    EXPECT_NEAR(lines[0].origin.y - lines[1].origin.y, 10, 1e-4);
    EXPECT_EQ(lines[0].size, 10);
    EXPECT_EQ(lines[0].modifiers, 1) << "each line sits under the extrude modifier";
}

TEST_F(TextImport, LengthsStretchAndMaxExtentSqueezes) {
    // The one length given serves both strings, because the last length is reused for the lines
    // after it.
    ImportText("#VRML V2.0 utf8\nShape { geometry Text { string [\"ab\", \"abab\"] length [5] } }\n");
    std::vector<TextLine> stretched = Lines();
    ASSERT_EQ(stretched.size(), 2u);
    // Both lines become 5 long: the longer text is squeezed twice as much, both start at 0.
    EXPECT_NEAR(stretched[0].xscale, 2 * stretched[1].xscale, 1e-4);
    // A left-justified line is placed by its centre, so a length of 5 puts the origin at 2.5.
    EXPECT_NEAR(stretched[0].origin.x, 2.5, 1e-4);
    EXPECT_NEAR(stretched[1].origin.x, 2.5, 1e-4);

    ImportText("#VRML V2.0 utf8\nShape { geometry Text { string \"ab\" length [8] } }\n");
    // The stretch with no limit, kept as the measure for the next import. A maxExtent of 4 against
    // a length of 8 must halve it.
    const float free = Lines().at(0).xscale;
    ImportText("#VRML V2.0 utf8\nShape { geometry Text { string \"ab\" length [8] maxExtent 4 } }\n");
    std::vector<TextLine> squeezed = Lines();
    ASSERT_EQ(squeezed.size(), 1u);
    EXPECT_NEAR(squeezed[0].xscale, free * 0.5f, 1e-4);
}

// A negative length is raised to 0, which means the natural width, so the scale stays 1. Used as
// it stands, it would give a negative scale and mirror the text.
TEST_F(TextImport, ANegativeLengthIsNone) {
    ImportText("#VRML V2.0 utf8\nShape { geometry Text { string \"ab\" length [-3] } }\n");
    std::vector<TextLine> lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NEAR(lines[0].xscale, 1, 1e-5);
    EXPECT_GT(lines[0].origin.x, 0) << "not mirrored";
}

TEST_F(TextImport, FontStyleGivesFaceAndStyle) {
    struct Case {
        const char* style;
        const char* face;
        BOOL bold, italic;
    };
    // The last row pairs a family and a style that are not among the known ones, and expects the
    // serif face, neither bold nor italic.
    const Case cases[] = {
        {"family \"TYPEWRITER\" style \"BOLDITALIC\"", "Courier New", TRUE, TRUE},
        {"family \"SANS\" style \"ITALIC\"", "Arial", FALSE, TRUE},
        {"family \"SERIF\" style \"BOLD\"", "Times New Roman", TRUE, FALSE},
        {"family \"FANTASY\" style \"HEAVY\"", "Times New Roman", FALSE, FALSE},
    };
    for (const Case& c : cases) {
        ImportText(std::string("#VRML V2.0 utf8\nShape { geometry Text { string \"x\" fontStyle FontStyle { ") +
                   c.style + " } } }\n");
        std::vector<TextLine> lines = Lines();
        ASSERT_EQ(lines.size(), 1u) << c.style;
        EXPECT_EQ(lines[0].face->GetTextFont(), c.face) << c.style;
        EXPECT_EQ(lines[0].face->GetTextBold(), c.bold) << c.style;
        EXPECT_EQ(lines[0].face->GetTextItalic(), c.italic) << c.style;
        EXPECT_EQ(lines[0].size, 1) << "VRML 2.0's size";
    }
}

// Both versions must give up on size 0 before any node is made.
TEST_F(TextImport, SizeZeroMakesNothing) {
    ImportText("#VRML V2.0 utf8\nShape { geometry Text { string \"x\" fontStyle FontStyle { size 0 } } }\n");
    EXPECT_TRUE(Lines().empty());
    ImportText("#VRML V1.0 ascii\nSeparator { FontStyle { size 0 } AsciiText { string \"x\" } }\n");
    EXPECT_TRUE(Lines().empty());
}

// The first string is five two-byte characters with codes above 255, which are measured one at a
// time; had they no width, the line would be dropped. The second ends two bytes into a three-byte
// sequence, so decoding must stop at the end of the string. The host still gets the bytes
// unchanged.
TEST_F(TextImport, Utf8IsBoundedByTheStringAndWideCharactersAreMeasured) {
    ImportText(
        "#VRML V2.0 utf8\nShape { geometry Text { string [\"\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1\", "
        "\"a\xE2\x82\"] } }\n");
    std::vector<TextLine> lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1");
    EXPECT_EQ(lines[1].text, "a\xE2\x82");
}

TEST_F(TextImport, MiddleJustificationCentresEveryLine) {
    ImportText(
        "#VRML V2.0 utf8\nShape { geometry Text { string [\"ab\", \"abcd\"] fontStyle FontStyle { size 2 "
        "justify [\"MIDDLE\", \"MIDDLE\"] } } }\n");
    std::vector<TextLine> lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NEAR(lines[0].origin.x, 0, 1e-5);
    EXPECT_NEAR(lines[1].origin.x, 0, 1e-5);
    // Line spacing 1 times size 2.
    EXPECT_NEAR(lines[0].origin.y - lines[1].origin.y, 2, 1e-4);
    // The first baseline is (2 + descent - ascent) / 2. As ascent and descent add up to the size
    // 2, that equals the descent, a little above 0.
    EXPECT_GT(lines[0].origin.y, 0) << "two lines centred round the origin start above it";
}

// In UTF-8 the byte E9 would open a three-byte sequence. In VRML 1.0 each byte is a code from 0 to
// 255, here 233 and 232, and both need a width for the line to be kept.
TEST_F(TextImport, Vrml1BytesAboveTheSeventhBitAreCharactersOfTheirOwn) {
    ImportText("#VRML V1.0 ascii\nSeparator { FontStyle { size 10 } AsciiText { string [\"\xE9\xE8\", \"ee\"] } }\n");
    std::vector<TextLine> lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "\xE9\xE8");
    EXPECT_GT(lines[0].origin.x, 0) << "measured: a left-justified line's centre lies right of 0";
}
