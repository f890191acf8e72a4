// The stair-path shape: the line one handrail of one stair runs along (side 0 the left or inside
// rail, 1 the right or outside rail). It computes nothing itself: every build asks its stair,
// reference 0, for the rail line, and it deletes itself when the stair goes.
#pragma once

#include "kit/classrow.h"
#include "simplespline.h"

inline constexpr Class_ID StairPathClassId(0x0DC3000C, 0x65772051);

class StairPath : public SimpleSpline {
public:
    // For loading: the stair comes from the reference data, the side from chunk 1.
    StairPath();
    StairPath(ReferenceTarget* stair, int side);
    ~StairPath() override;

    int RailSide() const { return side; }
    ReferenceTarget* Stair() const { return stair; }

    void GetClassName(CStr& name) override;
    Class_ID ClassID() override { return StairPathClassId; }
    SClass_ID SuperClassID() override { return ShapeSuperClass; }
    void DeleteThis() override { delete this; }
    const TCHAR* GetObjectName() override;
    CStr GetParameterName(int) override { return CStr("Parameter"); }

    RefTargetHandle GetReference(int i) override;
    void SetReference(int i, RefTargetHandle target) override;
    RefResult NotifyRefChanged(Interval changeInt, RefTargetHandle target, PartID& part, RefMessage message) override;
    RefTargetHandle Clone(RemapDir& remap) override;
    IOResult Save(ISave* isave) override;
    IOResult Load(ILoad* iload) override;

    void BuildSplineShape(TimeValue t, BezierShape& ashape) override;

private:
    int side = 0;
    ReferenceTarget* stair = nullptr;
};

extern kit::RowDescriptor stairPathDesc;
