// The stair-path shape class and its descriptor. The object is still the bare frame: its
// identity and name; the rail line it follows comes with the stair path itself.
#pragma once

#include "simplespline.h"
#include "stairclassdesc.h"

inline constexpr Class_ID StairPathClassId(0x0DC3000C, 0x65772051);

class StairPath : public SimpleSpline {
public:
    void GetClassName(CStr& name) override;
    Class_ID ClassID() override { return StairPathClassId; }
    SClass_ID SuperClassID() override { return ShapeSuperClass; }
    void DeleteThis() override { delete this; }
    const TCHAR* GetObjectName() override;
};

class StairPathClassDesc : public StairClassDesc {
public:
    StairPathClassDesc();
    void* CreateInstanceForHost(BOOL loading) override;
};

extern StairPathClassDesc stairPathDesc;
