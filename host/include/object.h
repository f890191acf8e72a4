// Scene objects: BaseObject (drawn, hit and edited in the command panel), Object (evaluates to
// geometry and converts to other object types), and the geometric-object and shape kinds.
//
// Stand-in choices: an object's channel validities (topology, geometry, texture, material,
// selection, sub-object type, display) are kept per object; UpdateValidity sets one of them and a
// procedural object treats its geometry channels as the validity of its cached result.
#pragma once

#include <cstdint>

#include "box3.h"
#include "classid.h"
#include "cstr.h"
#include "hostapi.h"
#include "interval.h"
#include "ipoint2.h"
#include "paramdim.h"
#include "ray.h"
#include "reference.h"
#include "superclass.h"
#include "timevalue.h"
#include "wintypes.h"

class INode;
class ViewExp;
class IObjParam;
class IParamArray;
class CreateMouseCallBack;
class Object;
class Mesh;
class Deformer;
class PolyShape;
class ModContext;
class Quat;
class SubObjHitList;
class SubObjAxisCallback;
struct XFormModes;

// BeginEditParams flag: the object is being created. EndEditParams flag: remove the rollups.
constexpr ULONG BEGIN_EDIT_CREATE = 1;
constexpr ULONG END_EDIT_REMOVEUI = 1;

constexpr int TOPO_CHAN_NUM = 0;
constexpr int GEOM_CHAN_NUM = 1;
constexpr int TEXMAP_CHAN_NUM = 2;
constexpr int MTL_CHAN_NUM = 3;
constexpr int SELECT_CHAN_NUM = 4;
constexpr int SUBSEL_TYPE_CHAN_NUM = 5;
constexpr int DISP_ATTRIB_CHAN_NUM = 6;
constexpr int NUM_OBJ_CHANS = 7;

// Hit-test types and flags (graphicswindow.h makes the regions of the types).
constexpr int HITTYPE_POINT = 1;
constexpr int HITTYPE_BOX = 2;
constexpr int HITTYPE_CIRCLE = 3;
constexpr int HITTYPE_SOLID = 4;
constexpr int HITTYPE_CROSSING = 5;
constexpr int HITTYPE_WINDOW = 6;
constexpr int HIT_SELONLY = 1;
constexpr int HIT_UNSELONLY = 4;
constexpr int HIT_ABORTONHIT = 8;

inline constexpr Class_ID triObjectClassID(0x0009, 0);
inline constexpr Class_ID defObjectClassID(0x0005, 0);
inline constexpr Class_ID mapObjectClassID(0x0006, 0);
inline constexpr Class_ID patchObjectClassID(0x1030, 0);
inline constexpr Class_ID splineShapeClassID(0x000A, 0);

// What a node's pipeline gives at a time.
class HOST_API ObjectState {
public:
    ObjectState() = default;
    explicit ObjectState(Object* o) : obj(o) {}
    Object* obj = nullptr;
};

// Snap request: the closest snapped point within `strength` pixels of the cursor wins. A vertex
// is offered only while vertPriority is above 0 and not above the best priority so far (smaller
// is better); bestScreen is the winner's point on the screen, in fractions of a pixel.
struct HOST_API SnapInfo {
    int strength = 8;
    int found = 0;
    float bestDistance = 0;
    Point3 bestWorld;
    int vertPriority = 1;
    int priority = 0x7FFFFFFF;
    Point3 bestScreen;
};

class HOST_API BaseObject : public ReferenceTarget {
public:
    virtual int Display(TimeValue, INode*, ViewExp*, int) { return 0; }
    // 1 when something of the object lies within the hit region around the screen point.
    virtual int HitTest(TimeValue, INode*, int, int, int, IPoint2*, ViewExp*) { return 0; }
    // The sub-object hit test at the current level: it logs its hits in the viewport
    // (ViewExp::LogSubObjectHit) and answers 1 when there are any.
    virtual int HitTest(TimeValue, INode*, int, int, int, IPoint2*, ViewExp*, ModContext*) { return 0; }
    // The host moves the object to a sub-object level (0 the object); the object fills the
    // transform modes it offers there.
    virtual void ActivateSubobjSel(int, XFormModes&) {}
    virtual void Snap(TimeValue, INode*, SnapInfo*, IPoint2*, ViewExp*) {}
    // A drag of the selected sub-objects with the Move or Scale tool, once per mouse move: the
    // world offset or the scale factors, in the frame of the transform axis.
    virtual void Move(TimeValue, Matrix3&, Matrix3&, Point3&, BOOL = FALSE) {}
    virtual void Rotate(TimeValue, Matrix3&, Matrix3&, Quat&, BOOL = FALSE) {}
    virtual void Scale(TimeValue, Matrix3&, Matrix3&, Point3&, BOOL = FALSE) {}
    // A drag of the selection begins, ends or is cancelled (after its hold was restored).
    virtual void SubObjectTransformStart(TimeValue) {}
    virtual void SubObjectTransformFinish(TimeValue) {}
    virtual void SubObjectTransformCancel(TimeValue) {}
    // The hits of a sub-object hit test taken into the selection: the first one (or with all
    // every one) selected or deselected, or with invert (and all) toggled.
    virtual void SelectSubObjects(SubObjHitList&, BOOL, BOOL, BOOL = FALSE) {}
    virtual void ClearSubObjectSelection(int) {}
    virtual void SelectAllSubObjects(int) {}
    virtual void InvertSubObjectSelection(int) {}
    // The centres, or the axis matrices, of the selected sub-objects in world space.
    virtual void GetSubObjectCenters(SubObjAxisCallback*, TimeValue, INode*, ModContext*) {}
    virtual void GetSubObjectTMs(SubObjAxisCallback*, TimeValue, INode*, ModContext*) {}
    virtual void GetWorldBoundBox(TimeValue, INode*, ViewExp*, Box3& box) { box.Init(); }
    virtual void GetLocalBoundBox(TimeValue, INode*, ViewExp*, Box3& box) { box.Init(); }
    virtual CreateMouseCallBack* GetCreateMouseCallBack() { return nullptr; }
    virtual void BeginEditParams(IObjParam*, ULONG, Animatable*) {}
    virtual void EndEditParams(IObjParam*, ULONG, Animatable*) {}
    // The name the host gives new nodes of this object.
    virtual const TCHAR* GetObjectName() { return ""; }
    virtual void InvalidateUI() {}
    virtual ParamDimension* GetParameterDim(int) { return defaultDim; }
    // Name of parameter i of the object's parameter block (the host's parameter lookup by name).
    virtual CStr GetParameterName(int) { return CStr("Parameter"); }
    // The object's parameters, when it has a block or array the host may address by index.
    virtual IParamArray* GetParamBlock() { return nullptr; }
    // An interface of the object by its number (TEXT_OBJECT_INTERFACE ...), null when it has none.
    virtual void* GetObjectInterface(ULONG) { return nullptr; }
};

class HOST_API Object : public BaseObject {
public:
    Object();
    virtual ObjectState Eval(TimeValue) { return ObjectState(this); }
    virtual Interval ObjectValidity(TimeValue) { return ForeverInterval; }
    virtual int IsRenderable() { return 1; }
    virtual int CanConvertToType(Class_ID) { return 0; }
    // Where the ray (in the object's space) first meets the object: 1 with the distance along it
    // and the surface normal there; 0 when it misses or the object has no surface.
    virtual int IntersectRay(TimeValue, Ray&, float&, Point3&) { return 0; }
    // A new object of that type (or this object itself when it already is one); null when not.
    virtual Object* ConvertToType(TimeValue, Class_ID) { return nullptr; }
    virtual int HasUVW() { return 0; }
    virtual void SetGenUVs(int) {}
    // Moves every point of the object through the deformer (only the selected ones with useSel).
    virtual void Deform(Deformer*, int = 0) {}
    // The box round the object under tm (its own space when null); by default the local bounding
    // box's corners moved by tm.
    virtual void GetDeformBBox(TimeValue t, Box3& box, Matrix3* tm = nullptr, BOOL = FALSE) {
        GetLocalBoundBox(t, nullptr, nullptr, box);
        if (tm && !box.IsEmpty()) box = box * *tm;
    }

    virtual void UpdateValidity(int channel, Interval valid);
    Interval ChannelValidity(TimeValue t, int channel);

protected:
    Interval channelValid[NUM_OBJ_CHANS];
};

class HOST_API GeomObject : public Object {
public:
    SClass_ID SuperClassID() override { return GeomObjectSuperClass; }
    // The mesh to render; needDelete tells the caller to delete it.
    virtual Mesh* GetRenderMesh(TimeValue, INode*, int& needDelete) {
        needDelete = 0;
        return nullptr;
    }
};

class HOST_API ShapeObject : public Object {
public:
    SClass_ID SuperClassID() override { return ShapeSuperClass; }
    void SetGenUVs(int flag) override { generateUVs = flag ? 1 : 0; }
    virtual int NumberOfCurves() { return 0; }
    virtual Point3 InterpCurve3D(TimeValue, int, float) { return Point3(); }
    virtual float LengthOfCurve(TimeValue, int) { return 0.0f; }
    // The shape as lines of points (polyshape.h), steps and optimise as there; a shape without
    // lines leaves the PolyShape as it was.
    virtual void MakePolyShape(TimeValue, PolyShape&, int = -1, int = 0) {}

    // The shape's stored settings: renderable flag, thickness and texture-coordinate flag.
    int renderable = 0;
    float thickness = 1.0f;
    int generateUVs = 0;
};
