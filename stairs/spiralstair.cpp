#include "spiralstair.h"

#include "resource.h"

// Distances in inches, scaled once into system units (creationdefaults.h).
StairClassState SpiralStair::state{CreationDefaults{
    {SpiralStairStepWidth, DefaultKind::Distance, 39.0f},
}};

SpiralStairClassDesc spiralStairDesc;

SpiralStair::SpiralStair() { state.defaults.ScaleOnce(); }

void SpiralStair::GetClassName(CStr& name) { name = GetObjectName(); }

const TCHAR* SpiralStair::GetObjectName() { return LoadResText(IDS_SPIRAL_OBJECT_NAME); }

void SpiralStair::BuildMesh(TimeValue) { mesh.FreeAll(); }

SpiralStairClassDesc::SpiralStairClassDesc()
    : StairClassDesc({IDS_SPIRAL_CLASS_NAME, GeomObjectSuperClass, SpiralStairClassId, IDS_CATEGORY_STAIRS}) {}

void* SpiralStairClassDesc::CreateInstanceForHost(BOOL) { return static_cast<Animatable*>(new SpiralStair); }

void SpiralStairClassDesc::ResetClassDefaults(BOOL) { SpiralStair::state.Reset(); }
