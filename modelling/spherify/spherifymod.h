// The spherify modifier: pulls every point towards the sphere around the centre of the context's
// bounding box, whose radius is half the box's largest extent, by a percentage.
#pragma once

#include "deformer.h"
#include "iparamb.h"
#include "iparamm.h"
#include "modifier.h"

inline constexpr Class_ID SpherifyModClassID(0xDE17A34E, 0x8A41E2A0);

// Maps points from object space into the context's space, moves them along the ray from the
// centre the fraction of the way to the sphere, and maps them back.
class SpherifyDeformer : public Deformer {
public:
    Point3 MapPoint(int index, Point3 p) override;

    float centre[3] = {0, 0, 0};
    float extents[3] = {0, 0, 0};
    float radius = 0;
    float fraction = 0;
    Matrix3 transform;
    Matrix3 inverseTransform;
    Box3 box;
};

// The module's one deformer, refilled by every evaluation.
SpherifyDeformer& TheSpherifyDeformer();

class SpherifyMod : public Modifier {
public:
    SpherifyMod();
    ~SpherifyMod() override;

    IParamBlock* pblock = nullptr;

    void GetClassName(CStr& name) override;
    Class_ID ClassID() override { return SpherifyModClassID; }
    SClass_ID SuperClassID() override { return ObjectSpaceModifierSuperClass; }
    void BeginEditParams(IObjParam* ip, ULONG flags, Animatable* prev) override;
    void EndEditParams(IObjParam* ip, ULONG flags, Animatable* next) override;
    int NumSubs() override { return 1; }
    Animatable* SubAnim(int) override { return pblock; }
    CStr SubAnimName(int) override;
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int) override { return pblock; }
    void SetReference(int, RefTargetHandle target) override;
    RefResult NotifyRefChanged(Interval changeInt, RefTargetHandle target, PartID& part, RefMessage message) override;
    RefTargetHandle Clone(RemapDir& remap) override;
    const TCHAR* GetObjectName() override;
    ChannelMask UsedChannels() override { return TOPO_CHANNEL | GEOM_CHANNEL; }
    ChannelMask ChangedChannels() override { return GEOM_CHANNEL; }
    void ModifyObject(TimeValue t, ModContext& mc, ObjectState* os, INode* node) override;
    Class_ID AcceptedInputClass() override { return defObjectClassID; }
    IParamArray* GetParamBlock() override { return pblock; }
};

// The open parameter page, null while no spherify modifier is edited.
IParamMap* SpherifyOpenPage();
