// The stretch modifier: along an axis of the gizmo the object is lengthened or shortened while its
// cross-sections shrink or swell with a parabolic profile, optionally confined between limits.
#pragma once

#include "box3.h"
#include "deformer.h"
#include "iparamm.h"
#include "simplemod.h"

inline constexpr Class_ID StretchModClassID(0x000100B0, 0x00BC2D21);

enum StretchParam { kStretch, kAmplify, kAxis, kLimitEffect, kLowerLimit, kUpperLimit };

class StretchDeformer : public Deformer {
public:
    Point3 MapPoint(int index, Point3 p) override;

    Matrix3 transform;
    Matrix3 inverseTransform;
    Box3 box;
    TimeValue time = 0;
    float lower = 0, upper = 0;
    float stretch = 0;
    float amplifyFactor = 1;
    int axis = 2;
    float from = 0, to = 0;
    int limitOn = 0;
};

// The module's one deformer, refilled by every ProvideDeformer.
StretchDeformer& TheStretchDeformer();

class StretchMod : public SimpleMod {
public:
    StretchMod();

    void GetClassName(CStr& name) override;
    Class_ID ClassID() override { return StretchModClassID; }
    SClass_ID SuperClassID() override { return ObjectSpaceModifierSuperClass; }
    void BeginEditParams(IObjParam* ip, ULONG flags, Animatable* prev) override;
    void EndEditParams(IObjParam* ip, ULONG flags, Animatable* next) override;
    RefTargetHandle Clone(RemapDir& remap) override;
    const TCHAR* GetObjectName() override;
    Deformer& ProvideDeformer(TimeValue t, ModContext& mc, Matrix3& mat, Matrix3& invmat) override;
    void RefreshParamUI() override;
    Interval ValidityAt(TimeValue t) override;
    ParamDimension* ParamDimensionOf(int index) override;
    CStr ParamNameOf(int index) override;
    BOOL EffectLimits(TimeValue t, float& lower, float& upper, int& axis) override;
};

// Keeps the lower limit at or below the upper one as either is changed on the page.
class StretchLimitDlgProc : public ParamMapUserDlgProc {
public:
    BOOL DlgProc(TimeValue t, IParamMap* map, HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    void DeleteThis() override {}
};

// The open parameter page, null while no stretch modifier is edited.
IParamMap* StretchOpenPage();
