// The whole wall's mesh: joints first, then sections, each part's cached mesh copied, box-mapped
// over the wall's extent when mapping is on, and combined.
#include "wall_editing.h"
#include "wall_object.h"

namespace {

// Box mapping's gizmo is the cube from -1 to 1: the wall's extent along each axis is scaled to 2.
// An axis along which the wall has no extent keeps the scale 1.
Matrix3 MappingTransform(const Box3& box) {
    Point3 scale(1, 1, 1);
    for (int i = 0; i < 3; ++i) {
        const float extent = box.pmax[i] - box.pmin[i];
        if (extent > 0.0f) scale[i] = 2.0f / extent;
    }
    return ScaleMatrix(scale);
}

void Fold(Box3& box, const Mesh& part) {
    Mesh copy = part;
    copy.buildBoundingBox();
    if (copy.getNumVerts()) box += copy.getBoundingBox();
}

}  // namespace

void WallObject::BuildParts() {
    // A rebuilt joint has new planes: the sections it cuts are cut afresh from their extrusions.
    for (WallJoint& j : joints) {
        if (j.built) continue;
        for (int s : j.cutSections)
            if (WallSection* section = SectionAt(s)) section->built = 0;
        j.BuildJointSolid(*this);
        for (int s : j.cutSections)
            if (WallSection* section = SectionAt(s)) section->built = 0;
    }
    for (std::size_t i = 0; i < sections.size(); ++i) {
        WallSection& s = *sections[i];
        if (s.built) continue;
        s.BuildSectionSolid(*this);
        for (const WallJoint& j : joints) j.CutSection(int(i), *s.solid);
    }
}

Box3 WallObject::ComputeBoundingBox(TimeValue t) {
    if (sections.empty()) return Box3(Point3(0, 0, 0), Point3(0, 0, 0));
    BuildParts();
    Box3 box;
    for (WallJoint& j : joints) Fold(box, j.GetJointMesh(t, genMapping, *this));
    for (auto& s : sections) Fold(box, s->GetSectionMesh(t, 0));
    return box.IsEmpty() ? Box3(Point3(0, 0, 0), Point3(0, 0, 0)) : box;
}

void WallObject::BuildWallMesh(TimeValue t) {
    const Matrix3 mapping = MappingTransform(ComputeBoundingBox(t));
    mesh.FreeAll();
    if (sections.empty()) return;
    auto combine = [&](const Mesh& part) {
        Mesh copy = part;
        if (genMapping) copy.ApplyUVWMap(MAP_BOX, 1.0f, 1.0f, 1.0f, 0, 0, 0, 1, mapping, 0);
        CombineMeshes(mesh, mesh, copy, nullptr, nullptr, 0);
    };
    for (WallJoint& j : joints) combine(j.GetJointMesh(t, genMapping, *this));
    for (auto& s : sections) combine(s->GetSectionMesh(t, 0));
    mesh.InvalidateGeomCache();
}

Mesh& WallObject::UpdateMesh(TimeValue t) {
    if (meshValid.InInterval(t)) return mesh;
    BuildWallMesh(t);
    meshValid.SetInfinite();
    return mesh;
}

void WallObject::FreeCaches() {
    meshValid.SetEmpty();
    mesh.FreeAll();
    RefitAllSections();
    // A wall read outside the application has no interface and no time but 0.
    Interface* ip = GetCOREInterface();
    UpdateMesh(ip ? ip->GetTime() : 0);
}

void WallObject::ResetAndRebuild() {
    WallCommand(WallCmdRebuild, -1, nullptr, Matrix3());
    wallKeyboardPoint = Point3(0, 0, 0);
    wallEditing.keyboardEntryInProgress = 0;
}

void WallObject::SetGenerateMapping(int flag) {
    flag = flag ? 1 : 0;
    if (flag == genMapping) return;
    genMapping = flag;
    if (!paramBlock) return;
    paramBlock->SetValue(WallParamMapping, 0, flag);
    WallCommand(WallCmdRebuild, -1, nullptr, Matrix3());
    NotifyDependents(ForeverInterval, PART_TEXMAP, REFMSG_CHANGE);
    // The Edit Object page shows the switch.
    if (wallEditing.levelRollup && level == 0) CheckDlgButton(wallEditing.levelRollup, 1028, flag);
}
