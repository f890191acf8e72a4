// The StraightStair object class and its descriptor. The object is still the bare frame: its identity,
// its name and an empty mesh; its parameters and geometry come with the stair itself.
#pragma once

#include "simpleobject.h"
#include "stairclassdesc.h"
#include "stairclassstate.h"

inline constexpr Class_ID StraightStairClassId(0x2C693321, 0x63BE1109);
// Index of Stepwidth in the class's parameter block.
inline constexpr int StraightStairStepWidth = 8;

class StraightStair : public SimpleObject {
public:
    static StairClassState state;

    StraightStair();

    void GetClassName(CStr& name) override;
    Class_ID ClassID() override { return StraightStairClassId; }
    SClass_ID SuperClassID() override { return GeomObjectSuperClass; }
    void DeleteThis() override { delete this; }
    const TCHAR* GetObjectName() override;
    void BuildMesh(TimeValue t) override;
};

class StraightStairClassDesc : public StairClassDesc {
public:
    StraightStairClassDesc();
    void* CreateInstanceForHost(BOOL loading) override;
    void ResetClassDefaults(BOOL fileReset) override;
};

extern StraightStairClassDesc straightStairDesc;
