// The font and shape commands:
//   fonts                 the fonts that the loaded font loaders report, one "name\tstyle" a line
//   shape NODE            the node's shape: splines, knots, closed splines and bounds
// and the text shape's own words of create (Text=..., Font=..., Italic=0/1, Bold=0/1).
#include <sstream>

#include "bezfont.h"
#include "extrudemod.h"
#include "fontloaders.h"
#include "inode.h"
#include "sceneaccess.h"
#include "shellsession.h"
#include "spline3d.h"
#include "textobject.h"

// Makes the session's registry the source of font loaders. The list is built anew at each call, so
// it follows what the registry holds at that time. The callback keeps a pointer to the registry,
// which must therefore outlive it.
void UseSessionFonts(ShellSession& session) {
    ClassRegistry* registry = &session.Registry();
    standin::SetFontLoaderClasses([registry] {
        std::vector<PluginClassDescriptor*> classes;
        for (const RegisteredClass* rc : registry->OfSuperClass(FontLoaderSuperClass))
            classes.push_back(rc->descriptor);
        return classes;
    });
    // The descriptors belong to loaded modules, so the font manager is reset and the callback
    // removed before those are unloaded.
    session.BeforeUnload(&theBezFontManager, [] {
        standin::ResetFontManager();
        standin::SetFontLoaderClasses(nullptr);
    });
}

// True means that the name is one of the text shape's words, even when its value was refused:
// "Italic=2" returns true with error set. False means that the object is no text or the name is
// not one of these, and leaves error alone, so the caller must look at both.
bool SetTextParameter(BaseObject* obj, const std::string& name, const std::string& value, std::string& error) {
    auto* text = static_cast<ITextObject*>(obj->GetObjectInterface(TEXT_OBJECT_INTERFACE));
    if (!text) return false;
    if (name == "Text") {
        text->SetTextString(value.c_str());
    } else if (name == "Font") {
        if (!text->SetTextFont(value.c_str(), 0)) error = "a font needs a name";
    } else if (name == "Italic" || name == "Bold") {
        if (value != "0" && value != "1")
            error = name + " is 0 or 1";
        else if (name == "Italic")
            text->SetTextItalic(value == "1");
        else
            text->SetTextBold(value == "1");
    } else {
        return false;
    }
    return true;
}

namespace {

class FontLister : public BezFontEnumProc {
public:
    explicit FontLister(std::ostream& out) : out(out) {}
    BOOL CALLBACK Entry(BezFontInfo& info, LPARAM) override {
        out << info.name.data() << "\t" << info.style.data() << "\n";
        // TRUE asks for the next font, so the listing runs to the end.
        return TRUE;
    }

private:
    std::ostream& out;
};

std::string RunFonts(ShellSession& session, const Words& words) {
    if (words.size() != 1) return "usage: fonts";
    // The scene itself is not needed here; the call is made for its effect before the fonts are
    // enumerated.
    SceneOf(session);
    FontLister lister(session.Out());
    theBezFontManager.EnumerateFonts(lister, 0);
    return "";
}

std::string RunShape(ShellSession& session, const Words& words) {
    if (words.size() != 2) return "usage: shape NODE";
    IObjParam* ip = SceneOf(session);
    std::string error;
    INode* node = FindNode(ip, words[1], error);
    if (!node) return error;
    // The shape is taken at the current time, so an animated one may give other numbers at another
    // frame.
    BezierShape* shape = ShapeUnderStack(node, ip->CurrentTime());
    if (!shape) return "node \"" + words[1] + "\" holds no shape";
    int knots = 0, closed = 0;
    for (Spline3D* s : shape->splines) {
        knots += s->KnotCount();
        closed += s->Closed() ? 1 : 0;
    }
    Box3 box = shape->BoundingBox();
    // A stream of its own keeps the numbers in default format, whatever settings the session's
    // output has.
    std::ostringstream line;
    line << "splines " << shape->SplineCount() << " knots " << knots << " closed " << closed;
    // A shape without extent data has an empty box, and its bounds are left out. A closed
    // rectangle of four knots, 20 by 10 about the origin, gives "splines 1 knots 4 closed 1 bounds
    // -10,-5 10,5".
    if (!box.IsEmpty()) line << " bounds " << box.pmin.x << "," << box.pmin.y << " " << box.pmax.x << "," << box.pmax.y;
    session.Out() << line.str() << "\n";
    return "";
}

const ShellCommand fontsCommand("fonts", "", "list the fonts of the loaded font loaders", RunFonts);
const ShellCommand shapeCommand("shape", "NODE", "describe the node's shape: splines, knots, closed, bounds", RunShape);

}  // namespace
