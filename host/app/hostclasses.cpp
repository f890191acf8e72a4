#include "hostclasses.h"

#include "boxobject.h"
#include "inode.h"
#include "iparamb.h"
#include "matrix3control.h"
#include "modstack.h"
#include "material.h"
#include "simpleobject.h"
#include "simplespline.h"
#include "simpleosmtowsm.h"

IParamBlock* NewEmptyParameterBlock();

ReferenceTarget* CreateHostClassInstance(SClass_ID superClass, Class_ID classId) {
    if (superClass == PARAMETER_BLOCK_CLASS_ID && classId == ParamBlockClassID) return NewEmptyParameterBlock();
    if (superClass == BaseNodeSuperClass && classId == NodeClassID) return new INode();
    if (superClass == GeomObjectSuperClass && classId == triObjectClassID) return CreateNewTriObject();
    if (superClass == ShapeSuperClass && classId == splineShapeClassID) return new SplineShape();
    if (superClass == GeomObjectSuperClass && classId == BOXOBJ_CLASS_ID) return new BoxObject();
    if (superClass == GenDerivObjectSuperClass && classId == derivObjClassID) return new DerivedObject();
    if (superClass == CtrlMatrix3SuperClass && classId == Matrix3ControlClassID) return new Matrix3Control();
    if (superClass == WSMModifierSuperClass && classId == SimpleOSMToWSMModClassID) return new SimpleOSMToWSMMod();
    if (superClass == TextureMapSuperClass && classId == VertexColorMapClassID) return new VertexColorMap();
    return nullptr;
}
