/*
 * Tests the text shape on the square font, where each built letter is one spline and its advance
 * equals the size, so positions follow from simple sums. Covered are layout, UTF-8 decoding, the
 * choice of a styled font, the text interface, and saving and loading. Shapes come from NewText or
 * plain new, and each test ends them with DeleteThis.
 */
#include "textshape.h"

#include <gtest/gtest.h>

#include "chunkstream.h"
#include "fontloaders.h"
#include "squarefont.h"

namespace {

class TextShapes : public SquareFontTest {};

// The caller owns the result. Size, kerning and leading are set at time 0, the time at which the
// tests build.
TextShape* NewText(const char* text, float size, float kerning = 0, float leading = 0) {
    auto* shape = new TextShape();
    shape->SetTextFont("Square", 0);
    shape->SetTextString(text);
    shape->pblock->SetValue(TEXT_PARAM_SIZE, 0, size);
    shape->pblock->SetValue(TEXT_PARAM_KERNING, 0, kerning);
    shape->pblock->SetValue(TEXT_PARAM_LEADING, 0, leading);
    return shape;
}

}  // namespace

TEST_F(TextShapes, LettersFollowByAdvanceAndKerningLinesBySizeAndLeadingCentredOnThePivot) {
    // The carriage return must build nothing, hence three splines for five characters.
    TextShape* text = NewText("AB\r\nC", 10, 1, 2);
    text->UpdateShape(0);
    ASSERT_EQ(text->shape.SplineCount(), 3);
    // "AB" runs 10 + 1 + 10 wide, "C" 10.
    EXPECT_EQ(text->shape.GetSpline(0)->GetKnotPoint(0), Point3(-10.5f, 0, 0));
    // B starts one advance and one kerning after A: -10.5 + 10 + 1 = 0.5. The second line lies
    // size plus leading lower, 10 + 2 = 12.
    EXPECT_EQ(text->shape.GetSpline(1)->GetKnotPoint(0), Point3(0.5f, 0, 0));
    EXPECT_EQ(text->shape.GetSpline(2)->GetKnotPoint(0), Point3(-5, -12, 0));
    EXPECT_EQ(standin::OpenFontCount(), 0) << "the font is closed after the build";
    text->DeleteThis();
}

TEST_F(TextShapes, TextIsUtf8AndACutSequenceStandsForItself) {
    TextShape* text = NewText("\xCE\xA9x\xE2\x82", 10);
    text->UpdateShape(0);
    // CE A9 is a whole pair: (0x0E << 6) | 0x29 = 0x3A9. E2 announces three bytes but only two
    // remain, so E2 and 82 each come out as their own value.
    EXPECT_EQ(squareFontLog.built, (std::vector<UINT>{0x3A9, 'x', 0xE2, 0x82}));
    text->DeleteThis();
}

TEST_F(TextShapes, StylesChooseTheFacesFullNameWhenTheManagerKnowsIt) {
    struct Case {
        BOOL bold, italic;
        const char* font;
    };
    // The loader reports no "Square Italic" or "Square Oblique", so italic alone falls back to the
    // plain face.
    for (const Case& c :
         {Case{FALSE, FALSE, "Square"}, Case{TRUE, FALSE, "Square Bold"}, Case{FALSE, TRUE, "Square"}}) {
        TextShape* text = NewText("A", 10);
        text->SetTextBold(c.bold);
        text->SetTextItalic(c.italic);
        EXPECT_EQ(text->FontName(), c.font);
        text->DeleteThis();
    }
}

TEST_F(TextShapes, TheTextInterfaceSetsAndRefusesAnEmptyFace) {
    TextShape* text = NewText("A", 10);
    auto* face = static_cast<ITextObject*>(text->GetObjectInterface(TEXT_OBJECT_INTERFACE));
    ASSERT_EQ(face, static_cast<ITextObject*>(text));
    EXPECT_EQ(text->GetObjectInterface(0x1071), nullptr);
    // The refused call must also leave the old face in place.
    EXPECT_FALSE(face->SetTextFont("", 0));
    EXPECT_EQ(face->GetTextFont(), "Square");
    EXPECT_EQ(text->GetParameterName(TEXT_PARAM_LEADING), "Leading");
    // This first build gives the shape a valid result; the second one can only show three letters
    // if setting the text has invalidated it.
    text->UpdateShape(0);
    face->SetTextString("AAA");
    text->UpdateShape(0);
    EXPECT_EQ(text->shape.SplineCount(), 3) << "a new text rebuilds";
    text->DeleteThis();
}

TEST_F(TextShapes, SavedAndLoadedWithItsTextFaceAndStyle) {
    TextShape* text = NewText("Hi", 10);
    text->SetTextBold(TRUE);
    ChunkWriter w;
    w.BeginChunk(1);
    text->Save(&w);
    w.EndChunk();
    ASSERT_TRUE(w.Ok());
    auto* back = new TextShape();
    ChunkReader r(w.Bytes(), 0);
    ASSERT_EQ(r.OpenChunk(), IO_OK);
    ASSERT_EQ(back->Load(&r), IO_OK);
    EXPECT_EQ(back->GetTextString(), "Hi");
    EXPECT_EQ(back->GetTextFont(), "Square");
    EXPECT_TRUE(back->GetTextBold());
    EXPECT_FALSE(back->GetTextItalic());

    // A style chunk cut short: nothing of what came before it is taken either.
    ChunkWriter shortStyle;
    shortStyle.BeginChunk(1);
    shortStyle.BeginChunk(0x0200);
    shortStyle.WriteCString("Other");
    shortStyle.EndChunk();
    shortStyle.BeginChunk(0x0202);
    int32_t half = 1;
    uint32_t n = 0;
    // Only 4 bytes are written where Load wants two 32-bit values, so reading the style fails
    // after the face "Other" was read.
    shortStyle.Write(&half, sizeof half, &n);
    shortStyle.EndChunk();
    shortStyle.EndChunk();
    ChunkReader bad(shortStyle.Bytes(), 0);
    ASSERT_EQ(bad.OpenChunk(), IO_OK);
    auto* untouched = new TextShape();
    EXPECT_NE(untouched->Load(&bad), IO_OK);
    // "Arial" is the face a new text shape starts with, so "Other" was not kept.
    EXPECT_EQ(untouched->GetTextFont(), "Arial");
    EXPECT_FALSE(untouched->GetTextItalic());
    text->DeleteThis();
    back->DeleteThis();
    untouched->DeleteThis();
}
