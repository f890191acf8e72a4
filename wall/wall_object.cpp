/*
 * Keeps a wall's points, sections and joints in step with its parameter block and with the
 * combined mesh the host works on. Changes arrive through the parameter setters, AddSection or
 * WallCommand; these clear the built flag of the parts they touch or empty meshValid. Display, hit
 * testing, snapping, ray tests, rendering and conversion then ask UpdateMesh, so the rebuilding
 * waits until a mesh is needed. Width, height and justification also pass through
 * wallCreationDefaults, which is shared between walls: setting them on one wall changes what the
 * next new wall starts with.
 */
#include "wall_object.h"

#include "assert1.h"
#include "graphicswindow.h"
#include "inode.h"
#include "iparamm.h"
#include "patchobject.h"
#include "simpleobject.h"
#include "talvuwall.h"
#include "wall_creation.h"
#include "wall_editing.h"

WallObject::WallObject() {
    meshValid.SetEmpty();
    IParamBlock* block = CreateParameterBlock(wallParamDesc, WallParamCount, WallParamVersion);
    if (!block) assert1(288, "TalvuWall");
    if (block) {
        // The block is made reference 0 first, which stores it in paramBlock through SetReference;
        // the values are then set on the block the wall already holds.
        MakeRefByID(ForeverInterval, 0, block);
        block->SetValue(WallParamWidth, 0, wallCreationDefaults.width);
        block->SetValue(WallParamHeight, 0, wallCreationDefaults.height);
        block->SetValue(WallParamJustification, 0, wallCreationDefaults.justification);
        block->SetValue(WallParamMapping, 0, 1);
    }
    // Set directly as well as in the block, so that mapping is on even when no block could be
    // made.
    genMapping = 1;
    SetAFlag(A_OBJ_CREATING);
    insertManager = std::make_unique<InsertibleManager>();
}

WallObject::~WallObject() {
    // A wall that goes before the redraw that would have run the callback a clone or a save
    // registered.
    if (Interface* ip = GetCOREInterface()) ip->UnregisterRedrawCallback(this);
    // wallEditing and the creation callback are shared and can be tied to this wall, so both are
    // told before its sections and references go.
    ForgetEditedWall(this);
    wallCreateCallback.Release(this);
    sections.clear();
    DeleteAllRefsFromMe();
}

CreateMouseCallBack* WallObject::GetCreateMouseCallBack() {
    return wallCreateCallback.Take(this);
}

void WallObject::GetClassName(CStr& name) {
    name = LoadResText(3);
}

const TCHAR* WallObject::GetObjectName() {
    return LoadResText(3);
}

CStr WallObject::SubAnimName(int) {
    return CStr(LoadResText(4));
}

// The index is ignored because there is one reference. A null target, or one that is not a
// parameter block, leaves paramBlock null, which is why Clone and AddSection test it.
void WallObject::SetReference(int, RefTargetHandle target) {
    paramBlock = dynamic_cast<IParamBlock*>(target);
}

// A change in the block reaches the mapping flag and empties meshValid for every wall, but goes on
// to the sections only while this wall is the edited one and its Parameters rollup is open.
// Otherwise sections keep the sizes they were given one by one.
RefResult WallObject::NotifyRefChanged(Interval, RefTargetHandle target, PartID&, RefMessage message) {
    if (message != REFMSG_CHANGE || target == nullptr || target != paramBlock) return REF_SUCCEED;
    genMapping = paramBlock->GetInt(WallParamMapping, 0) ? 1 : 0;
    meshValid.SetEmpty();
    if (wallEditing.wall != this || !wallEditing.parametersMap) return REF_SUCCEED;
    // The create panel's Parameters rollup: its values are the defaults and every section's.
    wallEditing.parametersMap->RefreshControls();
    if (IObjParam* ip = wallEditing.ip) {
        const TimeValue t = ip->GetTime();
        // The setters write the value into every section, so sizes set on single sections are
        // replaced here.
        SetFloatValue(WallParamWidth, t, paramBlock->GetFloat(WallParamWidth, t));
        SetFloatValue(WallParamHeight, t, paramBlock->GetFloat(WallParamHeight, t));
        SetIntValue(WallParamJustification, t, paramBlock->GetInt(WallParamJustification, t));
        meshValid.SetEmpty();
        NotifyDependents(ForeverInterval, PART_GEOM, REFMSG_CHANGE, NOTIFY_ALL, 1);
        ip->RedrawViewports(t, 8);
    }
    return REF_SUCCEED;
}

RefTargetHandle WallObject::Clone(RemapDir& remap) {
    auto* copy = new WallObject;
    // The constructor gave the copy a block of its own; this puts a clone of the source's block in
    // its place, or none if the source has none.
    copy->ReplaceReference(0, paramBlock ? remap.CloneRef(paramBlock) : nullptr);
    copy->meshValid.SetEmpty();
    // Joints, then sections, then points: each call shifts its indices by the counts already in
    // the copy. The copy is still empty, so the shift is zero, but the order is the one the Append
    // methods need.
    copy->AppendJoints(joints);
    copy->AppendSections(sections);
    copy->AppendPoints(points);
    copy->vertexSel = vertexSel;
    copy->segmentSel = segmentSel;
    copy->profileSel = profileSel;
    // Has to follow AppendPoints, because a profile is fitted to the corners its section finds in
    // the points.
    copy->RefitAllSections();
    // The level is marked first: the host's full redraw may run the callback at once.
    copy->level = -1;
    Interface* ip = GetCOREInterface();
    ip->RegisterRedrawCallback(copy);
    ip->ForceFullRedraw(1);
    return copy;
}

int WallObject::Display(TimeValue t, INode* node, ViewExp* vpt, int flags) {
    if (!vpt) return 1;
    UpdateMesh(t);
    vpt->CountDisplay();
    GraphicsWindow* gw = vpt->getGW();
    gw->SetGraphicsTransform(node ? node->GetObjectTransform(t) : Matrix3());
    gw->setColor(GetUIColor(0));
    if (node) gw->setMaterial(node->NodeMaterial());
    mesh.render(gw, gw->getMaterial(), nullptr, 0, node ? node->NodeMaterialCount() : 1);
    // The overlay needs flags to be exactly 2; it is compared as a value, not tested as a bit.
    if (flags == 2) drawOverlay(gw);
    // The overlay leaves its last colour set, so the default one is put back for whatever is drawn
    // next.
    gw->setColor(GetUIColor(0));
    return 1;
}

// The sub-object level's overlay: points at the vertex level, the sections (selected ones in
// the selected colour) and points at the segment level, the straight sections' profiles at the
// profile level, and the sections with their axes at level 6.
void WallObject::drawOverlay(GraphicsWindow* gw) {
    // A selection array may be shorter than its list; an index past its end counts as not selected
    // instead of being read out of range.
    const auto isSet = [](const BitArray& bits, int i) { return i < bits.GetSize() && bits[i]; };
    const auto drawPoints = [&](MarkerType type, bool bySelection) {
        for (int i = 0; i < static_cast<int>(points.size()); ++i) {
            gw->setColor(GetUIColor(bySelection && isSet(vertexSel, i) ? 1 : 0));
            gw->marker(&points[i], type);
        }
    };
    switch (level) {
    case 1:
        drawPoints(PLUS_SIGN_MRKR, true);
        break;
    case 2:
    case 6:
        for (int i = 0; i < static_cast<int>(sections.size()); ++i) {
            // While handleHit is set no section is shown as selected, whatever segmentSel says.
            sections[i]->DrawSection(gw, *this, isSet(segmentSel, i) && !handleHit);
            if (level == 6) {
                gw->setColor(GetUIColor(24));
                sections[i]->DrawSectionAxis(gw);
            }
        }
        drawPoints(X_MRKR, false);
        break;
    case 3:
        for (int i = 0; i < static_cast<int>(sections.size()); ++i) {
            // Curved sections are left out at the profile level, so their selection bits have no
            // visible effect here.
            if (sections[i]->curved) continue;
            gw->setColor(GetUIColor(isSet(profileSel, i) ? 1 : 24));
            sections[i]->profile.DrawProfile(gw, 0);
        }
        break;
    default:
        break;
    }
}

int WallObject::HitTest(TimeValue t, INode* node, int type, int crossing, int flags, IPoint2* p, ViewExp* vpt) {
    if (!p || !vpt) return 0;
    GraphicsWindow* gw = vpt->getGW();
    // The transform has to be set before mesh.select, which tests the mesh in the space the
    // graphics window currently holds.
    gw->SetGraphicsTransform(node ? node->GetObjectTransform(t) : Matrix3());
    UpdateMesh(t);
    HitRegion region;
    MakeHitRegion(region, type, crossing, 4, p);
    DisplayMaterial material = node ? node->NodeMaterial() : DisplayMaterial();
    return mesh.select(gw, &material, &region, (flags & HIT_ABORTONHIT) ? 1 : 0, node ? node->NodeMaterialCount() : 1);
}

void WallObject::Snap(TimeValue t, INode* node, SnapInfo* snap, IPoint2* p, ViewExp* vpt) {
    if (!snap || !p || !vpt) return;
    UpdateMesh(t);
    SnapToMesh(mesh, node ? node->GetObjectTransform(t) : Matrix3(), vpt, *p, snap);
}

int WallObject::IntersectRay(TimeValue t, Ray& ray, float& at, Point3& normal) {
    return UpdateMesh(t).IntersectRay(ray, at, normal);
}

Mesh* WallObject::GetRenderMesh(TimeValue t, INode*, int& needDelete) {
    // The mesh stays the wall's own: the host must not delete it, and the next rebuild changes it
    // in place.
    needDelete = 0;
    return &UpdateMesh(t);
}

void WallObject::GetLocalBoundBox(TimeValue t, INode*, ViewExp*, Box3& box) {
    box = ComputeBoundingBox(t);
}

void WallObject::GetWorldBoundBox(TimeValue t, INode* node, ViewExp*, Box3& box) {
    const Box3 local = ComputeBoundingBox(t);
    // The local box is transformed and boxed again, so for a rotated node the result can be larger
    // than the mesh's true extent.
    box = node ? local * node->GetObjectTransform(t) : local;
}

int WallObject::CanConvertToType(Class_ID cid) {
    return cid == defObjectClassID || cid == triObjectClassID || cid == mapObjectClassID || cid == patchObjectClassID ||
           GeomObject::CanConvertToType(cid);
}

Object* WallObject::ConvertToType(TimeValue t, Class_ID cid) {
    Object* made = nullptr;
    if (cid == patchObjectClassID) {
        auto* patch = new PatchObject;
        // The mesh is copied into the new object, so later edits of the wall do not reach it.
        patch->patch = UpdateMesh(t);
        made = patch;
    } else if (cid == defObjectClassID || cid == triObjectClassID || cid == mapObjectClassID) {
        auto* tri = new TriObject;
        tri->mesh = UpdateMesh(t);
        made = tri;
    } else {
        return GeomObject::ConvertToType(t, cid);
    }
    made->UpdateValidity(TOPO_CHAN_NUM, ObjectValidity(t));
    made->UpdateValidity(GEOM_CHAN_NUM, ObjectValidity(t));
    return made;
}

// An index other than width or height changes no section, yet still marks the joints and empties
// the mesh. Joints are marked along with the sections because the sections are cut at them.
int WallObject::SetFloatValue(int i, TimeValue, float v) {
    if (i == WallParamWidth || i == WallParamHeight) {
        (i == WallParamWidth ? wallCreationDefaults.width : wallCreationDefaults.height) = v;
        for (auto& s : sections) {
            (i == WallParamWidth ? s->width : s->height) = v;
            s->built = 0;
        }
    }
    for (std::size_t j = 0; j < joints.size(); ++j) WallCommand(WallCmdJointDirty, int(j), nullptr, Matrix3());
    meshValid.SetEmpty();
    return 1;
}

// Any other index returns before something is touched. Unlike a new width or height, a new
// justification also refits each section's profile, after the section holds the new value.
int WallObject::SetIntValue(int i, TimeValue, int v) {
    if (i != WallParamJustification) return 1;
    wallCreationDefaults.justification = v;
    for (std::size_t j = 0; j < sections.size(); ++j) {
        sections[j]->justification = v;
        sections[j]->built = 0;
        WallCommand(WallCmdRefitSection, int(j), nullptr, Matrix3());
    }
    for (std::size_t j = 0; j < joints.size(); ++j) WallCommand(WallCmdJointDirty, int(j), nullptr, Matrix3());
    return 1;
}

int WallObject::SetPoint3Value(int i, TimeValue, const Point3& v) {
    if (i == WallParamKeyboardPoint) wallKeyboardPoint = v;
    return 1;
}

// Answers from the shared creation defaults, not from this wall's block or sections. For another
// index v keeps what the caller put in it, and the validity interval is never narrowed.
int WallObject::GetFloatValue(int i, TimeValue, float& v, Interval&) {
    if (i == WallParamWidth) v = wallCreationDefaults.width;
    if (i == WallParamHeight) v = wallCreationDefaults.height;
    return 1;
}

int WallObject::GetIntValue(int i, TimeValue, int& v, Interval&) {
    if (i == WallParamJustification) v = wallCreationDefaults.justification;
    return 1;
}

int WallObject::GetPoint3Value(int i, TimeValue, Point3& v, Interval&) {
    if (i == WallParamKeyboardPoint) v = wallKeyboardPoint;
    return 1;
}

// The source must be another wall, since this wall's sections are cleared before the source's are
// read. The parameter block is not taken over.
void WallObject::AssignData(const WallObject& source) {
    points = source.points;
    // Joints in both lists are assigned in place, then the list is grown or cut. With 3 here and 5
    // in the source, 3 are assigned and 2 added; with 5 here and 3 there, 3 are assigned and
    // resize drops 2.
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
    // Comes last, because the rebuild reads all the lists assigned above.
    WallCommand(WallCmdRebuild, -1, nullptr, Matrix3());
}

WallSection* WallObject::SectionAt(int index) {
    return index >= 0 && index < static_cast<int>(sections.size()) ? sections[index].get() : nullptr;
}

void WallObject::RefitAllSections() {
    for (auto& s : sections) s->RefitSectionProfile(*this);
    for (WallJoint& j : joints) j.built = 0;
}

// meshValid is left alone: a point that no section uses adds nothing to the combined mesh.
void WallObject::AddPoint(const Point3& p) {
    points.push_back(p);
    vertexSel.SetSize(static_cast<int>(points.size()), true);
}

// With 4 points, -1 gives 3 and -2 gives 2. With an empty list -1 stays -1, and other values pass
// through unchanged, so callers must still check the range.
int WallObject::resolveIndex(int index, int count) const {
    if (index == -1) return count - 1;
    if (index == -2) return count - 2;
    return index;
}

bool WallObject::AddSection(int start, int end, TimeValue t) {
    const int count = static_cast<int>(points.size());
    start = resolveIndex(start, count);
    end = resolveIndex(end, count);
    // Also catches the shorthands on a short list: with a single point, -2 and -1 resolve to -1
    // and 0, and the first is refused.
    if (start < 0 || start >= count || end < 0 || end >= count || start == end) return false;
    auto section = std::make_unique<WallSection>();
    section->startPoint = start;
    section->endPoint = end;
    if (paramBlock) {
        // The block's values are written to the shared defaults first and taken from there, so a
        // wall without a block falls back on the defaults as they stand.
        wallCreationDefaults.width = paramBlock->GetFloat(WallParamWidth, t);
        wallCreationDefaults.height = paramBlock->GetFloat(WallParamHeight, t);
        wallCreationDefaults.justification = paramBlock->GetInt(WallParamJustification, t);
    }
    section->width = wallCreationDefaults.width;
    section->height = wallCreationDefaults.height;
    section->justification = wallCreationDefaults.justification;
    sections.push_back(std::move(section));
    // Bit i of either array stands for section i, so both have to grow with the list. Joining the
    // section to its neighbours is left to JoinSection.
    segmentSel.SetSize(static_cast<int>(sections.size()), true);
    profileSel.SetSize(static_cast<int>(sections.size()));
    meshValid.SetEmpty();
    return true;
}

// Codes that leave the switch by break empty meshValid, even when their index or data was refused.
// The data pointer is cast unchecked, so it must point to the type the code expects.
void WallObject::WallCommand(int code, int index, const void* data, const Matrix3& tm) {
    const int sectionCount = static_cast<int>(sections.size());
    switch (code) {
    case WallCmdRebuild:
        // Returns at once because FreeCaches has already built the mesh again; emptying meshValid
        // afterwards would waste that work.
        FreeCaches();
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
        // Each section ending at the point is refitted: in a chain 0-1-2-3, moving point 2 refits
        // sections 1-2 and 2-3 and leaves 0-1 alone.
        for (auto& s : sections) {
            if (s->startPoint == i || s->endPoint == i) s->RefitSectionProfile(*this);
        }
        break;
    }
    case WallCmdSetArcPoint: {
        const int i = resolveIndex(index, sectionCount);
        if (data == nullptr || i < 0 || i >= sectionCount) break;
        sections[i]->arcPoint = *static_cast<const Point3*>(data);
        // Giving a section an arc point is also what turns a straight one into a curve.
        sections[i]->curved = 1;
        sections[i]->built = 0;
        break;
    }
    case WallCmdJointDirty:
        if (index == -1 && !joints.empty())
            joints.back().built = 0;
        else if (index >= 0 && index < static_cast<int>(joints.size()))
            joints[index].built = 0;
        break;
    case WallCmdPlaceOpening:
    case WallCmdSetOpening:
        if (data == nullptr) break;
        // Here index is the opening's number, not a section's, so every section and joint is
        // offered the box.
        for (auto& s : sections) s->SetSectionOpening(index, *static_cast<const Box3*>(data), *this, tm);
        for (WallJoint& j : joints) j.SetJointOpening(index, *static_cast<const Box3*>(data), *this, tm);
        break;
    case WallCmdRemoveOpening:
        for (auto& s : sections) s->RemoveSectionOpening(index);
        for (WallJoint& j : joints) j.RemoveJointOpening(index);
        break;
    default:
        return;
    }
    meshValid.SetEmpty();
}
