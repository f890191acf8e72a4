// The snap commands of plugin-host run:
//   line NAME X,Y,Z X,Y,Z ... [closed] [smooth]
//                      an editable spline through the points, corner knots (smooth ones with
//                      smooth), open unless closed
//   snap X,Y [view=N] [types=NAME,...] [ref=X,Y,Z] [radius=R]
//                      the loaded modules' snaps over the scene's nodes at the screen point of
//                      viewport N (0 top, the default): only the named types on (every type
//                      without types=), the reference point in world space, the hit radius in
//                      pixels (8 by default); prints each hit recorded (type, world point, node),
//                      then the count
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <set>
#include <sstream>

#include "commandtable.h"
#include "inode.h"
#include "osnap.h"
#include "sceneaccess.h"
#include "scenesnaps.h"
#include "shellsession.h"
#include "simplespline.h"
#include "viewport.h"

namespace {

// RunSnap's error text spells this number out, so the two must change together.
constexpr int kMaxRadius = 1000;

// Takes "view=2" apart into the value "2" when name is "view". "view=" matches as well and gives
// an empty value, which each caller's parser has to judge. On a mismatch value keeps what it held.
bool Option(const std::string& word, const char* name, std::string& value) {
    const std::string prefix = std::string(name) + "=";
    if (word.compare(0, prefix.size(), prefix) != 0) return false;
    value = word.substr(prefix.size());
    return true;
}

// The whole text must be the number: "12px" stops at "p" and is refused. strtol clamps a number
// too big for long to the limits of long, so the range test refuses that too, as long as low and
// high lie inside them. out is written only on success.
bool ParseInt(const std::string& text, int low, int high, int& out) {
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || v < low || v > high) return false;
    out = static_cast<int>(v);
    return true;
}

std::string Lower(std::string text) {
    // tolower is undefined for negative values other than EOF, which a plain char above 127 can
    // be, hence the cast.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string Format(const Point3& p) {
    char text[96];
    // %g keeps six significant digits, so 1234567 prints as 1.23457e+06.
    std::snprintf(text, sizeof text, "%g,%g,%g", p.x, p.y, p.z);
    return text;
}

std::string RunLine(ShellSession& session, const Words& words) {
    const char* usage = "usage: line NAME X,Y,Z X,Y,Z ... [closed] [smooth]";
    if (words.size() < 4) return usage;
    bool closed = false, smooth = false;
    std::vector<Point3> points;
    for (size_t w = 2; w < words.size(); ++w) {
        Point3 p;
        if (words[w] == "closed")
            closed = true;
        else if (words[w] == "smooth")
            smooth = true;
        else if (ParsePoint(words[w], p))
            points.push_back(p);
        else
            return "\"" + words[w] + "\" is not a point X,Y,Z";
    }
    // The word count alone does not prove this: "line A 0,0,0 closed" has four words but one
    // point.
    if (points.size() < 2) return "a line needs two points";
    // Made only once every word has been parsed, so the error returns above have no shape to
    // delete.
    auto* shape = new SplineShape();
    Spline3D* spline = shape->shape.NewSpline();
    const int ktype = smooth ? KTYPE_AUTO : KTYPE_CORNER;
    // Both handles start on the knot itself. ComputeBezPoints moves those of smooth knots, and it
    // runs after SetClosed because closing gives the end knots neighbours.
    for (const Point3& p : points) spline->AddKnot(SplineKnot(ktype, smooth ? LTYPE_CURVE : LTYPE_LINE, p, p, p));
    spline->SetClosed(closed);
    spline->ComputeBezPoints();
    IObjParam* ip = SceneOf(session);
    INode* node = ip->CreateObjectNode(shape);
    node->SetNodeName(words[1].c_str());
    session.Out() << node->GetNodeName() << "\n";
    return "";
}

// Every snap of the loaded modules, all types on or only the named ones.
std::string MakeSnaps(ShellSession& session, const std::string& types, SceneSnaps& snaps) {
    // Names are compared in lower case and empty ones dropped, so "types=" leaves the set empty
    // and turns every type on, just like no types= at all.
    std::set<std::string> wanted;
    std::stringstream list(types);
    for (std::string name; std::getline(list, name, ',');)
        if (!name.empty()) wanted.insert(Lower(name));
    std::set<std::string> known;
    for (const RegisteredClass* rc : session.Registry().OfSuperClass(SnapSuperClass)) {
        // The cast holds only because the registry was asked for SnapSuperClass.
        auto* snap = static_cast<Osnap*>(rc->descriptor->CreateInstanceForHost(FALSE));
        if (!snap) continue;
        snaps.AddSnap(snap);
        for (int t = 0; t < snap->SnapTypeCount(); ++t) {
            const CStr* name = snap->SnapTypeName(t);
            // A type without a name counts as empty text, which is never in wanted, so any types=
            // list with a name in it turns it off.
            const std::string lower = Lower(name ? name->data() : "");
            known.insert(lower);
            // Set either way, so the result does not depend on how a new snap starts out. One name
            // can switch on types in several snaps.
            snap->SetActive(t, wanted.empty() || wanted.count(lower) != 0);
        }
    }
    // Checked after the loop because a name may belong to any of the snaps. The set is sorted, so
    // of several unknown names the alphabetically first is reported, in lower case.
    for (const std::string& name : wanted)
        if (!known.count(name)) return "no snap type \"" + name + "\"";
    return "";
}

std::string RunSnap(ShellSession& session, const Words& words) {
    const char* usage = "usage: snap X,Y [view=N] [types=NAME,...] [ref=X,Y,Z] [radius=R]";
    if (words.size() < 2) return usage;
    // Splitting at the first comma leaves "20,30" as the second half of "10,20,30", which ParseInt
    // refuses.
    const size_t comma = words[1].find(',');
    int x = 0, y = 0;
    if (comma == std::string::npos || !ParseInt(words[1].substr(0, comma), -1000000, 1000000, x) ||
        !ParseInt(words[1].substr(comma + 1), -1000000, 1000000, y))
        return "\"" + words[1] + "\" is not a screen point X,Y";
    int view = 0, radius = 8;
    std::string types, value;
    bool hasReference = false;
    Point3 reference;
    // Options come in any order, and a repeated one overrides the earlier.
    for (size_t w = 2; w < words.size(); ++w) {
        if (Option(words[w], "view", value)) {
            if (!ParseInt(value, 0, NumViewports - 1, view)) return "view must be 0 to 3";
        } else if (Option(words[w], "types", value)) {
            types = value;
        } else if (Option(words[w], "ref", value)) {
            if (!ParsePoint(value, reference)) return "ref must be a point X,Y,Z";
            hasReference = true;
        } else if (Option(words[w], "radius", value)) {
            if (!ParseInt(value, 0, kMaxRadius, radius)) return "radius must be 0 to 1000 pixels";
        } else {
            return usage;
        }
    }
    IObjParam* ip = SceneOf(session);
    SceneSnaps snaps;
    const std::string error = MakeSnaps(session, types, snaps);
    if (!error.empty()) return error;
    // Radius, reference point and active types must all be in place before Run, which records the
    // hits.
    snaps.SetHitRadius(radius);
    if (hasReference) snaps.SetReferencePoint(reference);
    ViewExp* vpt = ip->GetViewport(view);
    snaps.Run(ip->AllNodes(), vpt, IPoint2(x, y), ip->CurrentTime());
    ip->ReleaseViewport(vpt);
    for (const auto& hit : snaps.Hits()) {
        // A hit without a snap, or with an unnamed type, prints "?"; one without a node ends after
        // the point.
        const CStr* name = hit->GetSnap() ? hit->GetSnap()->SnapTypeName(hit->GetSubsnap()) : nullptr;
        session.Out() << (name ? name->data() : "?") << " " << Format(hit->GetWorldPoint()) << " "
                      << (hit->GetNode() ? hit->GetNode()->GetNodeName() : "") << "\n";
    }
    session.Out() << snaps.Hits().size() << " hits\n";
    return "";
}

const ShellCommand lineCommand("line", "NAME X,Y,Z X,Y,Z ... [closed] [smooth]", "an editable spline through points",
                               RunLine);
const ShellCommand snapCommand("snap", "X,Y [view=N] [types=NAME,...] [ref=X,Y,Z] [radius=R]",
                               "print the hits the snaps record at a screen point", RunSnap);

}  // namespace
