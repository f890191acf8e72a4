// SimpleMod: the base of modifiers that deform points. It owns the gizmo (reference 0, a
// transform in the modifier's context space) and the centre (reference 1, a position in gizmo
// space) and evaluates by asking the derived class for a deformer; reference 2 is the derived
// class's parameter block.
//
// Stand-in choices:
// - The deformer works in gizmo space with its origin at the centre. ProvideDeformer gets the
//   transform from the object's space to that space: the context's transform (identity without
//   one), then the inverse of the gizmo, then the move by minus the centre; and its inverse.
// - A new modifier's gizmo is the identity and its centre the origin of the context space, which
//   for a modifier applied by the host is the object's own pivot.
// - Moving the gizmo or the centre notifies the dependents and, while theHold is holding, is one
//   undo record.
// - Parameter names and dimensions come from ParamNameOf and ParamDimensionOf; a change of the
//   parameter block refreshes the open page (RefreshParamUI) of the modifier being edited.
#pragma once

#include "deformer.h"
#include "hostapi.h"
#include "iparamb.h"
#include "matrix3control.h"
#include "modifier.h"

class HOST_API SimpleMod : public Modifier {
public:
    SimpleMod();
    ~SimpleMod() override;

    Matrix3Control* tmControl = nullptr;
    Matrix3Control* posControl = nullptr;
    IParamBlock* pblock = nullptr;

    virtual Deformer& ProvideDeformer(TimeValue t, ModContext& mc, Matrix3& mat, Matrix3& invmat) = 0;
    virtual Interval ValidityAt(TimeValue) { return ForeverInterval; }
    virtual CStr ParamNameOf(int) { return CStr(""); }
    virtual ParamDimension* ParamDimensionOf(int) { return defaultDim; }
    virtual void RefreshParamUI() {}
    // 1 when the modifier confines its effect along an axis of the gizmo, with the bounds.
    virtual BOOL EffectLimits(TimeValue, float&, float&, int&) { return 0; }

    Matrix3 GizmoTM(TimeValue t);
    Point3 Center(TimeValue t);
    void SetGizmoTM(TimeValue t, const Matrix3& tm);
    void SetCenter(TimeValue t, const Point3& p);
    // The transform from the object's space under mc into the deformation space.
    Matrix3 DeformationTM(TimeValue t, const ModContext& mc);

    ChannelMask UsedChannels() override { return TOPO_CHANNEL | GEOM_CHANNEL | SELECT_CHANNEL | SUBSEL_TYPE_CHANNEL; }
    ChannelMask ChangedChannels() override { return GEOM_CHANNEL; }
    void ModifyObject(TimeValue t, ModContext& mc, ObjectState* os, INode* node) override;
    Interval LocalValidity(TimeValue t) override;

    int NumRefs() override { return 3; }
    RefTargetHandle GetReference(int i) override;
    void SetReference(int i, RefTargetHandle target) override;
    RefResult NotifyRefChanged(Interval changeInt, RefTargetHandle target, PartID& part,
                               RefMessage message) override;
    int NumSubs() override { return 3; }
    Animatable* SubAnim(int i) override { return GetReference(i); }
    CStr SubAnimName(int i) override;

    IParamArray* GetParamBlock() override { return pblock; }
    CStr GetParameterName(int index) override { return ParamNameOf(index); }
    ParamDimension* GetParameterDim(int index) override { return ParamDimensionOf(index); }

    void BeginEditParams(IObjParam* ip, ULONG flags, Animatable* prev) override;
    void EndEditParams(IObjParam* ip, ULONG flags, Animatable* next) override;
    // The SimpleMod whose parameters the command panel shows, null when none.
    static SimpleMod* EditedModifier();

    // Gives this modifier clones of from's gizmo and centre.
    void SimpleModClone(SimpleMod* from);
};
