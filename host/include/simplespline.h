// A procedural shape whose spline is rebuilt from its parameters, the shape counterpart of
// SimpleObject: reference 0 is the main parameter block (pblock), reference 1 the interpolation
// block (ipblock: steps, optimise, adaptive), and BuildSplineShape fills shape whenever it is not
// valid at the time asked for.
//
// Stand-in choices:
// - UpdateShape sets ivalid to forever before BuildSplineShape, which narrows it by what it reads.
// - A change message from any reference empties ivalid, so the next use rebuilds.
// - Display, hit testing and bounds use the spline sampled at 16 points a segment: a hit is a
//   point within 4 pixels of the sampled polyline (the editable spline hits the same way);
//   snapping goes to the knots.
// - Save and Load write and read nothing: the blocks are saved as references.
#pragma once

#include "hostapi.h"
#include "interval.h"
#include "iparamb.h"
#include "object.h"
#include "spline3d.h"

class HOST_API SimpleSpline : public ShapeObject {
public:
    SimpleSpline();

    IParamBlock* pblock = nullptr;
    IParamBlock* ipblock = nullptr;
    BezierShape shape;
    Interval ivalid;

    // Fills the shape for time t; a class that does not override it keeps an empty shape.
    virtual void BuildSplineShape(TimeValue, BezierShape& ashape) { ashape.NewShape(); }
    void UpdateShape(TimeValue t);
    // Creates the interpolation block (steps 6, optimise 1, adaptive 0) as reference 1.
    void ReadyInterpParameterBlock();
    // Copies this spline's interpolation block (as a clone), shape and settings into dest.
    void SimpleSplineClone(SimpleSpline* dest, RemapDir& remap);

    int NumRefs() override { return 2; }
    RefTargetHandle GetReference(int i) override;
    void SetReference(int i, RefTargetHandle target) override;
    RefResult NotifyRefChanged(Interval changeInt, RefTargetHandle target, PartID& part,
                               RefMessage message) override;
    int NumSubs() override { return 2; }
    Animatable* SubAnim(int i) override { return i == 0 ? static_cast<Animatable*>(pblock) : i == 1 ? ipblock : nullptr; }
    CStr SubAnimName(int i) override;
    IParamArray* GetParamBlock() override { return pblock; }
    IOResult Save(ISave*) override { return IO_OK; }
    IOResult Load(ILoad*) override { return IO_OK; }

    void BeginEditParams(IObjParam* ip, ULONG flags, Animatable* prev) override;
    void EndEditParams(IObjParam* ip, ULONG flags, Animatable* next) override;

    int Display(TimeValue t, INode* node, ViewExp* vpt, int flags) override;
    int HitTest(TimeValue t, INode* node, int type, int crossing, int flags, IPoint2* p,
                ViewExp* vpt) override;
    void Snap(TimeValue t, INode* node, SnapInfo* snap, IPoint2* p, ViewExp* vpt) override;
    void GetWorldBoundBox(TimeValue t, INode* node, ViewExp* vpt, Box3& box) override;
    void GetLocalBoundBox(TimeValue t, INode* node, ViewExp* vpt, Box3& box) override;
    ObjectState Eval(TimeValue t) override;
    Interval ObjectValidity(TimeValue t) override;
    void UpdateValidity(int channel, Interval valid) override;

    int NumberOfCurves() override { return shape.SplineCount(); }
    Point3 InterpCurve3D(TimeValue t, int curve, float param) override;
    float LengthOfCurve(TimeValue t, int curve) override;
    void MakePolyShape(TimeValue t, PolyShape& out, int steps = -1, int optimise = 0) override;
    int ShapeCanMakeBezier() override { return 1; }
    void ShapeToBezier(TimeValue t, BezierShape& out) override;
    int CanConvertToType(Class_ID cid) override { return cid == splineShapeClassID; }
    Object* ConvertToType(TimeValue t, Class_ID cid) override;
};

// The host's editable spline object: a shape holding a BezierShape.
class HOST_API SplineShape : public ShapeObject {
public:
    BezierShape shape;

    Class_ID ClassID() override { return splineShapeClassID; }
    void GetClassName(CStr& name) override { name = "Editable Spline"; }
    const TCHAR* GetObjectName() override { return "Shape"; }
    int NumberOfCurves() override { return shape.SplineCount(); }
    Point3 InterpCurve3D(TimeValue, int curve, float param) override;
    float LengthOfCurve(TimeValue, int curve) override;
    void MakePolyShape(TimeValue t, PolyShape& out, int steps = -1, int optimise = 0) override;
    int ShapeCanMakeBezier() override { return 1; }
    void ShapeToBezier(TimeValue, BezierShape& out) override { out = shape; }
    int HitTest(TimeValue t, INode* node, int type, int crossing, int flags, IPoint2* p, ViewExp* vpt) override;
    void GetLocalBoundBox(TimeValue, INode*, ViewExp*, Box3& box) override { box = shape.BoundingBox(); }
    RefTargetHandle Clone(RemapDir& remap) override;
    IOResult Save(ISave* isave) override;
    IOResult Load(ILoad* iload) override;
};

// 1 when a point of the shape, drawn through tm, lies within 4 pixels of the cursor.
HOST_API int HitTestShape(const BezierShape& shape, const Matrix3& tm, const IPoint2& cursor, const ViewExp& view);

// Chunks of a BezierShape inside an object's data: one chunk per spline.
HOST_API IOResult SaveBezierShape(ISave* isave, BezierShape& shape);
HOST_API IOResult LoadBezierShape(ILoad* iload, BezierShape& shape);
