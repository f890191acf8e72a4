// Small object classes for the host's own tests: a box built from a three-parameter block with a
// two-click creation procedure, and a follower that references an object and deletes itself with
// it, as a rail-path spline does with its stair.
#pragma once

#include <utility>
#include <vector>

#include "classdesc.h"
#include "inode.h"
#include "interface.h"
#include "mousecallback.h"
#include "quat.h"
#include "simpleobject.h"
#include "simplespline.h"

namespace testobjects {

inline constexpr Class_ID TestBoxClassID(0x7E570001, 0x1);
inline constexpr Class_ID FollowerClassID(0x7E570002, 0x2);
inline constexpr Class_ID WatcherClassID(0x7E570003, 0x3);

enum { kWidth, kHeight, kSegs };

class TestBox : public SimpleObject {
public:
    TestBox();
    Class_ID ClassID() override { return TestBoxClassID; }
    void GetClassName(CStr& name) override { name = "TestBox"; }
    const TCHAR* GetObjectName() override { return "TestBox"; }
    CStr GetParameterName(int i) override;
    void BuildMesh(TimeValue t) override;
    CreateMouseCallBack* GetCreateMouseCallBack() override;
    RefTargetHandle Clone(RemapDir& remap) override;
    IOResult Load(ILoad* iload) override;
    int builds = 0;
};

// A shape that follows a TestBox (reference 0) and goes when the box goes.
class Follower : public SimpleSpline {
public:
    explicit Follower(TestBox* box = nullptr);
    ~Follower() override { DeleteAllRefsFromMe(); }
    Class_ID ClassID() override { return FollowerClassID; }
    void GetClassName(CStr& name) override { name = "Follower"; }
    int NumRefs() override { return 2; }
    RefTargetHandle GetReference(int i) override { return i == 0 ? box : SimpleSpline::GetReference(i); }
    void SetReference(int i, RefTargetHandle t) override {
        if (i == 0)
            box = dynamic_cast<TestBox*>(t);
        else
            SimpleSpline::SetReference(i, t);
    }
    RefResult NotifyRefChanged(Interval iv, RefTargetHandle target, PartID& part, RefMessage msg) override;
    void BuildSplineShape(TimeValue t, BezierShape& shape) override;
    RefTargetHandle Clone(RemapDir& remap) override;
    TestBox* box = nullptr;
    int builds = 0;
};

// An object that references a scene node, as a wall's insertion manager does.
class Watcher : public GeomObject {
public:
    ~Watcher() override { DeleteAllRefsFromMe(); }
    Class_ID ClassID() override { return WatcherClassID; }
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int) override { return node; }
    void SetReference(int, RefTargetHandle t) override { node = dynamic_cast<INode*>(t); }
    INode* node = nullptr;
};

// An object of points with one sub-object level (1, the points): its hit test marks the points
// within 4 pixels of a click or inside a region, its selection and drags keep undo records, and
// it counts its transform starts, finishes and cancels. Its node stays at the identity, so its
// points are in world space.
class Dots : public GeomObject {
public:
    using GeomObject::HitTest;
    explicit Dots(std::vector<Point3> points) : points(std::move(points)), selected(this->points.size(), false) {}
    Class_ID ClassID() override { return Class_ID(0x7E570004, 0x4); }
    const TCHAR* GetObjectName() override { return "Dots"; }
    int HitTest(TimeValue t, INode* node, int type, int crossing, int flags, IPoint2* p, ViewExp* vpt,
                ModContext* mc) override;
    void ActivateSubobjSel(int level, XFormModes& modes) override;
    void SelectSubObjects(SubObjHitList& hits, BOOL select, BOOL all, BOOL invert) override;
    void ClearSubObjectSelection(int level) override;
    void GetSubObjectCenters(SubObjAxisCallback* cb, TimeValue t, INode* node, ModContext* mc) override;
    void GetSubObjectTMs(SubObjAxisCallback* cb, TimeValue t, INode* node, ModContext* mc) override;
    void Move(TimeValue t, Matrix3& partm, Matrix3& axis, Point3& val, BOOL local) override;
    void Rotate(TimeValue t, Matrix3& partm, Matrix3& axis, Quat& val, BOOL local) override;
    void Scale(TimeValue t, Matrix3& partm, Matrix3& axis, Point3& val, BOOL local) override;
    void SubObjectTransformStart(TimeValue) override { ++starts; }
    void SubObjectTransformFinish(TimeValue) override { ++finishes; }
    void SubObjectTransformCancel(TimeValue) override { ++cancels; }
    // The selected indices, ascending.
    std::vector<int> Selected() const;
    // Puts the points before a drag's first step on the hold.
    void holdPoints();

    std::vector<Point3> points;
    std::vector<bool> selected;
    int level = 0;
    int starts = 0, finishes = 0, cancels = 0;
    bool heldThisDrag = false;
    std::vector<std::pair<BOOL, BOOL>> selectCalls;  // (all, invert) of each SelectSubObjects
    Matrix3 lastAxis;
    // The transform modes of level 1 (set by the test): move and select.
    CommandMode* moveMode = nullptr;
    CommandMode* rotateMode = nullptr;
    CommandMode* scaleMode = nullptr;
    CommandMode* selectMode = nullptr;
};

// When set, the next TestBox build (as a stair's first build after its creation makes its rail
// paths) puts a Follower node under the box's node; the build clears it.
extern int followerPending;

PluginClassDescriptor* TestBoxDesc();
PluginClassDescriptor* WatcherDesc();
PluginClassDescriptor* FollowerDesc();
// The class table the tests give the host.
PluginClassDescriptor* Lookup(SClass_ID superClass, Class_ID classId);

// Clears the scene and installs the test classes.
void FreshScene();

}  // namespace testobjects
