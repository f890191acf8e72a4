/*
 * Deforms an object's points in the space of a movable gizmo and centre. Both are matrix controls
 * made in the constructor as references 0 and 1; reference 2 is the parameter block. ModifyObject
 * builds the matrix into that space and its inverse, asks ProvideDeformer for the deformation and
 * runs it over the object. A file-wide pointer names the modifier being edited, so only that one
 * refreshes its parameter display.
 */
#include "simplemod.h"

#include "object.h"

namespace {
SimpleMod* editedModifier = nullptr;
}

SimpleMod::SimpleMod() {
    MakeRefByID(ForeverInterval, 0, new Matrix3Control());
    MakeRefByID(ForeverInterval, 1, new Matrix3Control());
}

SimpleMod::~SimpleMod() {
    // Clears the pointer so that it cannot outlive the modifier it names.
    if (editedModifier == this) editedModifier = nullptr;
    DeleteAllRefsFromMe();
}

SimpleMod* SimpleMod::EditedModifier() { return editedModifier; }

Matrix3 SimpleMod::GizmoTM(TimeValue t) { return tmControl ? tmControl->GetValue(t) : Matrix3(); }

Point3 SimpleMod::Center(TimeValue t) { return posControl ? posControl->GetValue(t).GetTrans() : Point3(); }

void SimpleMod::SetGizmoTM(TimeValue t, const Matrix3& tm) {
    if (tmControl) tmControl->SetValue(t, tm);
}

void SimpleMod::SetCenter(TimeValue t, const Point3& p) {
    // The centre is stored as a pure translation matrix, and Center() reads it back from the
    // translation part.
    if (posControl) posControl->SetValue(t, TransMatrix(p));
}

Matrix3 SimpleMod::DeformationTM(TimeValue t, const ModContext& mc) {
    Matrix3 tm = mc.tm ? *mc.tm : Matrix3();
    // Points are multiplied from the left, so the context matrix applies first, then the inverse
    // gizmo, then the shift that brings the centre to the origin. With an identity context, a
    // gizmo moved by (10, 0, 0) and a centre at (1, 0, 0), the point (12, 0, 0) becomes (2, 0, 0)
    // and then (1, 0, 0).
    return tm * Inverse(GizmoTM(t)) * TransMatrix(-Center(t));
}

void SimpleMod::ModifyObject(TimeValue t, ModContext& mc, ObjectState* os, INode*) {
    Matrix3 mat = DeformationTM(t, mc);
    Matrix3 invmat = Inverse(mat);
    Deformer& deformer = ProvideDeformer(t, mc, mat, invmat);
    os->obj->Deform(&deformer, TRUE);
    // Limits the geometry's validity to the time during which this modifier's own settings hold.
    os->obj->UpdateValidity(GEOM_CHAN_NUM, LocalValidity(t));
}

Interval SimpleMod::LocalValidity(TimeValue t) { return ValidityAt(t); }

RefTargetHandle SimpleMod::GetReference(int i) {
    switch (i) {
        case 0: return tmControl;
        case 1: return posControl;
        case 2: return pblock;
        default: return nullptr;
    }
}

void SimpleMod::SetReference(int i, RefTargetHandle target) {
    switch (i) {
        case 0: tmControl = dynamic_cast<Matrix3Control*>(target); break;
        case 1: posControl = dynamic_cast<Matrix3Control*>(target); break;
        case 2: pblock = dynamic_cast<IParamBlock*>(target); break;
        default: break;
    }
}

RefResult SimpleMod::NotifyRefChanged(Interval, RefTargetHandle target, PartID&, RefMessage message) {
    if (message == REFMSG_CHANGE && target && target == pblock && editedModifier == this) RefreshParamUI();
    return REF_SUCCEED;
}

CStr SimpleMod::SubAnimName(int i) {
    switch (i) {
        case 0: return CStr("Gizmo");
        case 1: return CStr("Center");
        case 2: return CStr("Parameters");
        default: return CStr("");
    }
}

void SimpleMod::BeginEditParams(IObjParam*, ULONG, Animatable*) { editedModifier = this; }

void SimpleMod::EndEditParams(IObjParam*, ULONG, Animatable*) {
    // Another modifier may have begun editing already, and its entry must not be cleared.
    if (editedModifier == this) editedModifier = nullptr;
}

// Replaces this modifier's own controls with clones, so the two can be moved independently. The
// parameter block is not copied here.
void SimpleMod::SimpleModClone(SimpleMod* from) {
    RemapDir remap;
    if (from->tmControl) ReplaceReference(0, remap.CloneRef(from->tmControl));
    if (from->posControl) ReplaceReference(1, remap.CloneRef(from->posControl));
    SetName(from->GetName());
}
