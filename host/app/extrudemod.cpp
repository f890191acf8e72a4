#include "extrudemod.h"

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
};
const char* const extrudeParamNames[] = {"Amount", "Segments"};

// The shape under the stack of the node, null when the node holds none.
BezierShape* ShapeUnder(INode* node, TimeValue t) {
    Object* obj = node ? node->GetObjectRef() : nullptr;
    if (auto* derived = dynamic_cast<DerivedObject*>(obj)) obj = derived->GetObjRef();
    if (auto* simple = dynamic_cast<SimpleSpline*>(obj)) {
        simple->UpdateShape(t);
        return &simple->shape;
    }
    if (auto* editable = dynamic_cast<SplineShape*>(obj)) return &editable->shape;
    return nullptr;
}

std::vector<Point3> Outline(const Spline3D& s, int steps) {
    std::vector<Point3> points;
    for (int seg = 0; seg < s.Segments(); ++seg)
        for (int i = 0; i < steps; ++i) points.push_back(s.InterpBezier3D(seg, static_cast<float>(i) / steps));
    if (!s.Closed() && s.KnotCount() > 0) points.push_back(s.GetKnotPoint(s.KnotCount() - 1));
    return points;
}

}  // namespace

ExtrudeMod::ExtrudeMod() {
    ReplaceReference(0, CreateParameterBlock(extrudeDescs, 2, 0));
    pblock->SetValue(EXTRUDE_PARAM_AMOUNT, 0, 0.0f);
    pblock->SetValue(EXTRUDE_PARAM_SEGMENTS, 0, 1);
    SetName("Extrude");
}

void ExtrudeMod::SetReference(int i, RefTargetHandle target) {
    if (i == 0) pblock = dynamic_cast<IParamBlock*>(target);
}

RefResult ExtrudeMod::NotifyRefChanged(Interval, RefTargetHandle, PartID& part, RefMessage message) {
    if (message == REFMSG_GET_PARAM_NAME) {
        auto* query = static_cast<GetParamName*>(RefMessagePayload(part));
        if (query && query->index >= 0 && query->index < 2) query->name = extrudeParamNames[query->index];
    }
    return REF_SUCCEED;
}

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
    BezierShape* shape = ShapeUnder(node, t);
    if (!tri || !shape) return;
    Interval valid = ForeverInterval;
    float amount = 0;
    int segments = 1;
    pblock->GetValue(EXTRUDE_PARAM_AMOUNT, t, amount, valid);
    pblock->GetValue(EXTRUDE_PARAM_SEGMENTS, t, segments, valid);
    segments = std::max(segments, 1);
    int steps = shape->steps > 0 ? shape->steps : 6;
    std::vector<Point3> verts;
    std::vector<Face> faces;
    for (Spline3D* s : shape->splines) {
        std::vector<Point3> ring = Outline(*s, steps);
        const int n = static_cast<int>(ring.size());
        if (n < 2) continue;
        const int base = static_cast<int>(verts.size());
        for (int level = 0; level <= segments; ++level)
            for (const Point3& p : ring) verts.push_back(Point3(p.x, p.y, p.z + amount * level / segments));
        const int sides = s->Closed() ? n : n - 1;
        for (int level = 0; level < segments; ++level)
            for (int i = 0; i < sides; ++i) {
                auto a = static_cast<uint32_t>(base + level * n + i);
                auto b = static_cast<uint32_t>(base + level * n + (i + 1) % n);
                Face lower, upper;
                lower.setVerts(a, b, b + n);
                lower.setEdgeVisFlags(1, 1, 0);
                upper.setVerts(b + n, a + n, a);
                upper.setEdgeVisFlags(1, 1, 0);
                lower.smGroup = upper.smGroup = 1;
                faces.push_back(lower);
                faces.push_back(upper);
            }
    }
    tri->mesh.FreeAll();
    tri->mesh.verts = verts;
    tri->mesh.faces = faces;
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
