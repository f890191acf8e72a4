// The host's extrude modifier: the shape at the bottom of its node's stack swept up Z into the
// walls of a mesh.
//
// Stand-in choices:
// - The stack hands modifiers meshes, so the modifier reads the shape from the object under its
//   node's stack (a procedural or an editable spline) and replaces the mesh it is given.
// - Parameters "Amount" (0), "Segments" (1, at least 1), "Cap Start" and "Cap End" (1). Each
//   spline is sampled at the shape's steps per segment (6 when adaptive); a closed spline's walls
//   close round, an open one's stay open. The caps fill the closed splines, nested as letters
//   nest them (capfill.h): the start cap faces down at 0, the end cap up at the amount.
// - Saved: the modifier's name; the block is saved as its reference.
#pragma once

#include "hostapi.h"
#include "iparamb.h"
#include "modifier.h"

class BezierShape;
class INode;

inline constexpr Class_ID EXTRUDE_CLASS_ID(0xA0, 0);

// The shape of the object under the node's stack (a procedural or an editable spline), brought up
// to time t; null when the node holds none.
HOST_API BezierShape* ShapeUnderStack(INode* node, TimeValue t);

enum { EXTRUDE_PARAM_AMOUNT, EXTRUDE_PARAM_SEGMENTS, EXTRUDE_PARAM_CAP_START, EXTRUDE_PARAM_CAP_END };

class HOST_API ExtrudeMod : public Modifier {
public:
    ExtrudeMod();

    Class_ID ClassID() override { return EXTRUDE_CLASS_ID; }
    void GetClassName(CStr& name) override { name = "Extrude"; }
    const TCHAR* GetObjectName() override { return "Extrude"; }
    ChannelMask UsedChannels() override { return TOPO_CHANNEL | GEOM_CHANNEL; }
    ChannelMask ChangedChannels() override { return TOPO_CHANNEL | GEOM_CHANNEL; }
    void ModifyObject(TimeValue t, ModContext& mc, ObjectState* os, INode* node) override;
    Interval LocalValidity(TimeValue t) override;

    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int i) override { return i == 0 ? pblock : nullptr; }
    void SetReference(int i, RefTargetHandle target) override;
    RefResult NotifyRefChanged(Interval changeInt, RefTargetHandle target, PartID& part, RefMessage message) override;
    int NumSubs() override { return 1; }
    Animatable* SubAnim(int i) override { return i == 0 ? pblock : nullptr; }
    CStr SubAnimName(int i) override { return CStr(i == 0 ? "Parameters" : ""); }
    IParamArray* GetParamBlock() override { return pblock; }
    RefTargetHandle Clone(RemapDir& remap) override;

    IParamBlock* pblock = nullptr;
};
