#include "wall_object.h"

#include "assert1.h"
#include "talvuwall.h"

WallObject::WallObject() {
    paramBlock = std::make_unique<WallParams>();
    // The host reports a block it cannot make; the wall then goes on without one.
    if (!paramBlock) assert1(288, "TalvuWall");
    if (paramBlock) {
        paramBlock->SetValue(WallParamWidth, 0, wallCreationDefaults.width);
        paramBlock->SetValue(WallParamHeight, 0, wallCreationDefaults.height);
        paramBlock->SetValue(WallParamJustification, 0, wallCreationDefaults.justification);
        paramBlock->SetValue(WallParamMapping, 0, 1);
    }
    genMapping = 1;
    insertManager = std::make_unique<InsertibleManager>();
}

WallObject::~WallObject() = default;

void WallObject::GetClassName(CStr& name) { name = LoadResText(3); }

const TCHAR* WallObject::GetObjectName() { return LoadResText(3); }

void WallObject::AssignData(const WallObject& source) {
    points = source.points;
    const std::size_t shared = std::min(joints.size(), source.joints.size());
    for (std::size_t i = 0; i < shared; ++i) joints[i] = source.joints[i];
    for (std::size_t i = shared; i < source.joints.size(); ++i) joints.push_back(source.joints[i]);
    joints.resize(source.joints.size());
    level = source.level;
    vertexSel = source.vertexSel;
    segmentSel = source.segmentSel;
    profileSel = source.profileSel;
    sections.clear();
    for (const auto& s : source.sections) sections.push_back(std::make_unique<WallSection>(*s));
    WallCommand(WallCmdRebuild, -1, nullptr, Matrix3());
}

void WallObject::AddPoint(const Point3& p) {
    points.push_back(p);
    vertexSel.SetSize(static_cast<int>(points.size()), true);
}

int WallObject::resolveIndex(int index, int count) const {
    if (index == -1) return count - 1;
    if (index == -2) return count - 2;
    return index;
}

void WallObject::AddSection(int start, int end, TimeValue t) {
    const int count = static_cast<int>(points.size());
    auto section = std::make_unique<WallSection>();
    section->startPoint = resolveIndex(start, count);
    section->endPoint = resolveIndex(end, count);
    if (paramBlock) {
        wallCreationDefaults.width = paramBlock->GetFloat(WallParamWidth, t);
        wallCreationDefaults.height = paramBlock->GetFloat(WallParamHeight, t);
        wallCreationDefaults.justification = paramBlock->GetInt(WallParamJustification, t);
    }
    section->width = wallCreationDefaults.width;
    section->height = wallCreationDefaults.height;
    section->justification = wallCreationDefaults.justification;
    sections.push_back(std::move(section));
    segmentSel.SetSize(static_cast<int>(sections.size()), true);
    profileSel.SetSize(static_cast<int>(sections.size()));
    meshValid.SetEmpty();
}

void WallObject::WallCommand(int code, int index, const void* data, const Matrix3& tm) {
    const int sectionCount = static_cast<int>(sections.size());
    switch (code) {
    case WallCmdRebuild:
        meshValid.SetEmpty();
        mesh.FreeAll();
        for (auto& s : sections) s->RefitSectionProfile(*this);
        for (WallJoint& j : joints) j.built = 0;
        UpdateMesh(0);
        return;
    case WallCmdRefitSection: {
        const int i = resolveIndex(index, sectionCount);
        if (i >= 0 && i < sectionCount) sections[i]->RefitSectionProfile(*this);
        break;
    }
    case WallCmdSetPoint: {
        const int i = resolveIndex(index, static_cast<int>(points.size()));
        if (data == nullptr || i < 0 || i >= static_cast<int>(points.size())) break;
        points[i] = *static_cast<const Point3*>(data);
        for (auto& s : sections) {
            if (s->startPoint == i || s->endPoint == i) s->RefitSectionProfile(*this);
        }
        break;
    }
    case WallCmdSetArcPoint: {
        const int i = resolveIndex(index, sectionCount);
        if (data == nullptr || i < 0 || i >= sectionCount) break;
        sections[i]->arcPoint = *static_cast<const Point3*>(data);
        sections[i]->curved = 1;
        sections[i]->built = 0;
        break;
    }
    case WallCmdJointDirty:
        if (index == -1 && !joints.empty()) joints.back().built = 0;
        else if (index >= 0 && index < static_cast<int>(joints.size())) joints[index].built = 0;
        break;
    case WallCmdPlaceOpening:
    case WallCmdSetOpening:
        if (data == nullptr) break;
        for (auto& s : sections) s->SetSectionOpening(index, *static_cast<const Box3*>(data), *this, tm);
        break;
    case WallCmdRemoveOpening:
        for (auto& s : sections) s->RemoveSectionOpening(index);
        break;
    default:
        return;
    }
    meshValid.SetEmpty();
}

Mesh& WallObject::UpdateMesh(TimeValue t) {
    if (meshValid.InInterval(t)) return mesh;
    mesh.FreeAll();
    std::vector<Point3> verts;
    std::vector<Face> faces;
    for (auto& s : sections) {
        if (!s->built) s->BuildSectionSolid(*this);
        const Mesh& part = s->GetSectionMesh(t, 0);
        const uint32_t base = static_cast<uint32_t>(verts.size());
        verts.insert(verts.end(), part.verts.begin(), part.verts.end());
        for (Face f : part.faces) {
            f.setVerts(f.v[0] + base, f.v[1] + base, f.v[2] + base);
            faces.push_back(f);
        }
    }
    mesh.verts = std::move(verts);
    mesh.faces = std::move(faces);
    mesh.buildBoundingBox();
    meshValid.SetInfinite();
    return mesh;
}
