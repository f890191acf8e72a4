#include "straightstair.h"

#include "resource.h"

// Distances in inches, scaled once into system units (creationdefaults.h).
StairClassState StraightStair::state{CreationDefaults{
    {StraightStairStepWidth, DefaultKind::Distance, 39.0f},
}};

StraightStairClassDesc straightStairDesc;

StraightStair::StraightStair() { state.defaults.ScaleOnce(); }

void StraightStair::GetClassName(CStr& name) { name = GetObjectName(); }

const TCHAR* StraightStair::GetObjectName() { return LoadResText(IDS_STRAIGHT_OBJECT_NAME); }

void StraightStair::BuildMesh(TimeValue) { mesh.FreeAll(); }

StraightStairClassDesc::StraightStairClassDesc()
    : StairClassDesc({IDS_STRAIGHT_CLASS_NAME, GeomObjectSuperClass, StraightStairClassId, IDS_CATEGORY_STAIRS}) {}

void* StraightStairClassDesc::CreateInstanceForHost(BOOL) { return static_cast<Animatable*>(new StraightStair); }

void StraightStairClassDesc::ResetClassDefaults(BOOL) { StraightStair::state.Reset(); }
