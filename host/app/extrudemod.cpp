/*
 * Extrudes the splines under a node's modifier stack along z into a triangle mesh. ModifyObject
 * finds the shape through ShapeUnderStack, samples each spline with Outline, stacks copies of the
 * outline as levels, joins them with side faces and closes the ends with triangles from
 * FillOutlines. The result replaces the incoming mesh, whose own geometry is not read.
 */
#include "extrudemod.h"

#include "capfill.h"

#include <algorithm>
#include <vector>

#include "inode.h"
#include "modstack.h"
#include "simpleobject.h"
#include "simplespline.h"

namespace {

ParamBlockDescID extrudeDescs[] = {
    {TYPE_FLOAT, nullptr, 1, EXTRUDE_PARAM_AMOUNT},
    {TYPE_INT, nullptr, 1, EXTRUDE_PARAM_SEGMENTS},
    {TYPE_INT, nullptr, 0, EXTRUDE_PARAM_CAP_START},
    {TYPE_INT, nullptr, 0, EXTRUDE_PARAM_CAP_END},
};
constexpr int extrudeParamCount = 4;
const char* const extrudeParamNames[extrudeParamCount] = {"Amount", "Segments", "Cap Start", "Cap End"};

// Samples each segment from its start and leaves its end to the next one, so no point is doubled.
// With 6 steps, a closed spline of 4 segments gives 24 points; an open one of 3 segments gives 18
// plus the last knot, 19.
std::vector<Point3> Outline(const Spline3D& s, int steps) {
    std::vector<Point3> points;
    for (int seg = 0; seg < s.Segments(); ++seg)
        for (int i = 0; i < steps; ++i) points.push_back(s.InterpBezier3D(seg, static_cast<float>(i) / steps));
    if (!s.Closed() && s.KnotCount() > 0) points.push_back(s.GetKnotPoint(s.KnotCount() - 1));
    return points;
}

}  // namespace

// Looks below one DerivedObject at most. A SimpleSpline is brought up to date for t first, since
// its shape is built from parameters; the returned pointer refers to the object's own shape, so
// the caller must not delete it.
BezierShape* ShapeUnderStack(INode* node, TimeValue t) {
    Object* obj = node ? node->GetObjectRef() : nullptr;
    if (auto* derived = dynamic_cast<DerivedObject*>(obj)) obj = derived->GetObjRef();
    if (auto* simple = dynamic_cast<SimpleSpline*>(obj)) {
        simple->UpdateShape(t);
        return &simple->shape;
    }
    if (auto* editable = dynamic_cast<SplineShape*>(obj)) return &editable->shape;
    return nullptr;
}

ExtrudeMod::ExtrudeMod() {
    ReplaceReference(0, CreateParameterBlock(extrudeDescs, extrudeParamCount, 0));
    pblock->SetValue(EXTRUDE_PARAM_AMOUNT, 0, 0.0f);
    pblock->SetValue(EXTRUDE_PARAM_SEGMENTS, 0, 1);
    pblock->SetValue(EXTRUDE_PARAM_CAP_START, 0, 1);
    pblock->SetValue(EXTRUDE_PARAM_CAP_END, 0, 1);
    SetName("Extrude");
}

void ExtrudeMod::SetReference(int i, RefTargetHandle target) {
    if (i == 0) pblock = dynamic_cast<IParamBlock*>(target);
}

RefResult ExtrudeMod::NotifyRefChanged(Interval, RefTargetHandle, PartID& part, RefMessage message) {
    if (message == REFMSG_GET_PARAM_NAME) {
        // For this message the part argument carries a pointer to the query, which is filled in
        // place; an index out of range leaves the name as it was.
        auto* query = static_cast<GetParamName*>(RefMessagePayload(part));
        if (query && query->index >= 0 && query->index < extrudeParamCount)
            query->name = extrudeParamNames[query->index];
    }
    return REF_SUCCEED;
}

// The cap switches are declared as not animatable, so only amount and segments can limit the
// interval.
Interval ExtrudeMod::LocalValidity(TimeValue t) {
    Interval valid = ForeverInterval;
    float amount;
    int segments;
    pblock->GetValue(EXTRUDE_PARAM_AMOUNT, t, amount, valid);
    pblock->GetValue(EXTRUDE_PARAM_SEGMENTS, t, segments, valid);
    return valid;
}

void ExtrudeMod::ModifyObject(TimeValue t, ModContext&, ObjectState* os, INode* node) {
    auto* tri = dynamic_cast<TriObject*>(os->obj);
    BezierShape* shape = ShapeUnderStack(node, t);
    // Without a triangle object to fill or a spline to read, the object passes through unchanged.
    if (!tri || !shape) return;
    Interval valid = ForeverInterval;
    float amount = 0;
    int segments = 1;
    pblock->GetValue(EXTRUDE_PARAM_AMOUNT, t, amount, valid);
    pblock->GetValue(EXTRUDE_PARAM_SEGMENTS, t, segments, valid);
    // The level heights divide by this, so zero must not get through.
    segments = std::max(segments, 1);
    int capStart = 1, capEnd = 1;
    pblock->GetValue(EXTRUDE_PARAM_CAP_START, t, capStart, valid);
    pblock->GetValue(EXTRUDE_PARAM_CAP_END, t, capEnd, valid);
    int steps = shape->steps > 0 ? shape->steps : 6;
    std::vector<Point3> verts;
    std::vector<Face> faces;
    auto addFace = [&faces](uint32_t a, uint32_t b, uint32_t c, uint32_t visible) {
        Face f;
        f.setVerts(a, b, c);
        f.setEdgeVisFlags(visible & 1, visible & 2, visible & 4);
        f.smGroup = 1;
        faces.push_back(f);
    };
    // The closed outlines for the caps, with where each outline's ring starts in the mesh.
    std::vector<std::vector<Point3>> closedRings;
    std::vector<int> ringStarts;
    for (Spline3D* s : shape->splines) {
        std::vector<Point3> ring = Outline(*s, steps);
        const int n = static_cast<int>(ring.size());
        // A single point has no side to extrude.
        if (n < 2) continue;
        const int base = static_cast<int>(verts.size());
        // Point i of a level lands at base + level * n + i. With amount 10 and 2 segments the
        // levels rise by 0, 5 and 10.
        for (int level = 0; level <= segments; ++level)
            for (const Point3& p : ring) verts.push_back(Point3(p.x, p.y, p.z + amount * level / segments));
        // A closed outline has one more side, from its last point back to the first; the modulo
        // below does that wrap.
        const int sides = s->Closed() ? n : n - 1;
        for (int level = 0; level < segments; ++level)
            for (int i = 0; i < sides; ++i) {
                auto a = static_cast<uint32_t>(base + level * n + i);
                auto b = static_cast<uint32_t>(base + level * n + (i + 1) % n);
                // Mask 3 shows the first two edges and hides the third, the diagonal both
                // triangles of the quad share.
                addFace(a, b, b + n, 3);
                addFace(b + n, a + n, a, 3);
            }
        if (s->Closed()) {
            closedRings.push_back(ring);
            ringStarts.push_back(base);
        }
    }
    // Cap corners count through the closed rings in order, on each ring's bottom and top levels.
    std::vector<uint32_t> capVertex, capTop;
    // With rings of 4 and 3 points, corner 5 is point 1 of the second ring, and its top vertex
    // lies segments * 3 further on.
    for (size_t r = 0; r < closedRings.size(); ++r)
        for (size_t i = 0; i < closedRings[r].size(); ++i) {
            auto bottom = static_cast<uint32_t>(ringStarts[r] + static_cast<int>(i));
            capVertex.push_back(bottom);
            capTop.push_back(bottom + static_cast<uint32_t>(segments * closedRings[r].size()));
        }
    for (const auto& corner : FillOutlines(closedRings)) {
        // The start cap takes the corners in reverse, so that it faces the opposite way to the end
        // cap.
        if (capStart) addFace(capVertex[corner[2]], capVertex[corner[1]], capVertex[corner[0]], 0);
        if (capEnd) addFace(capTop[corner[0]], capTop[corner[1]], capTop[corner[2]], 0);
    }
    tri->mesh.FreeAll();
    tri->mesh.verts = verts;
    tri->mesh.faces = faces;
    // The vertex and face arrays were assigned directly, so anything cached from the old mesh has
    // to be dropped.
    tri->mesh.InvalidateGeomCache();
    tri->UpdateValidity(GEOM_CHAN_NUM, valid);
    tri->UpdateValidity(TOPO_CHAN_NUM, valid);
}

RefTargetHandle ExtrudeMod::Clone(RemapDir& remap) {
    auto* copy = new ExtrudeMod();
    copy->ReplaceReference(0, remap.CloneRef(pblock));
    copy->SetName(GetName());
    return copy;
}
