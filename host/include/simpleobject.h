// A procedural geometric object whose mesh is rebuilt from its parameter block: reference 0 is
// the block, BuildMesh fills mesh and narrows ivalid to the validity of what it read, and every
// use of the mesh (display, hit testing, snapping, bounds, evaluation, conversion) first calls
// UpdateMesh, which rebuilds when the mesh is not valid at that time.
//
// Stand-in choices:
// - UpdateMesh sets ivalid to forever before BuildMesh, so a BuildMesh that narrows it by its
//   reads leaves exactly the validity of those reads.
// - A change message from any reference (the block) empties ivalid; while the object is the one
//   being edited, InvalidateUI follows so its rollups show the new values.
// - Hit testing: a point within 4 pixels of a projected triangle of the mesh. Snapping: the mesh
//   vertex closest to the cursor within the snap strength.
// - ConvertToType gives a new TriObject with a copy of the mesh for triObjectClassID and
//   defObjectClassID.
#pragma once

#include "hostapi.h"
#include "interval.h"
#include "iparamb.h"
#include "mesh.h"
#include "object.h"
#include "timevalue.h"

class HOST_API SimpleObject : public GeomObject {
public:
    SimpleObject();
    ~SimpleObject() override;

    IParamBlock* pblock = nullptr;
    Mesh mesh;
    Interval ivalid;
    // 1 while the object's creation procedure runs (first click to last).
    int creation = 0;

    virtual void BuildMesh(TimeValue t) = 0;
    void UpdateMesh(TimeValue t);

    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int i) override { return i == 0 ? pblock : nullptr; }
    void SetReference(int i, RefTargetHandle target) override;
    RefResult NotifyRefChanged(Interval changeInt, RefTargetHandle target, PartID& part,
                               RefMessage message) override;
    int NumSubs() override { return 1; }
    Animatable* SubAnim(int i) override { return i == 0 ? pblock : nullptr; }
    CStr SubAnimName(int i) override { return i == 0 ? CStr("Parameters") : CStr(""); }
    IParamArray* GetParamBlock() override { return pblock; }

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
    int CanConvertToType(Class_ID cid) override;
    Object* ConvertToType(TimeValue t, Class_ID cid) override;
    Mesh* GetRenderMesh(TimeValue t, INode* node, int& needDelete) override;

    // The object whose parameters the command panel shows, null when none.
    static SimpleObject* EditedObject();
};

// The host's editable mesh object, the result of converting geometry to a mesh.
class HOST_API TriObject : public GeomObject {
public:
    Mesh mesh;

    Class_ID ClassID() override { return triObjectClassID; }
    void GetClassName(CStr& name) override { name = "Editable Mesh"; }
    const TCHAR* GetObjectName() override { return "Mesh"; }
    int CanConvertToType(Class_ID cid) override { return cid == triObjectClassID; }
    Object* ConvertToType(TimeValue, Class_ID cid) override { return cid == triObjectClassID ? this : nullptr; }
    Mesh* GetRenderMesh(TimeValue, INode*, int& needDelete) override {
        needDelete = 0;
        return &mesh;
    }
    void GetLocalBoundBox(TimeValue, INode*, ViewExp*, Box3& box) override;
    void Deform(Deformer* defProc, int useSel = 0) override;
    RefTargetHandle Clone(RemapDir& remap) override;
    IOResult Save(ISave* isave) override;
    IOResult Load(ILoad* iload) override;
};

HOST_API TriObject* CreateNewTriObject();

// Hit testing and snapping on a mesh drawn with a node's object transform.
HOST_API int HitTestMesh(const Mesh& mesh, const Matrix3& tm, ViewExp* vpt, const IPoint2& p, int pixels);
HOST_API void SnapToMesh(const Mesh& mesh, const Matrix3& tm, ViewExp* vpt, const IPoint2& p, SnapInfo* snap);
