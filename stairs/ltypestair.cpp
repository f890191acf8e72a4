#include "ltypestair.h"

#include "resource.h"

// Distances in inches, scaled once into system units (creationdefaults.h).
StairClassState LTypeStair::state{CreationDefaults{
    {LTypeStairStepWidth, DefaultKind::Distance, 39.0f},
}};

LTypeStairClassDesc lTypeStairDesc;

LTypeStair::LTypeStair() { state.defaults.ScaleOnce(); }

void LTypeStair::GetClassName(CStr& name) { name = GetObjectName(); }

const TCHAR* LTypeStair::GetObjectName() { return LoadResText(IDS_LTYPE_OBJECT_NAME); }

void LTypeStair::BuildMesh(TimeValue) { mesh.FreeAll(); }

LTypeStairClassDesc::LTypeStairClassDesc()
    : StairClassDesc({IDS_LTYPE_CLASS_NAME, GeomObjectSuperClass, LTypeStairClassId, IDS_CATEGORY_STAIRS}) {}

void* LTypeStairClassDesc::CreateInstanceForHost(BOOL) { return static_cast<Animatable*>(new LTypeStair); }

void LTypeStairClassDesc::ResetClassDefaults(BOOL) { LTypeStair::state.Reset(); }
