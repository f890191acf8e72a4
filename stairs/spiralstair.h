// The SpiralStair object class and its descriptor. The object is still the bare frame: its identity,
// its name and an empty mesh; its parameters and geometry come with the stair itself.
#pragma once

#include "simpleobject.h"
#include "stairclassdesc.h"
#include "stairclassstate.h"

inline constexpr Class_ID SpiralStairClassId(0x589D2C12, 0x3D713EC9);
// Index of Stepwidth in the class's parameter block.
inline constexpr int SpiralStairStepWidth = 2;

class SpiralStair : public SimpleObject {
public:
    static StairClassState state;

    SpiralStair();

    void GetClassName(CStr& name) override;
    Class_ID ClassID() override { return SpiralStairClassId; }
    SClass_ID SuperClassID() override { return GeomObjectSuperClass; }
    void DeleteThis() override { delete this; }
    const TCHAR* GetObjectName() override;
    void BuildMesh(TimeValue t) override;
};

class SpiralStairClassDesc : public StairClassDesc {
public:
    SpiralStairClassDesc();
    void* CreateInstanceForHost(BOOL loading) override;
    void ResetClassDefaults(BOOL fileReset) override;
};

extern SpiralStairClassDesc spiralStairDesc;
