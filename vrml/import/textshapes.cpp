// AsciiText and Text: one host text shape under an extrude modifier per line, placed and scaled
// so that the lines keep the file's size, spacing, justification and lengths. Lines are measured
// with a system font of the style's family.
#include <algorithm>
#include <new>
#include <vector>

#include "derivedobject.h"
#include "inode.h"
#include "interface.h"
#include "iparamb.h"
#include "qvnodes1.h"
#include "resload.h"
#include "resource.h"
#include "scenebuilder.h"
#include "sceneimport.h"
#include "textobject.h"
#include "windows.h"

namespace {

constexpr Class_ID ExtrudeModifierClassID(0xA0, 0);

// The faceName is the id of a string resource and has to be loaded before use.
struct FamilyFont {
    BYTE pitchAndFamily;
    int faceName;
};

// No font style, or a family outside 0 to 2, takes the default row: the serif face again, but with
// a different pitchAndFamily.
FamilyFont FontOfFamily(const QvFontStyle* style) {
    switch (style ? style->family.value : -1) {
    case 0:
        return {20, IDS_FONT_SERIF};
    case 1:
        return {36, IDS_FONT_SANS};
    case 2:
        return {52, IDS_FONT_TYPEWRITER};
    default:
        return {4, IDS_FONT_SERIF};
    }
}

// Describes the system font used for measuring. LineObject takes the face name, italic and weight
// from the same description, so the text measured and the text made agree in style.
LOGFONT MeasuringFont(const QvFontStyle* style) {
    LOGFONT font{};
    font.lfHeight = 18;
    // Bit 0 means bold and bit 1 italic, so a value of 3 gives weight 700 with italic on.
    const int bits = style ? style->style.value : 0;
    font.lfWeight = bits & 1 ? 700 : 400;
    font.lfItalic = bits & 2 ? 1 : 0;
    font.lfCharSet = 0;
    font.lfOutPrecision = 7;
    font.lfClipPrecision = 32;
    font.lfQuality = 1;
    const FamilyFont family = FontOfFamily(style);
    font.lfPitchAndFamily = family.pitchAndFamily;
    // The copy is cut to LF_FACESIZE with its terminator. If the resource is not found, the name
    // stays empty from the zero initialisation.
    if (const char* face = LoadResText(family.faceName)) lstrcpyn(font.lfFaceName, face, LF_FACESIZE);
    return font;
}

// The screen and memory device contexts with the measuring font selected, all given back when it
// goes; Ready is false when any of them could not be had.
class MeasuringContext {
public:
    // Each handle is asked for only once the one before it exists. A null member therefore tells
    // the destructor what there is to give back.
    explicit MeasuringContext(const LOGFONT& description) {
        screen = GetDC(nullptr);
        memory = screen ? CreateCompatibleDC(screen) : nullptr;
        font = memory ? CreateFontIndirect(&description) : nullptr;
        if (!font) return;
        // In MM_TEXT a logical unit is one pixel, so heights and widths come in the same unit and
        // one scale serves both.
        SetMapMode(memory, MM_TEXT);
        previous = SelectObject(memory, font);
        ready = GetTextMetrics(memory, &metrics) && GetCharWidth(memory, 0, 255, widths);
    }
    ~MeasuringContext() {
        if (font) {
            // GDI does not delete a font while it is selected into a device context, so the
            // previous one goes back first.
            SelectObject(memory, previous);
            DeleteObject(font);
        }
        if (memory) DeleteDC(memory);
        if (screen) ReleaseDC(nullptr, screen);
    }
    // A copy would release the same handles a second time.
    MeasuringContext(const MeasuringContext&) = delete;
    MeasuringContext& operator=(const MeasuringContext&) = delete;

    // The width of a character of any code, those past 255 measured one by one.
    int Width(UINT code) {
        if (code < 256) return widths[code];
        int width = 0;
        return GetCharWidth(memory, code, code, &width) ? width : 0;
    }

    bool ready = false;
    TEXTMETRIC metrics{};

private:
    HDC screen = nullptr;
    HDC memory = nullptr;
    HFONT font = nullptr;
    HGDIOBJ previous = nullptr;
    int widths[256] = {};
};

// The characters of a line: bytes for VRML 1.0; UTF-8 sequences of two to five bytes for VRML 2.0,
// a sequence cut short by the end of the text ending it.
std::vector<UINT> Characters(const char* text, int length, bool vrml1) {
    std::vector<UINT> codes;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    for (int i = 0; i < length;) {
        const unsigned char lead = bytes[i];
        int n = 1;
        // A byte below C0, a stray continuation byte included, stands for itself.
        if (!vrml1 && lead >= 0xC0) n = lead >= 0xFC ? 6 : lead >= 0xF8 ? 5 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        // Leads from FC up count as six bytes and are held to five. The last bound keeps the reads
        // inside the text: E2 82 at the end of a string wants three bytes and gets two.
        n = std::min({n, 5, length - i});
        // The mask drops the length bits of the lead. For CE A9, n is 2 and the mask 1F, so 0E
        // shifted by six and joined with 29 gives 3A9.
        UINT code = n == 1 ? lead : lead & (0x7F >> n);
        for (int k = 1; k < n; ++k) code = (code << 6) | (bytes[i + k] & 0x3F);
        codes.push_back(code);
        i += n;
    }
    return codes;
}

// The text shape of one line with its modifier, as one object for a node; null, with nothing
// left over, when the host cannot make a piece of it.
Object* LineObject(Interface* ip, const char* line, const LOGFONT& font, float size, int& textRefused) {
    auto* text = dynamic_cast<Object*>(static_cast<Animatable*>(ip->CreateInstance(ShapeSuperClass, TEXT_CLASS_ID)));
    auto* face = text ? static_cast<ITextObject*>(text->GetObjectInterface(TEXT_OBJECT_INTERFACE)) : nullptr;
    textRefused = !face || !face->SetTextFont(font.lfFaceName, 0) || !face->SetTextString(line);
    if (textRefused) {
        if (text) text->DeleteThis();
        return nullptr;
    }
    face->SetTextItalic(font.lfItalic);
    // The weight is either 400 or 700 here, so 600 merely divides the two.
    face->SetTextBold(font.lfWeight >= 600);
    if (IParamArray* block = text->GetParamBlock()) {
        block->SetFloatValue(TEXT_PARAM_SIZE, 0, size);
        block->SetIntValue(TEXT_PARAM_KERNING, 0, 0);
        block->SetIntValue(TEXT_PARAM_LEADING, 0, 0);
    }
    auto* modifier = dynamic_cast<Modifier*>(
        static_cast<Animatable*>(ip->CreateInstance(ObjectSpaceModifierSuperClass, ExtrudeModifierClassID)));
    IDerivedObject* derived = modifier ? CreateDerivedObject(text) : nullptr;
    if (!derived) {
        if (modifier) modifier->DeleteThis();
        text->DeleteThis();
        return nullptr;
    }
    // From here the derived object stands for the text and its modifier together, and the caller
    // handles only that.
    derived->AddModifier(modifier, nullptr, 0);
    return derived;
}

}  // namespace

void SceneBuilder::CreateTextShapes(const QvMFString& strings, const QvMFFloat& lengths, int justification,
                                    float spacing, float maxExtent, QvNode*, int vrml1) {
    auto* fs = dynamic_cast<QvFontStyle*>(TopPayload(FONT_STYLE_ELEMENT));
    const float size = fs ? fs->size.value : 10.0f;
    // Written as a negation so that a NaN size is refused along with zero and negative ones.
    if (!(size > 0)) return;
    int major = justification, minor = 3, horizontal = 1;
    if (!vrml1) {
        major = fs ? fs->majorJustify : 0;
        minor = fs ? fs->minorJustify : 3;
        horizontal = fs ? fs->horizontal : 1;
        spacing = fs ? fs->lineSpacing : 1.0f;
    }
    // For horizontal text the major justification acts along the line and the minor one across the
    // lines; otherwise they change places.
    const int hj = horizontal == 1 ? major : minor;
    const int vj = horizontal == 1 ? minor : major;
    const int surface = AddSurface(0, dynamic_cast<QvMaterial*>(TopPayload(MATERIAL_ELEMENT)),
                                   dynamic_cast<QvTexture2*>(TopPayload(TEXTURE2_ELEMENT)));

    const LOGFONT font = MeasuringFont(fs);
    MeasuringContext measure(font);
    if (!measure.ready || measure.metrics.tmHeight <= 0) return;
    // Converts pixels to file units so that the font's full height equals the size: size 10 over a
    // height of 20 pixels gives 0.5. The check above keeps the divisor positive.
    const double scale = size / measure.metrics.tmHeight;
    const int n = strings.count;
    const double ascent = measure.metrics.tmAscent * scale, descent = measure.metrics.tmDescent * scale;
    double y0 = 0;
    // Finds the first baseline. Case 0 hangs the text below the origin, case 1 centres the block
    // and case 2 stands it on the origin. With three lines, size 10, spacing 1 and descent 2, case
    // 2 gives 22, so the last baseline is at 2 and its descent ends at 0. Any other value leaves
    // the first baseline at 0.
    switch (vj) {
    case 0:
        y0 = -ascent;
        break;
    case 1:
        y0 = ((n - 1) * spacing * size + descent - ascent) * 0.5;
        break;
    case 2:
        y0 = (n - 1) * spacing * size + descent;
        break;
    default:
        break;
    }
    UpdateTransforms();

    std::vector<int> widthSums(n, 0);
    double widest = 0;
    for (int i = 0; i < n; ++i) {
        for (UINT code : Characters(strings.values[i].Text(), strings.values[i].Length(), vrml1 != 0))
            widthSums[i] += measure.Width(code);
        const double given = i < lengths.count ? lengths.values[i] : 0;
        widest = std::max(widest, given > 0 ? given : widthSums[i] * scale);
    }
    // Only ever squeezes: a widest line of 8 under a maxExtent of 4 gives 0.5, and a limit of 0 or
    // one wide enough gives 1. The same factor applies to every line.
    const double compress = maxExtent > 0 && maxExtent < widest ? maxExtent / widest : 1.0;

    double y = y0;
    for (int i = 0; i < n; ++i) {
        // A line without width makes no node and does not lower y. Skipping it also keeps the
        // division by natural below from meeting zero.
        if (widthSums[i] <= 0) continue;
        const double natural = widthSums[i] * scale;
        // Lines beyond the end of the list reuse its last length.
        double length = lengths.count == 0 ? 0 : lengths.values[std::min(i, lengths.count - 1)];
        length = std::max(length, 0.0);
        double xscale = compress;
        if (length == 0)
            length = natural;
        else
            xscale = length / natural * compress;
        // The host's text is centred on its node, so left justification moves it right by half its
        // length, for example 2.5 for a length of 5, and right justification moves it left.
        const double x0 = hj == 1 ? 0 : hj == 2 ? -length / 2 : length / 2;
        CyMatrix place;
        // Only x is scaled, so stretching leaves the height of the letters alone.
        place.SetElement(0, 0, xscale);
        place.SetTranslation(x0, y, 0);
        const CyMatrix m = localTransform.Times(place);

        int textRefused = 0;
        Object* object = LineObject(mainInterface, strings.values[i].Text(), font, size, textRefused);
        // Leaves y as it was, so a refused line takes no room. A line whose modifier failed has a
        // null object but still lowers y below.
        if (textRefused) continue;
        ImportNode* node = object ? importInterface->NewImportNode() : nullptr;
        if (node && node->ReferenceObject(object) == 1) {
            importInterface->AddNodeToScene(node);
            Matrix3 tm;
            ToHostMatrix(m, tm);
            node->SetNodeTransform(0, tm);
            AttachToParent(node);
            if (INode* sceneNode = node->GetSceneNode()) sceneNode->SetNodeMaterial(MaterialFromSurface(surface, 0, 0));
        } else if (object) {
            // No node took the object, so it is still this function's to delete.
            object->DeleteThis();
        }
        y -= spacing * size;
    }
}
