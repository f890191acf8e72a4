/*
 * Lists the classes the host itself provides and makes instances of them on request. One static
 * table holds a row for each class, and a descriptor wraps each row in the interface that plugin
 * classes use, so callers can treat both alike. Lookup, the full list and registration all work on
 * the same set of descriptors, built at first use.
 */
#include "hostclasses.h"

#include "boxobject.h"
#include "cameraobject.h"
#include "classregistry.h"
#include "coneobject.h"
#include "cylinderobject.h"
#include "doorwindow.h"
#include "dummyobject.h"
#include "extrudemod.h"
#include "gridhelper.h"
#include "inode.h"
#include "iparamb.h"
#include "lightobject.h"
#include "material.h"
#include "matrix3control.h"
#include "modstack.h"
#include "simpleobject.h"
#include "simpleosmtowsm.h"
#include "simplespline.h"
#include "sphereobject.h"
#include "targetobject.h"
#include "textshape.h"

IParamBlock* NewEmptyParameterBlock();
ReferenceTarget* NewGridHelper();

namespace {

// One host class: what the class registry shows of it and how an instance is made.
struct HostClassRow {
    // The strings are handed out as they are by the descriptor, so they must last as long as the
    // program; literals do.
    const char* className;
    SClass_ID superClass;
    Class_ID classId;
    const char* category;
    // Zero keeps the class out of the registry in AddHostClasses, though FindHostClass and
    // CreateHostClassInstance still reach it.
    int isPublic;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    ReferenceTarget* (*create)();
};

// Super class and class id together form the key. A second row with the same pair could not be
// found, because the search stops at the first match. The four light rows share NewLight and
// differ in the type they pass.
const HostClassRow hostClassRows[] = {
    {"Parameter Block", PARAMETER_BLOCK_CLASS_ID, ParamBlockClassID, "", 0,
     []() -> ReferenceTarget* { return NewEmptyParameterBlock(); }},
    {"Node", BaseNodeSuperClass, NodeClassID, "", 0, []() -> ReferenceTarget* { return new INode(); }},
    {"Editable Mesh", GeomObjectSuperClass, triObjectClassID, "", 0,
     []() -> ReferenceTarget* { return CreateNewTriObject(); }},
    {"Editable Spline", ShapeSuperClass, splineShapeClassID, "", 0,
     []() -> ReferenceTarget* { return new SplineShape(); }},
    {"Text", ShapeSuperClass, TEXT_CLASS_ID, "Splines", 1, []() -> ReferenceTarget* { return new TextShape(); }},
    {"Extrude", ObjectSpaceModifierSuperClass, EXTRUDE_CLASS_ID, "Standard", 1,
     []() -> ReferenceTarget* { return new ExtrudeMod(); }},
    {"Box", GeomObjectSuperClass, BOXOBJ_CLASS_ID, "Standard Primitives", 1,
     []() -> ReferenceTarget* { return new BoxObject(); }},
    {"Sphere", GeomObjectSuperClass, SPHERE_CLASS_ID, "Standard Primitives", 1,
     []() -> ReferenceTarget* { return new SphereObject(); }},
    {"Cylinder", GeomObjectSuperClass, CYLINDER_CLASS_ID, "Standard Primitives", 1,
     []() -> ReferenceTarget* { return new CylinderObject(); }},
    {"Cone", GeomObjectSuperClass, CONE_CLASS_ID, "Standard Primitives", 1,
     []() -> ReferenceTarget* { return new ConeObject(); }},
    {"Door", GeomObjectSuperClass, DOOR_CLASS_ID, "Doors", 1, []() -> ReferenceTarget* { return new DoorObject(); }},
    {"Window", GeomObjectSuperClass, WINDOW_CLASS_ID, "Windows", 1, []() -> ReferenceTarget* { return new WindowObject(); }},
    {"Modified Object", GenDerivObjectSuperClass, derivObjClassID, "", 0,
     []() -> ReferenceTarget* { return new DerivedObject(); }},
    {"Matrix3 Control", CtrlMatrix3SuperClass, Matrix3ControlClassID, "", 0,
     []() -> ReferenceTarget* { return new Matrix3Control(); }},
    {"Space Warp Binding", WSMModifierSuperClass, SimpleOSMToWSMModClassID, "", 0,
     []() -> ReferenceTarget* { return new SimpleOSMToWSMMod(); }},
    {"Dummy", HelperSuperClass, DummyClassID, "", 0, []() -> ReferenceTarget* { return new DummyObject(); }},
    {"Grid", HelperSuperClass, GridHelperClassID, "", 0, []() -> ReferenceTarget* { return NewGridHelper(); }},
    {"Standard", MaterialSuperClass, StdMatClassID, "", 0, []() -> ReferenceTarget* { return new StdMat(); }},
    {"Multi/Sub-Object", MaterialSuperClass, MultiMtlClassID, "", 0, []() -> ReferenceTarget* { return new MultiMtl(); }},
    {"Bitmap", TextureMapSuperClass, BitmapTexClassID, "", 0, []() -> ReferenceTarget* { return new BitmapTex(); }},
    {"Vertex Color", TextureMapSuperClass, VertexColorMapClassID, "", 0,
     []() -> ReferenceTarget* { return new VertexColorMap(); }},
    {"Free Camera", CameraSuperClass, FreeCameraClassID, "Standard", 1,
     []() -> ReferenceTarget* { return new CameraObject(); }},
    {"Target Camera", CameraSuperClass, LookAtCameraClassID, "Standard", 1,
     []() -> ReferenceTarget* { return new TargetCameraObject(); }},
    {"Target", HelperSuperClass, TargetClassID, "", 0, []() -> ReferenceTarget* { return new TargetObject(); }},
    {"Omni", LightSuperClass, OmniLightClassID, "Standard", 1, []() -> ReferenceTarget* { return NewLight(OMNI_LIGHT); }},
    {"Target Spot", LightSuperClass, SpotLightClassID, "Standard", 1,
     []() -> ReferenceTarget* { return NewLight(TSPOT_LIGHT); }},
    {"Directional", LightSuperClass, DirLightClassID, "Standard", 1,
     []() -> ReferenceTarget* { return NewLight(DIR_LIGHT); }},
    {"Free Spot", LightSuperClass, FSpotLightClassID, "Standard", 1,
     []() -> ReferenceTarget* { return NewLight(FSPOT_LIGHT); }},
};

// Adapts a table row to the plugin descriptor interface; it holds no data beyond the reference to
// its row.
class HostClassDescriptor : public PluginClassDescriptor {
public:
    explicit HostClassDescriptor(const HostClassRow& row) : row(row) {}
    int IsPublicClass() override { return row.isPublic; }
    // The cast must come before the conversion to void*, because the creation command casts the
    // pointer straight back to Animatable*. With several base classes, the address of another base
    // could differ and that cast would give a wrong pointer.
    void* CreateInstanceForHost(BOOL) override { return static_cast<Animatable*>(row.create()); }
    const TCHAR* GetClassNameText() override { return row.className; }
    SClass_ID GetSuperClassCode() override { return row.superClass; }
    Class_ID GetClassIdentifier() override { return row.classId; }
    const TCHAR* GetCategoryText() override { return row.category; }
    ReferenceTarget* Create() const { return row.create(); }

private:
    // A reference, not a copy: rows have to outlive their descriptors, which the static table
    // ensures.
    const HostClassRow& row;
};

// The vector is built from the table at the first call and not resized afterwards, so pointers to
// its elements stay valid. HostClassDescriptors and FindRow both hand out such pointers; adding
// elements later could leave them dangling.
std::vector<HostClassDescriptor>& Descriptors() {
    static std::vector<HostClassDescriptor> descriptors(std::begin(hostClassRows), std::end(hostClassRows));
    return descriptors;
}

// Both codes have to match: the free and the target camera share CameraSuperClass, and the class
// id tells them apart.
HostClassDescriptor* FindRow(SClass_ID superClass, Class_ID classId) {
    for (HostClassDescriptor& d : Descriptors())
        if (d.GetSuperClassCode() == superClass && d.GetClassIdentifier() == classId) return &d;
    return nullptr;
}

}  // namespace

// Points at the same descriptors FindRow returns, private classes included, in table order; the
// list is made once and shared by all callers.
const std::vector<PluginClassDescriptor*>& HostClassDescriptors() {
    static const std::vector<PluginClassDescriptor*> all = [] {
        std::vector<PluginClassDescriptor*> out;
        for (HostClassDescriptor& d : Descriptors()) out.push_back(&d);
        return out;
    }();
    return all;
}

// Gives null for an unknown pair, so the result needs a check before use.
PluginClassDescriptor* FindHostClass(SClass_ID superClass, Class_ID classId) {
    return FindRow(superClass, classId);
}

// Makes a new instance at each call, for private classes too, and returns null when no row
// matches. Create is used rather than CreateInstanceForHost, so the type is kept and no cast from
// void* is needed.
ReferenceTarget* CreateHostClassInstance(SClass_ID superClass, Class_ID classId) {
    HostClassDescriptor* d = FindRow(superClass, classId);
    return d ? d->Create() : nullptr;
}

// Registers the public rows alone: \"Box\" goes in, while \"Node\" stays reachable through
// FindHostClass.
void AddHostClasses(ClassRegistry& registry) {
    for (PluginClassDescriptor* d : HostClassDescriptors())
        if (d->IsPublicClass()) registry.Add(d, nullptr);
}
