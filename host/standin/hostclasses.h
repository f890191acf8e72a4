// The host's own classes that the scene file and CreateInstance make by super-class and class
// id: parameter blocks, scene nodes, editable meshes and editable splines, the box primitive, and
// the modifier stack's own pieces (derived objects, gizmo transforms, space-warp bindings).
#pragma once

#include "classid.h"
#include "hostapi.h"
#include "reference.h"
#include "superclass.h"

// A new instance of a host class, or null when the ids name none.
HOST_API ReferenceTarget* CreateHostClassInstance(SClass_ID superClass, Class_ID classId);
