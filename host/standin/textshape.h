// The host's text shape: its text laid out in the font's letters through the Bezier font manager,
// one line under the other.
//
// Stand-in choices:
// - Parameters "Size" (100), "Kerning" and "Leading" (0): a line's characters follow each other by
//   their advance plus the kerning, and the line's middle (half its advances) lies on the pivot;
//   the first baseline runs through the pivot, each further line size plus leading below the one
//   before. Lines end at "\n" ("\r\n" too); text is UTF-8.
// - The font is opened by its face name; bold and italic choose the face's style of that full
//   name ("<face> Bold", "<face> Italic" or "<face> Oblique") when the font manager knows one.
// - A character the font cannot build adds nothing and no advance.
// - Saved: the face name, the text and the two style flags; the blocks are saved as references.
#pragma once

#include <string>

#include "hostapi.h"
#include "simplespline.h"
#include "textobject.h"

class HOST_API TextShape : public SimpleSpline, public ITextObject {
public:
    TextShape();

    Class_ID ClassID() override { return TEXT_CLASS_ID; }
    void GetClassName(CStr& name) override { name = "Text"; }
    const TCHAR* GetObjectName() override { return "Text"; }
    CStr GetParameterName(int i) override;
    void BuildSplineShape(TimeValue t, BezierShape& ashape) override;
    RefTargetHandle Clone(RemapDir& remap) override;
    void* GetObjectInterface(ULONG id) override;
    IOResult Save(ISave* isave) override;
    IOResult Load(ILoad* iload) override;

    BOOL SetTextFont(const CStr& face, DWORD flags) override;
    BOOL SetTextString(const CStr& text) override;
    void SetTextItalic(BOOL on) override;
    void SetTextBold(BOOL on) override;
    CStr GetTextFont() override { return face; }
    CStr GetTextString() override { return text; }
    BOOL GetTextItalic() override { return italic; }
    BOOL GetTextBold() override { return bold; }

    // The full name of the font the shape is built with.
    CStr FontName();

private:
    void Changed();

    CStr face = "Arial";
    CStr text = "Text";
    BOOL italic = FALSE;
    BOOL bold = FALSE;
};
