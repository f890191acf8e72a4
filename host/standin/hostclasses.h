// The host's own classes, one table row each, registered like a module's: parameter blocks, scene
// nodes, editable meshes and splines, the box primitive, the modifier stack's own pieces (derived
// objects, gizmo transforms, space-warp bindings) and the vertex-colour map. Creation by class id,
// the scene file and the shell's class registry all find them through this table.
#pragma once

#include <vector>

#include "classdesc.h"
#include "classid.h"
#include "hostapi.h"
#include "reference.h"
#include "superclass.h"

class ClassRegistry;

// The descriptor of every host class, in table order.
HOST_API const std::vector<PluginClassDescriptor*>& HostClassDescriptors();
// The descriptor of the host class with these ids, null when the ids name none.
HOST_API PluginClassDescriptor* FindHostClass(SClass_ID superClass, Class_ID classId);
// A new instance of a host class, or null when the ids name none.
HOST_API ReferenceTarget* CreateHostClassInstance(SClass_ID superClass, Class_ID classId);
// Registers the public host classes (those a user creates by name) as the host's own (no module).
HOST_API void AddHostClasses(ClassRegistry& registry);
