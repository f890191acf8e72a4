#include "utypestair.h"

#include "resource.h"

// Distances in inches, scaled once into system units (creationdefaults.h).
StairClassState UTypeStair::state{CreationDefaults{
    {UTypeStairStepWidth, DefaultKind::Distance, 39.0f},
}};

UTypeStairClassDesc uTypeStairDesc;

UTypeStair::UTypeStair() { state.defaults.ScaleOnce(); }

void UTypeStair::GetClassName(CStr& name) { name = GetObjectName(); }

const TCHAR* UTypeStair::GetObjectName() { return LoadResText(IDS_UTYPE_OBJECT_NAME); }

void UTypeStair::BuildMesh(TimeValue) { mesh.FreeAll(); }

UTypeStairClassDesc::UTypeStairClassDesc()
    : StairClassDesc({IDS_UTYPE_CLASS_NAME, GeomObjectSuperClass, UTypeStairClassId, IDS_CATEGORY_STAIRS}) {}

void* UTypeStairClassDesc::CreateInstanceForHost(BOOL) { return static_cast<Animatable*>(new UTypeStair); }

void UTypeStairClassDesc::ResetClassDefaults(BOOL) { UTypeStair::state.Reset(); }
