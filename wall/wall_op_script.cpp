// The wall's operations from the host's script, each one undo step:
//
//     select vertex|segment|profile all|none|I,J,...    the level's selection
//     select-knots SECTION all|none|I,J,...             the knot selection of a section's profile
//     move-point I X,Y,Z                                moves a point (then weld asks to merge it)
//     break-vertices | delete-vertices | connect A B | weld
//     refine SECTION X,Y,Z [loose] | divide N | break-segment SECTION X,Y,Z | delete-segments
//     width W | height H | bottom-offset B | justify left|center|right | straighten
//     detach [same-shape] [copy] [reorient] [select-copies] [name=NAME]
//     gable HEIGHT | step DEPTH | delete-profile-knots
#include <cmath>
#include <sstream>
#include <stdexcept>

#include "generic_wall_restore.h"
#include "hold.h"
#include "interface.h"
#include "knot_selection_change.h"
#include "talvuwall.h"
#include "wall_editing.h"
#include "wall_level_rollups.h"
#include "wall_object.h"
#include "wall_restore.h"
#include "wall_selection_change.h"

namespace {

typedef std::vector<std::string> Words;

// std::stof stops at the first character it cannot use and accepts "inf" and "nan". Comparing the
// length used refuses "3m", and the finite test refuses the other two. The exception becomes a
// message in RunOperation.
float Number(const std::string& word) {
    std::size_t used = 0;
    const float value = std::stof(word, &used);
    if (used != word.size() || !std::isfinite(value)) throw std::invalid_argument(word);
    return value;
}

// "2.5" reads as 2 with one character used and is refused. Negative numbers pass, so callers check
// the range.
int Index(const std::string& word) {
    std::size_t used = 0;
    const int value = std::stoi(word, &used);
    if (used != word.size()) throw std::invalid_argument(word);
    return value;
}

Point3 PointOf(const std::string& word) {
    std::stringstream in(word);
    std::string part;
    float v[3];
    for (float& c : v) {
        // Fewer than three parts throw here, and a fourth one throws after the loop: "1,2" and
        // "1,2,3,4" are both refused.
        if (!std::getline(in, part, ',')) throw std::invalid_argument(word);
        c = Number(part);
    }
    if (std::getline(in, part, ',')) throw std::invalid_argument(word);
    return Point3(v[0], v[1], v[2]);
}

// all, none or a list of indices below size; false for an index outside.
bool Bits(const std::string& word, int size, BitArray& bits) {
    // The array is changed even when the answer is false, so callers pass a temporary one and keep
    // the real selection until the whole list is accepted. With size 4, "0,3" sets two bits and
    // "4" is refused; a repeated index does no harm.
    bits.SetSize(size);
    bits.ClearAll();
    if (word == "none") return true;
    if (word == "all") {
        bits.SetAll();
        return true;
    }
    std::stringstream in(word);
    for (std::string part; std::getline(in, part, ',');) {
        const int i = Index(part);
        if (i < 0 || i >= size) return false;
        bits.Set(i);
    }
    return true;
}

// The count includes the operation's own name, so "select vertex all" is 3. An empty answer means
// the count is right.
std::string Count(const Words& words, std::size_t n, const char* usage) {
    return words.size() == n ? "" : std::string("usage: ") + usage;
}

}  // namespace

// Turns an exception into a message for the script. The branches read their numbers before they
// open a hold or change the wall, so a malformed word leaves both as they were.
std::string WallObject::RunOperation(const Words& words, std::string& out) {
    try {
        return runOperation(words, out);
    } catch (const std::exception&) {
        return "not a number or point in: " + (words.empty() ? std::string() : words[0]);
    }
}

// An empty string means success; anything else is the message for the script. Conditions are
// checked before the editing method is called, because several of those methods give no answer
// that could be reported.
std::string WallObject::runOperation(const Words& words, std::string&) {
    const std::string op = words.empty() ? "" : words[0];
    const int pointCount = static_cast<int>(points.size()), sectionCount = static_cast<int>(sections.size());
    std::string usage;
    if (op == "select") {
        if (!(usage = Count(words, 3, "select vertex|segment|profile all|none|I,J,...")).empty()) return usage;
        const int lvl = words[1] == "vertex" ? 1 : words[1] == "segment" ? 2 : words[1] == "profile" ? 3 : 0;
        if (lvl == 0) return "the level is vertex, segment or profile";
        BitArray* selection = WallSelection(*this, lvl);
        BitArray after;
        if (!Bits(words[2], lvl == 1 ? pointCount : sectionCount, after)) return "no such element in " + words[2];
        theHold.Begin();
        // The record is made before the assignment below, while *selection still holds the old
        // bits, so it receives both states.
        theHold.Put(new GenericWallRestore(this, new SelectionSwapChange(lvl, *selection, after)));
        *selection = after;
        theHold.Accept("Select");
        // Only the selection part is announced, as the geometry has not changed.
        NotifyDependents(ForeverInterval, PART_SELECT, REFMSG_CHANGE, NOTIFY_ALL, 1);
        // The Edit Segment page shows the sizes of a section selected alone.
        if (lvl == 2 && level == 2 && wallEditing.levelRollup)
            SendMessage(wallEditing.levelRollup, WallSegmentSelectionMessage, 0, 0);
        return "";
    }
    if (op == "select-knots") {
        if (!(usage = Count(words, 3, "select-knots SECTION all|none|I,J,...")).empty()) return usage;
        WallSection* s = SectionAt(Index(words[1]));
        if (!s) return "no such section: " + words[1];
        BitArray after;
        if (!Bits(words[2], s->profile.KnotCount(), after)) return "no such knot in " + words[2];
        theHold.Begin();
        // The record is given the section's index, not its address, because AssignData replaces
        // the section objects when a snapshot is restored.
        theHold.Put(new GenericWallRestore(this, new KnotSelectionChange(Index(words[1]), s->profile.knotSel, after)));
        s->profile.knotSel = after;
        theHold.Accept("Select");
        return "";
    }
    if (op == "move-point") {
        if (!(usage = Count(words, 3, "move-point I X,Y,Z")).empty()) return usage;
        const int i = Index(words[1]);
        // Checked here because WallCommand would take -1 as the last point and pass over other bad
        // indices without an answer.
        if (i < 0 || i >= pointCount) return "no such point: " + words[1];
        const Point3 p = PointOf(words[2]);
        // The snapshot has to be taken before the point moves, since it is the state undo returns
        // to.
        HoldSnapshot();
        WallCommand(WallCmdSetPoint, i, &p, Matrix3());
        theHold.Accept("Move");
        FinishOperation(true, 8);
        return "";
    }
    if (op == "break-vertices" || op == "delete-vertices" || op == "weld") {
        if (!(usage = Count(words, 1, op.c_str())).empty()) return usage;
        if (!vertexSel.NumberSet()) return op + " needs a selected vertex";
        if (op == "break-vertices") BreakVertices();
        if (op == "delete-vertices") {
            // With two points nothing may be deleted; from three on the request goes through.
            if (pointCount < 3) return "a wall keeps at least two points";
            DeleteVertices();
        }
        if (op == "weld") WeldMovedPoints();
        return "";
    }
    if (op == "connect") {
        if (!(usage = Count(words, 3, "connect A B")).empty()) return usage;
        const int a = Index(words[1]), b = Index(words[2]);
        // The range is tested before CanConnect is asked, and -1 is not a shorthand for the last
        // point here.
        if (a < 0 || a >= pointCount || b < 0 || b >= pointCount) return "no such pair of points";
        if (!CanConnect(a, b)) return "the points are one or already connected";
        ConnectPoints(a, b);
        return "";
    }
    if (op == "refine" || op == "break-segment") {
        // The fourth word is accepted only for refine and only as "loose"; any other fourth word,
        // or one after break-segment, gets the usage text.
        const bool loose = op == "refine" && words.size() == 4 && words[3] == "loose";
        if (words.size() != 3 && !loose) return "usage: " + op + " SECTION X,Y,Z" + (op == "refine" ? " [loose]" : "");
        const int s = Index(words[1]);
        if (!SectionAt(s)) return "no such section: " + words[1];
        const Point3 p = PointOf(words[2]);
        // Without "loose" the refine is strict and can be refused; the script then gets the
        // message from the string table.
        if (op == "refine" && !RefineSection(s, p, !loose)) return LoadResText(40210);
        if (op == "break-segment" && !BreakSegment(s, p)) return "the point lies beyond the section";
        return "";
    }
    if (op == "divide") {
        if (!(usage = Count(words, 2, "divide N")).empty()) return usage;
        const int n = Index(words[1]);
        if (n < 1 || n > 100) return "divide takes 1 to 100 points";
        if (!segmentSel.NumberSet()) return "divide needs a selected segment";
        DivideSegments(n);
        return "";
    }
    if (op == "delete-segments") {
        if (!(usage = Count(words, 1, "delete-segments")).empty()) return usage;
        // A wall's only section cannot be deleted, so at least two must exist.
        if (!segmentSel.NumberSet() || sectionCount < 2)
            return "delete-segments needs a selected segment of two or more";
        DeleteSegments();
        return "";
    }
    if (op == "width" || op == "height" || op == "bottom-offset") {
        if (!(usage = Count(words, 2, (op + " VALUE").c_str())).empty()) return usage;
        const float v = Number(words[1]);
        // Zero and negative sizes are refused, while a bottom offset may have either sign.
        if (op != "bottom-offset" && !(v > 0.0f)) return op + " must be above 0";
        if (!segmentSel.NumberSet()) return op + " needs a selected segment";
        // The size setters are bracketed here by the snapshot and the accept, whereas the other
        // editing methods are called without a hold around them.
        HoldSnapshot();
        if (op == "width") SetSelectedWidth(v);
        if (op == "height") SetSelectedHeight(v);
        if (op == "bottom-offset") SetSelectedBottomOffset(v);
        AcceptOperation(40209);
        return "";
    }
    if (op == "detach") {
        bool flags[4] = {};
        std::string name;
        // The order of these names fixes the meaning of flags[0] to flags[3], which go to
        // DetachSegments in the same order.
        static const char* const names[] = {"same-shape", "copy", "reorient", "select-copies"};
        for (std::size_t w = 1; w < words.size(); ++w) {
            bool known = false;
            for (int f = 0; f < 4; ++f)
                if (words[w] == names[f]) known = flags[f] = true;
            // The size test refuses a bare "name="; "name=Left" gives "Left". The options may come
            // in any order, and a repeated name replaces the earlier one.
            if (!known && words[w].rfind("name=", 0) == 0 && words[w].size() > 5) {
                name = words[w].substr(5);
                known = true;
            }
            if (!known) return "usage: detach [same-shape] [copy] [reorient] [select-copies] [name=NAME]";
        }
        if (!segmentSel.NumberSet()) return "detach needs a selected segment";
        if (!name.empty() && GetCOREInterface()->GetINodeByName(name.c_str()))
            return "a node named " + name + " exists already";
        // An empty selection was refused above, so a false answer here is put down to the node and
        // not to the selection.
        if (!DetachSegments(flags[0], flags[1], flags[2], flags[3], name)) return "detach needs the wall's node alone";
        return "";
    }
    if (op == "justify") {
        if (!(usage = Count(words, 2, "justify left|center|right")).empty()) return usage;
        // The words map to 0, 1 and 2; -1 marks an unknown word and never reaches
        // SetJustification.
        const int j = words[1] == "left" ? 0 : words[1] == "center" ? 1 : words[1] == "right" ? 2 : -1;
        if (j < 0) return "justify left, center or right";
        SetJustification(j);
        return "";
    }
    if (op == "straighten" || op == "delete-profile-knots") {
        if (!(usage = Count(words, 1, op.c_str())).empty()) return usage;
        // Straightening works on selected segments and knot deletion on selected profiles, so the
        // test looks at a different array for each.
        const BitArray& needed = op == "straighten" ? segmentSel : profileSel;
        if (!needed.NumberSet())
            return op + (op == "straighten" ? " needs a selected segment" : " needs a selected profile");
        if (op == "straighten") StraightenSegments();
        if (op == "delete-profile-knots") DeleteProfileVertices();
        return "";
    }
    if (op == "gable" || op == "step") {
        if (!(usage = Count(words, 2, (op + " VALUE").c_str())).empty()) return usage;
        // The value's sign is not tested here, unlike for width and height.
        const float v = Number(words[1]);
        if (!profileSel.NumberSet()) return op + " needs a selected profile";
        if (op == "gable") CreateGable(v);
        if (op == "step") CreateStep(v);
        return "";
    }
    // Reached by an unknown operation and also by an empty command, whose name is the empty
    // string.
    return "usage: wall-op NODE select|select-knots|move-point|break-vertices|delete-vertices|connect|weld|refine|"
           "divide|break-segment|delete-segments|detach|width|height|bottom-offset|justify|straighten|gable|step|"
           "delete-profile-knots ...";
}
