// The wall's script commands: points, sections and openings from the host's script, and a
// summary of the combined mesh and the joints.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <stdexcept>

#include "hold.h"
#include "mesh_edges.h"
#include "wall_object.h"

namespace {

// Takes the whole word or nothing: stof stops at the first character it can't use, so "12x"
// reports 2 used of 3 and is refused. "inf" and "nan" parse as floats but are refused too, because
// they would spread through the geometry. The exceptions are caught in RunScriptCommand.
float number(const std::string& word) {
    std::size_t used = 0;
    const float value = std::stof(word, &used);
    if (used != word.size() || !std::isfinite(value)) throw std::invalid_argument(word);
    return value;
}

// Negative numbers pass here; the range is for the caller to check, since it depends on what the
// index points into.
int index(const std::string& word) {
    std::size_t used = 0;
    const int value = std::stoi(word, &used);
    if (used != word.size()) throw std::invalid_argument(word);
    return value;
}

// Brings the combined mesh up to date first, so the figures describe the wall as it is after the
// commands before this one.
std::string summary(WallObject& wall) {
    const Mesh& mesh = wall.UpdateMesh(0);
    double volume = 0.0;
    std::map<int, int> ids;
    for (const Face& f : mesh.faces) {
        const Point3 &a = mesh.verts[f.v[0]], &b = mesh.verts[f.v[1]], &c = mesh.verts[f.v[2]];
        // Signed volume of the tetrahedron from the origin to the face: for (1,0,0), (0,1,0),
        // (0,0,1) it is 1/6. Over a closed surface the parts outside the wall cancel out; over an
        // open one the sum depends on where the wall stands.
        volume += DotProd(a, CrossProd(b, c)) / 6.0;
        ++ids[f.getMatID()];
    }
    const Box3 box = mesh.getBoundingBox();
    char text[256];
    std::snprintf(text, sizeof text,
                  "wall: %zu points, %zu sections, %zu joints, %d vertices, %d faces, volume %.1f, "
                  "bounds (%.2f, %.2f, %.2f) to (%.2f, %.2f, %.2f), mesh %s\n",
                  wall.points.size(), wall.sections.size(), wall.joints.size(), mesh.getNumVerts(), mesh.getNumFaces(),
                  volume, box.pmin.x, box.pmin.y, box.pmin.z, box.pmax.x, box.pmax.y, box.pmax.z,
                  IsClosedSurface(mesh) ? "closed" : "open");
    std::string out = text;
    out += "wall: material ids";
    for (const auto& [id, count] : ids) out += " " + std::to_string(id) + ":" + std::to_string(count);
    out += "\n";
    for (const WallJoint& j : wall.joints) {
        out += "wall: joint at point " + std::to_string(j.point) + ", sections";
        for (int id : j.sectionIds) out += " " + std::to_string(id);
        out += ", " + std::to_string(j.mesh.getNumFaces()) + " faces\n";
    }
    return out;
}

}  // namespace

// Returns an empty string on success and a message otherwise; results go to out. The word count is
// part of each match, so a known verb with too few or too many words ends at the usage text.
// Numbers are parsed before the wall is changed, so a bad word in a point, section or opening
// leaves it as it was.
std::string WallObject::RunScriptCommand(const std::vector<std::string>& words, std::string& out) {
    const std::string verb = words.empty() ? "" : words[0];
    try {
        if (verb == "point" && words.size() == 4) {
            AddPoint(Point3(number(words[1]), number(words[2]), number(words[3])));
            meshValid.SetEmpty();
            return "";
        }
        if (verb == "section" && (words.size() == 5 || words.size() == 6)) {
            const int count = static_cast<int>(points.size());
            // Indices count from 0 in the order the points were added. Equal ends are refused
            // because such a section has no direction.
            const int start = index(words[1]), end = index(words[2]);
            if (start < 0 || start >= count || end < 0 || end >= count || start == end)
                return "no such pair of points: " + words[1] + " " + words[2];
            const float width = number(words[3]), height = number(words[4]);
            if (!(width > 0.0f) || !(height > 0.0f)) return "width and height must be above 0";
            const int justification = words.size() == 6 ? index(words[5]) : 1;
            if (justification < 0 || justification > 2) return "justification is 0, 1 or 2";
            if (!paramBlock) return "the wall has no parameter block";
            // The sizes must be in the parameter block before AddSection runs, as its arguments
            // carry just the two point indices.
            paramBlock->SetValue(WallParamWidth, 0, width);
            paramBlock->SetValue(WallParamHeight, 0, height);
            paramBlock->SetValue(WallParamJustification, 0, justification);
            AddSection(start, end);
            JoinSection(-1);
            WallCommand(WallCmdRefitSection, -1, nullptr, Matrix3());
            return "";
        }
        if (verb == "opening" && words.size() == 6) {
            const int s = index(words[1]);
            if (s < 0 || s >= static_cast<int>(sections.size())) return "no such section: " + words[1];
            const WallSection& section = *sections[s];
            const Point3 start = points[section.startPoint];
            const Point3 d = Normalize(points[section.endPoint] - start);
            // The box in the frame of a door set into the section: x along it, y up, z across.
            const Matrix3 tm(d, Point3(0, 0, 1), Point3(d.y, -d.x, 0), start);
            // Both corners have z 0, so the box has no depth of its own. "opening 0 10 20 0 30"
            // reaches from 10 to 20 along section 0 and from 0 to 30 above its start point.
            const Box3 box(Point3(number(words[2]), number(words[4]), 0),
                           Point3(number(words[3]), number(words[5]), 0));
            if (box.IsEmpty()) return "the opening box is empty";
            // Below 0: the ids from 0 up are the inserted doors' and windows' list positions.
            int id = -1;
            // Goes one below the lowest id in use, looking through sections and joints alike: with
            // ids -1, -3 and 4 the result runs -1, -2, -4 and stays at -4. A repeated id would
            // replace an opening instead of adding one.
            for (const auto& part : sections) {
                for (const WallOpening& o : part->openings) id = std::min(id, o.id - 1);
            }
            for (const WallJoint& joint : joints) {
                for (const WallOpening& o : joint.openings) id = std::min(id, o.id - 1);
            }
            // The snapshot has to come before the change, so that undo returns to the wall without
            // the opening.
            HoldSnapshot();
            WallCommand(WallCmdSetOpening, id, &box, tm);
            theHold.Accept("Opening");
            FinishOperation(false, 8);
            return "";
        }
        if (verb == "op") return RunOperation(std::vector<std::string>(words.begin() + 1, words.end()), out);
        if (verb == "summary" && words.size() == 1) {
            out += summary(*this);
            return "";
        }
    } catch (const std::exception&) {
        // Also reached for numbers too large for their type, and for exceptions thrown inside an
        // operation.
        return "not a number in: " + verb;
    }
    return "usage: point X Y Z | section START END WIDTH HEIGHT [JUSTIFICATION] | "
           "opening SECTION ALONG0 ALONG1 BOTTOM TOP | op OPERATION [ARGS] | summary";
}
