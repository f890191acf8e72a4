// The object dispatch by class id, and the host's parametric sphere, cylinder, cone and box as
// VRML's own shapes when their parameters match one exactly.
#include <cmath>

#include "classids.h"
#include "duduexport.h"
#include "dudunodes.h"
#include "inlineobject.h"
#include "iparamb.h"
#include "lodobject.h"
#include "triggerobject.h"
#include "vrmlstring.h"

namespace {

// A node whose object reference has either of these super class ids is refused by WriteObject as a
// parametric shape.
constexpr SClass_ID DerivedObjectSuperClass = 3;
constexpr SClass_ID WorldDerivedObjectSuperClass = 4;
constexpr float kPi = 3.14159265358979f;

// Parameter i of the object's block at t; `absent` when the block has no such parameter (the
// stand-in's primitives keep fewer parameters than the host's, and the missing ones are at
// their defaults).
int IntParam(Object* o, int i, TimeValue t, int absent) {
    // A missing block and a failed read both give absent, so each caller picks the value that lets
    // its own test pass.
    IParamArray* block = o->GetParamBlock();
    Interval valid = ForeverInterval;
    int v = absent;
    return block && block->GetIntValue(i, t, v, valid) ? v : absent;
}

float FloatParam(Object* o, int i, TimeValue t) {
    IParamArray* block = o->GetParamBlock();
    Interval valid = ForeverInterval;
    float v = 0.0f;
    return block && block->GetFloatValue(i, t, v, valid) ? v : 0.0f;
}

}  // namespace

// Dispatches on the evaluated object's class id and returns 0 when nothing here took the object.
// Lights, cameras and the helper objects are matched before primitives is looked at, so switching
// that off affects only the four shapes at the end.
int DUDUExport::WriteObject(INode* node, Object* object, int level) {
    const Class_ID id = object->ClassID();
    if (id == OmniLightClassID) return WritePointLight(node, object, level + 1);
    if (id == DirLightClassID || id == FreeDirectionalClassID) return WriteDirectionalLight(node, object, level + 1);
    if (id == TargetSpotClassID || id == FSpotLightClassID) return WriteSpotLight(node, object, level + 1);
    if (id == FreeCameraClassID || id == TargetCameraClassID) {
        WriteAnimatedCamera(node, object, level + 1);
        return 1;
    }
    if (id == TriggerClassID) {
        int inner = level + 1;
        WriteTriggerNodes(node, node->GetParentNode(), *static_cast<TriggerObject*>(object), inner, 0);
        return 1;
    }
    if (id == InlineClassID) return WriteInline(*static_cast<InlineObject*>(object), level + 1);
    if (id == LodClassID) return WriteLOD(node, *static_cast<LODObject*>(object), level + 1);
    if (id == TargetObjectClassID) {
        // The object counts as handled even when WriteAimTarget finds no source and writes
        // nothing.
        WriteAimTarget(node, level + 1);
        return 1;
    }
    if (!primitives) return 0;
    // The class id above belongs to the evaluated object, while this looks at what the node itself
    // refers to. A node without a reference gets 0 and passes on to the shapes.
    const SClass_ID reference = node->GetObjectRef() ? node->GetObjectRef()->SuperClassID() : 0;
    if (reference == DerivedObjectSuperClass || reference == WorldDerivedObjectSuperClass) return 0;
    if (id == SphereClassID) return WriteSphere(node, object, level + 1);
    if (id == CylinderClassID) return WriteCylinder(node, object, level + 1);
    if (id == ConeClassID) return WriteCone(node, object, level + 1);
    if (id == BoxClassID) return WriteBox(node, object, level + 1);
    return 0;
}

void DUDUExport::WriteAimTarget(INode* node, int level) {
    // The target finds the node that looks at it, and that node's object at the start time decides
    // the suffix of the name written below.
    INode* source = node->LookAtSource();
    Object* aimer = source ? source->EvalWorldState(startTime).obj : nullptr;
    if (!aimer) return;
    const DuduNodeType& type = *FindDuduNodeType("AimTarget");
    Line(level, "%s {\n", DuduTypeName(type).c_str());
    if (WritesDeclaration(vrml10Only, writeFieldDecls)) Line(level + 1, "%s", type.declaration);
    // A camera is written as its animated form, the one its separator places.
    const bool camera = aimer->SuperClassID() == CameraSuperClass;
    Line(level + 1, "aimer \"%s%s\"\n", VrmlString(NodeName(source)).c_str(), camera ? "_Animated" : "");
    Line(level, "}\n");
}

// Every test comes before the first Line call, so a return of 0 leaves no output behind. Parameter
// 2 must be nonzero, 5 must be zero and 3 not above zero; 6 matters only on a textured node. A
// block without the integer parameters passes, because of the absent values given.
int DUDUExport::WriteSphere(INode* node, Object* o, int level) {
    const TimeValue t = startTime;
    if (IntParam(o, 2, t, 1) == 0 || IntParam(o, 5, t, 0) != 0 || (IntParam(o, 6, t, 0) && NodeHasTexture(node)) ||
        FloatParam(o, 3, t) > 0.0f)
        return 0;
    Line(level, "Sphere { radius %s }\n", numbers.Number(FloatParam(o, 0, t)));
    return 1;
}

int DUDUExport::WriteCylinder(INode* node, Object* o, int level) {
    const TimeValue t = startTime;
    if (IntParam(o, 6, t, 0) != 0 || (IntParam(o, 9, t, 0) && NodeHasTexture(node)) || IntParam(o, 5, t, 1) == 0)
        return 0;
    const float radius = FloatParam(o, 0, t), height = FloatParam(o, 1, t);
    // The host's cylinder stands on its pivot, VRML's is centred.
    Line(level, "Separator {\n");
    // Half the signed height along the host's z becomes the file's y: height 10 gives 0 5 0 and
    // height -10 gives 0 -5 0. The sign is used up here, so the size below is written without it.
    Line(level + 1, "Translation { translation %s }\n", numbers.Position(Point3(0, 0, height / 2)));
    Line(level + 1, "Cylinder { radius %s ", numbers.Number(radius));
    // Number has one buffer, so the radius must be printed before the height is formatted. Joining
    // the two calls into one would print the same value twice.
    std::fprintf(outFile, "height %s }\n", numbers.Number(std::fabs(height)));
    Line(level, "}\n");
    return 1;
}

// A VRML cone has a bottom radius only and ends in a point, so a float parameter 1 above zero is
// refused.
int DUDUExport::WriteCone(INode* node, Object* o, int level) {
    const TimeValue t = startTime;
    if (IntParam(o, 7, t, 0) != 0 || (IntParam(o, 10, t, 0) && NodeHasTexture(node)) || IntParam(o, 6, t, 1) == 0 ||
        FloatParam(o, 1, t) > 0.0f)
        return 0;
    const float radius = FloatParam(o, 0, t), height = FloatParam(o, 2, t);
    Line(level, "Separator {\n");
    // A negative height turns the cone half round about x before it is moved, so the translation
    // runs in the turned frame. With height -10 the centre is moved by +5 along y there, which
    // ends at -5 with the point downwards.
    if (height < 0.0f) Line(level + 1, "Rotation { rotation 1 0 0 %s }\n", numbers.Number(kPi));
    Line(level + 1, "Translation { translation %s }\n", numbers.Position(Point3(0, 0, std::fabs(height) / 2)));
    Line(level + 1, "Cone { bottomRadius %s ", numbers.Number(radius));
    std::fprintf(outFile, "height %s }\n", numbers.Number(std::fabs(height)));
    Line(level, "}\n");
    return 1;
}

int DUDUExport::WriteBox(INode* node, Object* o, int level) {
    const TimeValue t = startTime;
    Mtl* m = node->GetNodeMaterial();
    // A multi-material, or an integer parameter 3, 4 or 5 above 1, refuses the box; absent ones
    // count as 1.
    if ((m && m->ClassID() == MultiMtlClassID) || (IntParam(o, 6, t, 0) && NodeHasTexture(node)) ||
        IntParam(o, 3, t, 1) > 1 || IntParam(o, 4, t, 1) > 1 || IntParam(o, 5, t, 1) > 1)
        return 0;
    const float length = FloatParam(o, 0, t), width = FloatParam(o, 1, t), height = FloatParam(o, 2, t);
    Line(level, "Separator {\n");
    Line(level + 1, "Translation { translation %s }\n", numbers.Position(Point3(0, 0, height / 2)));
    // The host's length runs along y, which is the file's z, and its height along z, the file's y.
    // Length 1, width 2 and height 3 give width 2, height 3 and depth 1.
    Line(level + 1, "Cube { width %s ", numbers.Number(std::fabs(width)));
    std::fprintf(outFile, "height %s ", numbers.Number(std::fabs(height)));
    std::fprintf(outFile, " depth %s }\n", numbers.Number(std::fabs(length)));
    Line(level, "}\n");
    return 1;
}
