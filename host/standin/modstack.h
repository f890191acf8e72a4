// The modifier stack of a node: a DerivedObject takes the place of the node's object, holds the
// original object (reference 0) and the modifiers applied to it (references 1 and up, bottom to
// top) with one ModContext each, and evaluates to the modified result.
//
// Stand-in choices:
// - Evaluation converts the object's result to a mesh (an editable mesh kept by the derived object)
//   and runs every modifier on it in order, bottom first, at the time asked; nothing is cached
//   between evaluations. The node passed to ModifyObject is the node that holds the derived object.
// - AddModifier takes the context when the modifier is applied: the identity transform and the
//   bounding box of what the stack gives below the new modifier at that time. The context is kept
//   and saved with the derived object, so a loaded scene evaluates to the same mesh.
// - Binding a node to a space warp adds the warp's modifier (CreateWSMMod) on top of the stack,
//   with a context that carries neither transform nor box; the node's transform and the warp
//   node's take their place. A node is bound to one warp once; a space warp is neither bound to
//   a warp nor modified, since its bindings deform through the warp object itself.
// - Adding a modifier or a binding while theHold is holding is one undo record; undo takes the
//   modifier off again (and gives the node its object back when the stack becomes empty).
// - Parameters of a modified node (GetParamBlock, GetParameterName) are those of its object, so
//   the shell's set edits the object under the stack.
#pragma once

#include <vector>

#include "derivedobject.h"
#include "hostapi.h"
#include "modcontext.h"
#include "modifier.h"
#include "object.h"

class INode;
class TriObject;

constexpr SClass_ID GenDerivObjectSuperClass = 0x2;
inline constexpr Class_ID derivObjClassID(0x2, 0);

class HOST_API DerivedObject : public IDerivedObject {
public:
    DerivedObject();
    ~DerivedObject() override;

    Class_ID ClassID() override { return derivObjClassID; }
    SClass_ID SuperClassID() override { return GenDerivObjectSuperClass; }
    void GetClassName(CStr& name) override { name = "Modified Object"; }

    Object* GetObjRef() { return object; }
    int NumModifiers() const { return static_cast<int>(modifiers.size()); }
    Modifier* GetModifier(int i) { return modifiers[i]; }
    ModContext& GetModContext(int i) { return contexts[i]; }
    // Puts mod on top of the stack with the context given.
    void AddModifier(Modifier* mod, const ModContext& mc);
    void AddModifier(Modifier* mod, ModContext* mc, int before) override;
    // Takes modifier i off the stack (the modifier is deleted when nothing else holds it).
    void DeleteModifier(int i);
    // What the stack gives below modifier `below` (the object itself for 0), as an editable mesh
    // owned by the derived object.
    ObjectState EvalBelow(TimeValue t, int below);

    ObjectState Eval(TimeValue t) override;
    Interval ObjectValidity(TimeValue t) override;
    int IsRenderable() override { return object ? object->IsRenderable() : 0; }
    const TCHAR* GetObjectName() override { return object ? object->GetObjectName() : ""; }
    IParamArray* GetParamBlock() override { return object ? object->GetParamBlock() : nullptr; }
    CStr GetParameterName(int i) override { return object ? object->GetParameterName(i) : CStr(""); }
    void GetLocalBoundBox(TimeValue t, INode* node, ViewExp* vpt, Box3& box) override;
    void GetWorldBoundBox(TimeValue t, INode* node, ViewExp* vpt, Box3& box) override;

    int NumRefs() override { return 1 + NumModifiers(); }
    RefTargetHandle GetReference(int i) override;
    void SetReference(int i, RefTargetHandle target) override;
    RefResult NotifyRefChanged(Interval changeInt, RefTargetHandle target, PartID& part, RefMessage message) override;
    int NumSubs() override { return NumRefs(); }
    Animatable* SubAnim(int i) override { return GetReference(i); }

    IOResult Save(ISave* isave) override;
    IOResult Load(ILoad* iload) override;

private:
    INode* HoldingNode();
    Object* object = nullptr;
    std::vector<Modifier*> modifiers;
    std::vector<ModContext> contexts;
    TriObject* result = nullptr;
};

// The node's stack, made when the node has none yet; null when the node has no object.
HOST_API DerivedObject* NodeModifierStack(INode* node);
// True when the node's object, under any stack, is a space warp.
HOST_API bool HoldsSpaceWarp(INode* node);
// Applies mod on top of the node's stack at time t; 0 (and mod untouched) when the node has no
// object or holds a space warp.
HOST_API int AddModifierToNode(INode* node, Modifier* mod, TimeValue t);
// Why node cannot be bound to the space warp in warpNode, null when it can.
HOST_API const char* SpaceWarpBindingRefusal(INode* node, INode* warpNode);
// Binds node to the space warp in warpNode; 0 when SpaceWarpBindingRefusal gives a reason.
HOST_API int BindToSpaceWarp(INode* node, INode* warpNode);
