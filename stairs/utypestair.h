// The UTypeStair object class and its descriptor. The object is still the bare frame: its identity,
// its name and an empty mesh; its parameters and geometry come with the stair itself.
#pragma once

#include "simpleobject.h"
#include "stairclassdesc.h"
#include "stairclassstate.h"

inline constexpr Class_ID UTypeStairClassId(0x5D56671C, 0x20264CEB);
// Index of Stepwidth in the class's parameter block.
inline constexpr int UTypeStairStepWidth = 10;

class UTypeStair : public SimpleObject {
public:
    static StairClassState state;

    UTypeStair();

    void GetClassName(CStr& name) override;
    Class_ID ClassID() override { return UTypeStairClassId; }
    SClass_ID SuperClassID() override { return GeomObjectSuperClass; }
    void DeleteThis() override { delete this; }
    const TCHAR* GetObjectName() override;
    void BuildMesh(TimeValue t) override;
};

class UTypeStairClassDesc : public StairClassDesc {
public:
    UTypeStairClassDesc();
    void* CreateInstanceForHost(BOOL loading) override;
    void ResetClassDefaults(BOOL fileReset) override;
};

extern UTypeStairClassDesc uTypeStairDesc;
