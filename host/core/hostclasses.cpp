/*
 * Creates the classes the host itself implements. Superclass and class id must both match;
 * anything else gives null, which lets Interface::CreateInstance go on to look for a plug-in
 * class. The caller receives a new object each time.
 */
#include "hostclasses.h"

#include "inode.h"
#include "iparamb.h"
#include "material.h"
#include "simpleobject.h"
#include "simplespline.h"

IParamBlock* NewEmptyParameterBlock();

ReferenceTarget* CreateHostClassInstance(SClass_ID superClass, Class_ID classId) {
    if (superClass == PARAMETER_BLOCK_CLASS_ID && classId == ParamBlockClassID) return NewEmptyParameterBlock();
    if (superClass == BaseNodeSuperClass && classId == NodeClassID) return new INode();
    if (superClass == GeomObjectSuperClass && classId == triObjectClassID) return CreateNewTriObject();
    if (superClass == ShapeSuperClass && classId == splineShapeClassID) return new SplineShape();
    if (superClass == TextureMapSuperClass && classId == VertexColorMapClassID) return new VertexColorMap();
    return nullptr;
}
