#include "stairpath.h"

#include "resource.h"

StairPathClassDesc stairPathDesc;

void StairPath::GetClassName(CStr& name) { name = GetObjectName(); }

const TCHAR* StairPath::GetObjectName() { return LoadResText(IDS_PATH_OBJECT_NAME); }

StairPathClassDesc::StairPathClassDesc()
    : StairClassDesc({IDS_PATH_CLASS_NAME, ShapeSuperClass, StairPathClassId, IDS_CATEGORY_SPLINES}) {}

void* StairPathClassDesc::CreateInstanceForHost(BOOL) { return static_cast<Animatable*>(new StairPath); }
