/*
 * Lets a modifier written for an object's own space act through a space warp node. The warp object
 * holds the gizmo's parameter block as reference 0 and the wrapped modifier as reference 1, while
 * the bound modifier holds only the warp's node. At each evaluation it goes from that node to the
 * warp object, works out the matrices between the two spaces, and has the wrapped modifier's
 * deformer move the points.
 */
#include "simpleosmtowsm.h"

#include "inode.h"

namespace {
enum { kLength, kWidth, kHeight };

ParamBlockDescID gizmoBoxDesc[] = {
    {TYPE_FLOAT, nullptr, 1, 0},
    {TYPE_FLOAT, nullptr, 1, 1},
    {TYPE_FLOAT, nullptr, 1, 2},
};
}  // namespace

const TCHAR* GetSpaceWarpCatString(int id) {
    switch (id) {
        case 1: return "Geometric/Deformable";
        case 2: return "Modifier-Based";
        default: return "";
    }
}

SimpleWSMObject::SimpleWSMObject() = default;

SimpleWSMObject::~SimpleWSMObject() { DeleteAllRefsFromMe(); }

SimpleOSMToWSMObject::SimpleOSMToWSMObject() {
    IParamBlock* block = CreateParameterBlock(gizmoBoxDesc, 3, 0);
    // Each side starts at 10, so a fresh gizmo box runs from -5 to 5 on each axis.
    for (int i = kLength; i <= kHeight; ++i) block->SetValue(i, 0, 10.0f);
    MakeRefByID(ForeverInterval, 0, block);
}

SimpleOSMToWSMObject::SimpleOSMToWSMObject(SimpleMod* m) : SimpleOSMToWSMObject() {
    MakeRefByID(ForeverInterval, 1, m);
}

// The box is centred on the origin, with width along x and length along y. Length 20, width 10 and
// height 4 give (-5, -10, -2) to (5, 10, 2).
Box3 SimpleOSMToWSMObject::GizmoBox(TimeValue t) {
    if (!pblock) return Box3();
    Point3 half(pblock->GetFloat(kWidth, t) / 2, pblock->GetFloat(kLength, t) / 2,
                pblock->GetFloat(kHeight, t) / 2);
    return Box3(-half, half);
}

Modifier* SimpleOSMToWSMObject::CreateWSMMod(INode* warpNode) { return new SimpleOSMToWSMMod(warpNode); }

// Only the parameter block is cloned, through the remap directory; reference 1 stays as it was on
// this object.
SimpleOSMToWSMObject* SimpleOSMToWSMObject::SimpleOSMToWSMClone(SimpleOSMToWSMObject* from, RemapDir& remap) {
    if (from->pblock) ReplaceReference(0, remap.CloneRef(from->pblock));
    return this;
}

RefTargetHandle SimpleOSMToWSMObject::GetReference(int i) {
    return i == 0 ? static_cast<RefTargetHandle>(pblock) : i == 1 ? static_cast<RefTargetHandle>(mod) : nullptr;
}

void SimpleOSMToWSMObject::SetReference(int i, RefTargetHandle target) {
    // A target of another type casts to null, so the field is cleared rather than left pointing at
    // the previous target.
    if (i == 0) pblock = dynamic_cast<IParamBlock*>(target);
    else if (i == 1) mod = dynamic_cast<SimpleMod*>(target);
}

SimpleOSMToWSMMod::SimpleOSMToWSMMod(INode* warpNode) { MakeRefByID(ForeverInterval, 0, warpNode); }

SimpleOSMToWSMMod::~SimpleOSMToWSMMod() { DeleteAllRefsFromMe(); }

void SimpleOSMToWSMMod::ModifyObject(TimeValue t, ModContext&, ObjectState* os, INode* node) {
    auto* warp = nodeRef ? dynamic_cast<SimpleOSMToWSMObject*>(nodeRef->GetObjectRef()) : nullptr;
    if (!warp || !warp->mod || !os->obj) return;
    Matrix3 objectTm = node ? node->GetObjectTransform(t) : Matrix3();
    // Goes from object space to world and then into the warp's space. With unrotated nodes, an
    // object at x = 30 and a warp at x = 10 put the object's origin at x = 20.
    Matrix3 mat = objectTm * Inverse(nodeRef->GetObjectTransform(t));
    Matrix3 invmat = Inverse(mat);
    Box3 box = warp->GizmoBox(t);
    ModContext mc(nullptr, &box);
    Deformer& deformer = warp->mod->ProvideDeformer(t, mc, mat, invmat);
    os->obj->Deform(&deformer, TRUE);
    os->obj->UpdateValidity(GEOM_CHAN_NUM, LocalValidity(t));
}

Interval SimpleOSMToWSMMod::LocalValidity(TimeValue t) {
    auto* warp = nodeRef ? dynamic_cast<SimpleOSMToWSMObject*>(nodeRef->GetObjectRef()) : nullptr;
    // Without a warp or a wrapped modifier ModifyObject changes nothing, which holds for all time.
    return warp && warp->mod ? warp->mod->ValidityAt(t) : ForeverInterval;
}

RefTargetHandle SimpleOSMToWSMMod::GetReference(int i) { return i == 0 ? nodeRef : nullptr; }

void SimpleOSMToWSMMod::SetReference(int i, RefTargetHandle target) {
    if (i == 0) nodeRef = dynamic_cast<INode*>(target);
}

RefResult SimpleOSMToWSMMod::NotifyRefChanged(Interval, RefTargetHandle target, PartID&, RefMessage message) {
    // With the pointer cleared, ModifyObject returns early instead of using a deleted node.
    if (message == REFMSG_TARGET_DELETED && target == nodeRef) nodeRef = nullptr;
    return REF_SUCCEED;
}
