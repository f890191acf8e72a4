// Objects whose geometry changes over time as morph forms: one MorphForm of the whole mesh at
// each step of the morph rate, the first defining the faces and texture coordinates the others
// reuse, and a MorphShape that lists the forms with their frames.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "duduexport.h"
#include "dudunodes.h"
#include "simpleobject.h"

namespace {

// What a form must share with the first to reuse its faces and texture coordinates.
struct Topology {
    int faces = -1;
    int verts = 0;
    int tverts = 0;
    bool operator==(const Topology& other) const = default;
};

Topology TopologyOf(Mesh& mesh) {
    return Topology{mesh.getNumFaces(), mesh.getNumVerts(), mesh.getNumTVerts()};
}

}  // namespace

int DUDUExport::GeometryIsAnimated(Object* object) {
    return object->ObjectValidity(startTime) == ForeverInterval ? 0 : 1;
}

void DUDUExport::WriteMorphNode(INode* node, int perFace, int twoSided, int filter, int level) {
    const TimeValue end = hostInterface->GetAnimRange().End();
    // A rate below one form per second would divide by zero; above one per tick it cannot step.
    const int64_t rate = std::clamp(morphFormsPerSecond, 1, TicksPerSecond);
    const int64_t count = (static_cast<int64_t>(end) * rate - 1) / TicksPerSecond + 2;
    const TimeValue step = static_cast<TimeValue>(TicksPerSecond / rate);
    const int ticksPerFrame = TicksPerFrame();
    const DuduNodeType& formType = *FindDuduNodeType("MorphForm");
    std::vector<int> frames;
    Topology first;
    for (int64_t j = 0; j < count; ++j) {
        const TimeValue t = static_cast<TimeValue>(std::min<int64_t>(j * step, end));
        Object* object = node->EvalWorldState(t).obj;
        Object* converted = object ? object->ConvertToType(t, triObjectClassID) : nullptr;
        if (!converted) continue;
        Mesh& mesh = static_cast<TriObject*>(converted)->mesh;
        const int frame = ticksPerFrame > 0 ? t / ticksPerFrame : 0;
        Line(level, "DEF %s_form%d %s {\n", NodeName(node), frame, DuduTypeName(formType).c_str());
        // Declared (with no fields) wherever the other types are, so that other readers take it.
        if (WritesDeclaration(vrml10Only, writeFieldDecls)) Line(level + 1, "%s", formType.declaration);
        // A form of other faces than the first is written whole.
        int share = 0;
        if (frames.empty()) {
            share = -1;
            first = TopologyOf(mesh);
        } else if (TopologyOf(mesh) == first) {
            share = static_cast<int>(j);
        }
        WriteMesh(node, mesh, perFace, twoSided, filter, level + 1, share);
        Line(level, "}\n");
        if (converted != object) converted->DeleteThis();
        frames.push_back(frame);
    }
    if (frames.empty()) return;
    WriteMorphShape(node, frames, level);
    keysWritten = 1;
}

void DUDUExport::WriteMorphShape(INode* node, const std::vector<int>& frames, int level) {
    const DuduNodeType& row = *FindDuduNodeType("MorphShape");
    Line(level, "%s {\n", DuduTypeName(row).c_str());
    if (WritesDeclaration(vrml10Only, writeFieldDecls)) Line(level + 1, "%s", row.declaration);
    Line(level + 1, "frame [ ");
    for (size_t i = 0; i < frames.size(); ++i) {
        std::fprintf(outFile, "%d", frames[i]);
        if (i + 1 == frames.size()) break;
        std::fputs(", ", outFile);
        if ((i + 1) % 10 == 0) {
            std::fputs("\n", outFile);
            WriteIndent(level + 2);
        }
    }
    std::fputs(" ]\n", outFile);
    Line(level + 1, "form [ ");
    for (size_t i = 0; i < frames.size(); ++i) {
        if (i > 0) WriteIndent(level + 2);
        std::fprintf(outFile, "\"%s_form%d\"%s\n", NodeName(node), frames[i], i + 1 < frames.size() ? "," : " ]");
    }
    Line(level, "}\n");
}
