// Space warps: objects placed in the scene that deform the nodes bound to them, in world space.
// SimpleOSMToWSMObject turns a SimpleMod into a space warp: the warp object holds the modifier
// (reference 1) and a gizmo box (reference 0, a parameter block of length, width and height);
// each binding is a SimpleOSMToWSMMod on the bound node's stack that references the warp's node.
//
// Stand-in choices:
// - The deformation space of a binding is the warp node's space: the bound node's object
//   transform followed by the inverse of the warp node's transform, then the wrapped modifier's
//   deformer, then back. The wrapped modifier's own gizmo and centre take no part.
// - The box given to the deformer is centred on the warp node's origin, length along Y, width
//   along X, height along Z; defaults 10 each.
// - The warp's parameters, as the shell's set sees them, are the wrapped modifier's.
// - A binding whose warp node is gone leaves the object unchanged.
#pragma once

#include "hostapi.h"
#include "iparamb.h"
#include "modifier.h"
#include "object.h"
#include "simplemod.h"

class INode;

constexpr SClass_ID WSMModifierSuperClass = 0x820;
inline constexpr Class_ID SimpleOSMToWSMModClassID(0x4D2, 0x1A2B);

// Texts of the host's space-warp categories (1 geometric, 2 modifier-based); "" for others.
HOST_API const TCHAR* GetSpaceWarpCatString(int id);

class HOST_API WSMObject : public Object {
public:
    SClass_ID SuperClassID() override { return SpaceWarpObjectSuperClass; }
    int IsRenderable() override { return 0; }
    // A new modifier that binds a node to this warp, whose node is warpNode.
    virtual Modifier* CreateWSMMod(INode* warpNode) = 0;
};

class HOST_API SimpleWSMObject : public WSMObject {
public:
    SimpleWSMObject();
    ~SimpleWSMObject() override;
    IParamBlock* pblock = nullptr;
};

class HOST_API SimpleOSMToWSMObject : public SimpleWSMObject {
public:
    // For loading: the modifier is restored by the scene file.
    SimpleOSMToWSMObject();
    explicit SimpleOSMToWSMObject(SimpleMod* mod);

    SimpleMod* mod = nullptr;

    Box3 GizmoBox(TimeValue t);
    Modifier* CreateWSMMod(INode* warpNode) override;
    // Gives this object a clone of from's gizmo box; returns this.
    SimpleOSMToWSMObject* SimpleOSMToWSMClone(SimpleOSMToWSMObject* from, RemapDir& remap);

    int NumRefs() override { return 2; }
    RefTargetHandle GetReference(int i) override;
    void SetReference(int i, RefTargetHandle target) override;
    int NumSubs() override { return 2; }
    Animatable* SubAnim(int i) override { return GetReference(i); }
    CStr SubAnimName(int i) override { return CStr(i == 0 ? "Gizmo" : i == 1 ? "Modifier" : ""); }
    IParamArray* GetParamBlock() override { return mod ? mod->GetParamBlock() : nullptr; }
    CStr GetParameterName(int i) override { return mod ? mod->GetParameterName(i) : CStr(""); }
    ParamDimension* GetParameterDim(int i) override { return mod ? mod->GetParameterDim(i) : defaultDim; }
};

// The modifier of one binding: reference 0 is the warp's node.
class HOST_API SimpleOSMToWSMMod : public Modifier {
public:
    SimpleOSMToWSMMod() = default;
    explicit SimpleOSMToWSMMod(INode* warpNode);
    ~SimpleOSMToWSMMod() override;

    Class_ID ClassID() override { return SimpleOSMToWSMModClassID; }
    SClass_ID SuperClassID() override { return WSMModifierSuperClass; }
    void GetClassName(CStr& name) override { name = "Space Warp Binding"; }

    INode* WarpNode() { return nodeRef; }
    void ModifyObject(TimeValue t, ModContext& mc, ObjectState* os, INode* node) override;
    Interval LocalValidity(TimeValue t) override;

    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int i) override;
    void SetReference(int i, RefTargetHandle target) override;
    RefResult NotifyRefChanged(Interval changeInt, RefTargetHandle target, PartID& part,
                               RefMessage message) override;

private:
    INode* nodeRef = nullptr;
};
