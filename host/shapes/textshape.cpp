/*
 * Turns a text with a face, a style and three animatable parameters into splines, one centred line
 * under another. The setters store a value and call Changed, which drops the cached result and
 * tells dependents; BuildSplineShape then decodes the text, opens the font that FontName picks and
 * lays out its letters. Save and Load carry the face, the text and the style in a chunk each.
 */
#include "textshape.h"

#include <vector>

#include "bezfont.h"
#include "iparamb.h"

namespace {

ParamBlockDescID textDescs[] = {
    {TYPE_FLOAT, nullptr, 1, TEXT_PARAM_SIZE},
    {TYPE_FLOAT, nullptr, 1, TEXT_PARAM_KERNING},
    {TYPE_FLOAT, nullptr, 1, TEXT_PARAM_LEADING},
};
// Looked up by parameter index, so the order must match the TEXT_PARAM values.
const char* const textParamNames[] = {"Size", "Kerning", "Leading"};

constexpr uint16_t kFaceChunk = 0x0200;
constexpr uint16_t kTextChunk = 0x0201;
constexpr uint16_t kStyleChunk = 0x0202;

// The code points of UTF-8 text; a byte that starts no whole sequence within the text stands for
// itself.
std::vector<UINT> CodePoints(const std::string& text) {
    std::vector<UINT> codes;
    for (size_t i = 0; i < text.size();) {
        auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length. Stray continuation bytes (0x80 to 0xBF) and bytes from
        // 0xF8 up count as single.
        size_t n = lead >= 0xF0 && lead < 0xF8   ? 4
                   : lead >= 0xE0 && lead < 0xF0 ? 3
                   : lead >= 0xC0 && lead < 0xE0 ? 2
                                                 : 1;
        // The mask keeps the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three,
        // 0x07 for four.
        UINT code = n == 1 ? lead : lead & (0x3F >> (n - 1));
        // Tested before the loop, so that text[i + k] stays within the text.
        bool whole = i + n <= text.size();
        for (size_t k = 1; whole && k < n; ++k) {
            auto c = static_cast<unsigned char>(text[i + k]);
            whole = (c & 0xC0) == 0x80;
            code = (code << 6) | (c & 0x3F);
        }
        // Only the lead byte is used up; the bytes after it are decoded afresh, since one of them
        // may start a whole sequence.
        if (!whole) {
            n = 1;
            code = lead;
        }
        codes.push_back(code);
        i += n;
    }
    return codes;
}

}  // namespace

TextShape::TextShape() {
    // The block has to exist before the SetValue calls below can fill it.
    ReplaceReference(0, CreateParameterBlock(textDescs, 3, 0));
    ReadyInterpParameterBlock();
    pblock->SetValue(TEXT_PARAM_SIZE, 0, 100.0f);
    pblock->SetValue(TEXT_PARAM_KERNING, 0, 0.0f);
    pblock->SetValue(TEXT_PARAM_LEADING, 0, 0.0f);
}

CStr TextShape::GetParameterName(int i) {
    return CStr(i >= 0 && i < 3 ? textParamNames[i] : "");
}

void* TextShape::GetObjectInterface(ULONG id) {
    return id == TEXT_OBJECT_INTERFACE ? static_cast<ITextObject*>(this) : nullptr;
}

void TextShape::Changed() {
    ivalid.SetEmpty();
    NotifyDependents(ForeverInterval, PART_ALL, REFMSG_CHANGE);
}

BOOL TextShape::SetTextFont(const CStr& name, DWORD) {
    if (name.isNull()) return FALSE;
    face = name;
    Changed();
    return TRUE;
}

BOOL TextShape::SetTextString(const CStr& value) {
    text = value;
    Changed();
    return TRUE;
}

void TextShape::SetTextItalic(BOOL on) {
    italic = on ? TRUE : FALSE;
    Changed();
}

void TextShape::SetTextBold(BOOL on) {
    bold = on ? TRUE : FALSE;
    Changed();
}

// Returns the first styled name that the manager knows, else the plain face. Bold and italic
// together try only the combined names: if neither is known, the result is the plain face, not the
// bold one.
CStr TextShape::FontName() {
    std::vector<const char*> styles;
    if (bold && italic)
        styles = {" Bold Italic", " Bold Oblique"};
    else if (bold)
        styles = {" Bold"};
    else if (italic)
        styles = {" Italic", " Oblique"};
    BezFontInfo info;
    for (const char* style : styles)
        if (theBezFontManager.GetFontInfo(face + style, info)) return face + style;
    return face;
}

void TextShape::BuildSplineShape(TimeValue t, BezierShape& ashape) {
    // Emptied first, so that a font that does not open leaves an empty shape rather than the old
    // letters.
    ashape.NewShape();
    float size = 0, kerning = 0, leading = 0;
    // ivalid goes into each call so that the validity of the result can follow the parameters.
    pblock->GetValue(TEXT_PARAM_SIZE, t, size, ivalid);
    pblock->GetValue(TEXT_PARAM_KERNING, t, kerning, ivalid);
    pblock->GetValue(TEXT_PARAM_LEADING, t, leading, ivalid);
    BEZFONTHANDLE font = theBezFontManager.OpenFont(FontName(), 0);
    if (font < 0) return;
    // Each line is built apart, then moved so that its middle lies on the pivot.
    BezierShape line;
    float x = 0, y = 0;
    // Moves the finished line into ashape and starts a new one. x ends with one kerning too many,
    // which is taken off: "AB" at size 10 and kerning 1 leaves x at 22, so the line is 21 wide and
    // moves by -10.5. An empty line adds no splines. y is left to the caller.
    auto placeLine = [&] {
        Matrix3 centre = TransMatrix(Point3(-(x - kerning) / 2, y, 0));
        for (Spline3D* s : line.splines) {
            s->Transform(&centre);
            *ashape.NewSpline() = *s;
        }
        line.NewShape();
        x = 0;
    };
    for (UINT code : CodePoints(text.str())) {
        // Skipped so that "\r\n" makes one line break, not two.
        if (code == '\r') continue;
        if (code == '\n') {
            placeLine();
            // Changed after placeLine, which still needs the height of the line just ended.
            y -= size + leading;
            continue;
        }
        BezierShape letter;
        float width = 0;
        // A character that cannot be built takes no room, neither width nor kerning.
        if (!theBezFontManager.BuildCharacter(font, code, size, letter, width)) continue;
        Matrix3 place = TransMatrix(Point3(x, 0, 0));
        for (Spline3D* s : letter.splines) {
            s->Transform(&place);
            *line.NewSpline() = *s;
        }
        x += width + kerning;
    }
    // The last line has no newline after it to place it.
    placeLine();
    theBezFontManager.CloseFont(font);
    ashape.InvalidateGeomCache();
}

RefTargetHandle TextShape::Clone(RemapDir& remap) {
    auto* copy = new TextShape();
    // The constructor has already given the copy a block of its own; this puts a clone of the
    // source's block in its place.
    copy->ReplaceReference(0, remap.CloneRef(pblock));
    SimpleSplineClone(copy, remap);
    // These fields are not references, so they are copied by hand; a new field needs a line here
    // and a place in Save and Load.
    copy->face = face;
    copy->text = text;
    copy->italic = italic;
    copy->bold = bold;
    return copy;
}

IOResult TextShape::Save(ISave* isave) {
    uint32_t n = 0;
    isave->BeginChunk(kFaceChunk);
    isave->WriteCString(face);
    isave->EndChunk();
    isave->BeginChunk(kTextChunk);
    isave->WriteCString(text);
    isave->EndChunk();
    isave->BeginChunk(kStyleChunk);
    // Load reads the pair back in this order, italic first, and at this fixed width.
    int32_t style[2] = {italic, bold};
    isave->Write(style, sizeof style, &n);
    isave->EndChunk();
    return IO_OK;
}

IOResult TextShape::Load(ILoad* iload) {
    // Everything is read into locals and stored only at the end, so a failed load changes nothing
    // here. They start from the current values, which a missing chunk therefore keeps.
    CStr loadedFace = face, loadedText = text;
    int32_t style[2] = {italic, bold};
    IOResult r;
    uint32_t n = 0;
    while ((r = iload->OpenChunk()) == IO_OK) {
        char* value = nullptr;
        bool ok = true;
        switch (iload->CurChunkID()) {
        case kFaceChunk:
            ok = iload->ReadCString(&value) == IO_OK;
            loadedFace = value;
            break;
        case kTextChunk:
            ok = iload->ReadCString(&value) == IO_OK;
            loadedText = value;
            break;
        case kStyleChunk:
            ok = iload->Read(style, sizeof style, &n) == IO_OK;
            break;
        default:
            break;
        }
        // Closed before the error check, and for unknown chunks too, so that the loop can go on to
        // the next one.
        iload->CloseChunk();
        if (!ok) return IO_ERROR;
    }
    // Any end other than IO_END is a read error, not the end of the data.
    if (r != IO_END) return IO_ERROR;
    face = loadedFace;
    text = loadedText;
    italic = style[0] ? TRUE : FALSE;
    bold = style[1] ? TRUE : FALSE;
    ivalid.SetEmpty();
    return IO_OK;
}
