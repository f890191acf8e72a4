// The LTypeStair object class and its descriptor. The object is still the bare frame: its identity,
// its name and an empty mesh; its parameters and geometry come with the stair itself.
#pragma once

#include "simpleobject.h"
#include "stairclassdesc.h"
#include "stairclassstate.h"

inline constexpr Class_ID LTypeStairClassId(0x71EF1F8C, 0x6C773E1F);
// Index of Stepwidth in the class's parameter block.
inline constexpr int LTypeStairStepWidth = 9;

class LTypeStair : public SimpleObject {
public:
    static StairClassState state;

    LTypeStair();

    void GetClassName(CStr& name) override;
    Class_ID ClassID() override { return LTypeStairClassId; }
    SClass_ID SuperClassID() override { return GeomObjectSuperClass; }
    void DeleteThis() override { delete this; }
    const TCHAR* GetObjectName() override;
    void BuildMesh(TimeValue t) override;
};

class LTypeStairClassDesc : public StairClassDesc {
public:
    LTypeStairClassDesc();
    void* CreateInstanceForHost(BOOL loading) override;
    void ResetClassDefaults(BOOL fileReset) override;
};

extern LTypeStairClassDesc lTypeStairDesc;
