/*
 * Implements the scene objects the host tests work with: a parametric box with mouse creation, a
 * spline that lives and dies with a box, and a set of selectable points. FreshScene clears the
 * scene and installs Lookup, through which the host finds the descriptor that creates an object.
 * The box keeps its dimensions in a parameter block, which the mouse procedure writes and the mesh
 * and spline builds read. The points change only after a snapshot has been offered to the hold, so
 * selections and drags can be undone.
 */
#include "testobjects.h"

#include <algorithm>
#include <cstdlib>

#include "hitlist.h"
#include "hold.h"
#include "interfacecontrols.h"
#include "subobjaxis.h"
#include "viewport.h"

namespace testobjects {
namespace {

// The order must match kWidth, kHeight and kSegs, which index the block. Conversion goes by id
// instead, so the height at index 0 of a version 0 block lands at index 1.
ParamBlockDescID boxDescV1[] = {
    {TYPE_FLOAT, nullptr, 1, 0},
    {TYPE_FLOAT, nullptr, 1, 1},
    {TYPE_INT, nullptr, 1, 2},
};
// Version 0 had the height first and no segments.
ParamBlockDescID boxDescV0[] = {
    {TYPE_FLOAT, nullptr, 1, 1},
    {TYPE_FLOAT, nullptr, 1, 0},
};
ParamVersionDesc boxVersions[] = {{boxDescV0, 2, 0}};
ParamVersionDesc boxCurrent = {boxDescV1, 3, 1};

// One creation runs through point: 0 fixes the corner, 1 sets the width, and later points set the
// height until a click ends it. The corner and its screen position are kept between calls, so the
// single shared instance can serve only one creation at a time.
class BoxCreate : public CreateMouseCallBack {
public:
    TestBox* box = nullptr;
    Point3 first;
    IPoint2 firstScreen;
    int proc(ViewExp* vpt, int msg, int point, int, IPoint2 m, Matrix3& mat) override {
        if (msg == MOUSE_ABORT) return CREATE_ABORT;
        if (msg == MOUSE_FREEMOVE) {
            vpt->ShowSnapPreview(m, m, nullptr, 0);
            return CREATE_CONTINUE;
        }
        if (msg != MOUSE_POINT && msg != MOUSE_MOVE) return CREATE_CONTINUE;
        if (point == 0) {
            box->creation = 1;
            first = vpt->SnapScreenPoint(m);
            firstScreen = m;
            mat.SetTrans(first);
            // Replaces the constructor's width of 10, so the box starts almost without width and
            // grows with the mouse.
            box->pblock->SetValue(kWidth, 0, 0.01f);
            return CREATE_CONTINUE;
        }
        if (point == 1) {
            Point3 p = vpt->SnapScreenPoint(m);
            box->pblock->SetValue(kWidth, 0, std::fabs(p.x - first.x));
            return CREATE_CONTINUE;
        }
        float h = vpt->SnapLength(vpt->DragDistanceAlong(first, Point3(0, 0, 1), firstScreen, m, 1));
        box->pblock->SetValue(kHeight, 0, h);
        if (msg == MOUSE_POINT) {
            box->creation = 0;
            return CREATE_STOP;
        }
        return CREATE_CONTINUE;
    }
};
BoxCreate boxCreate;

class BoxClassDesc : public PluginClassDescriptor {
public:
    int IsPublicClass() override { return 1; }
    // The pointer is converted to Animatable before it becomes void, so whoever receives it must
    // cast it back to exactly that type.
    void* CreateInstanceForHost(BOOL) override { return static_cast<Animatable*>(new TestBox()); }
    const TCHAR* GetClassNameText() override { return "TestBox"; }
    SClass_ID GetSuperClassCode() override { return GeomObjectSuperClass; }
    Class_ID GetClassIdentifier() override { return TestBoxClassID; }
    const TCHAR* GetCategoryText() override { return "Tests"; }
};
BoxClassDesc boxDesc;

class FollowerClassDesc : public PluginClassDescriptor {
public:
    int IsPublicClass() override { return 1; }
    void* CreateInstanceForHost(BOOL) override { return static_cast<Animatable*>(new Follower()); }
    const TCHAR* GetClassNameText() override { return "Follower"; }
    SClass_ID GetSuperClassCode() override { return ShapeSuperClass; }
    Class_ID GetClassIdentifier() override { return FollowerClassID; }
    const TCHAR* GetCategoryText() override { return "Tests"; }
};
FollowerClassDesc followerDesc;

class WatcherClassDesc : public PluginClassDescriptor {
public:
    int IsPublicClass() override { return 0; }
    void* CreateInstanceForHost(BOOL) override { return static_cast<Animatable*>(new Watcher()); }
    const TCHAR* GetClassNameText() override { return "Watcher"; }
    SClass_ID GetSuperClassCode() override { return GeomObjectSuperClass; }
    Class_ID GetClassIdentifier() override { return WatcherClassID; }
    const TCHAR* GetCategoryText() override { return "Tests"; }
};
WatcherClassDesc watcherDesc;

}  // namespace

int followerPending = 0;

TestBox::TestBox() {
    MakeRefByID(ForeverInterval, 0, CreateParameterBlock(boxDescV1, 3, 1));
    pblock->SetValue(kWidth, 0, 10.0f);
    pblock->SetValue(kHeight, 0, 5.0f);
    pblock->SetValue(kSegs, 0, 1);
}

CStr TestBox::GetParameterName(int i) {
    static const char* names[] = {"Width", "Height", "Segs"};
    return i >= 0 && i < 3 ? CStr(names[i]) : CStr("");
}

void TestBox::BuildMesh(TimeValue t) {
    ++builds;
    if (followerPending) {
        // Cleared before the scene is changed, so a build set off by the new node cannot add a
        // second follower. Only direct children of the root are searched; if none holds this box,
        // the request is spent without effect.
        followerPending = 0;
        IObjParam* ip = GetCOREInterface();
        INode* root = ip->RootNode();
        for (int i = 0; i < root->ChildCount(); ++i)
            if (root->ChildNodeAt(i)->GetNodeObject() == this) {
                INode* path = ip->CreateObjectNode(new Follower(this));
                root->ChildNodeAt(i)->AttachChild(path, 1);
                break;
            }
        ip->ReleaseTempNode(root);
    }
    float w = 0, h = 0;
    int segs = 1;
    // Each read narrows ivalid, which ends up as the span over which all three values hold.
    pblock->GetValue(kWidth, t, w, ivalid);
    pblock->GetValue(kHeight, t, h, ivalid);
    pblock->GetValue(kSegs, t, segs, ivalid);
    // A block converted from version 0 has no old value for this parameter and can give 0, which
    // would make q % segs divide by zero.
    if (segs < 1) segs = 1;
    mesh.setNumVerts(8);
    // The bits of i choose the corner: 5 is binary 101, so vertex 5 lies at (w, 0, h). The quads
    // below rely on this numbering and list their corners so that the faces point outward.
    for (int i = 0; i < 8; ++i) mesh.setVert(i, (i & 1) ? w : 0.0f, (i & 2) ? w : 0.0f, (i & 4) ? h : 0.0f);
    static const int quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    mesh.setNumFaces(12);
    // Quad q becomes triangles 2q and 2q + 1, split along its first and third corners. With 4
    // segments the sides get material ids 0, 1, 2, 3, 0, 1.
    for (int q = 0; q < 6; ++q) {
        mesh.faces[2 * q].setVerts(quads[q][0], quads[q][1], quads[q][2]);
        mesh.faces[2 * q + 1].setVerts(quads[q][0], quads[q][2], quads[q][3]);
        mesh.faces[2 * q].setMatID(static_cast<MtlID>(q % segs));
        mesh.faces[2 * q + 1].setMatID(static_cast<MtlID>(q % segs));
    }
}

CreateMouseCallBack* TestBox::GetCreateMouseCallBack() {
    boxCreate.box = this;
    return &boxCreate;
}

RefTargetHandle TestBox::Clone(RemapDir& remap) {
    auto* copy = new TestBox();
    // The constructor has already made a default block; replacing it leaves that one without a
    // dependent, so it is deleted.
    copy->ReplaceReference(0, remap.CloneRef(pblock));
    return copy;
}

IOResult TestBox::Load(ILoad* iload) {
    iload->RegisterPostLoadCallback(new ParamBlockPLCB(boxVersions, 1, &boxCurrent, this, 0));
    return IO_OK;
}

Follower::Follower(TestBox* b) {
    ReadyInterpParameterBlock();
    if (b) MakeRefByID(ForeverInterval, 0, b);
}

RefResult Follower::NotifyRefChanged(Interval iv, RefTargetHandle target, PartID& part, RefMessage msg) {
    // The comparison needs box to be still set when the message arrives. After DeleteMe no member
    // may be touched.
    if (msg == REFMSG_TARGET_DELETED && target == box) {
        DeleteMe();
        return REF_STOP;
    }
    return SimpleSpline::NotifyRefChanged(iv, target, part, msg);
}

void Follower::BuildSplineShape(TimeValue t, BezierShape& s) {
    ++builds;
    s.NewShape();
    if (!box) return;
    float w = box->pblock->GetFloat(kWidth, t);
    Spline3D* sp = s.NewSpline(KTYPE_CORNER, KTYPE_BEZIER, PARM_UNIFORM);
    sp->AddKnot(SplineKnot(KTYPE_CORNER, LTYPE_LINE, Point3(0, 0, 0), Point3(0, 0, 0), Point3(0, 0, 0)));
    sp->AddKnot(SplineKnot(KTYPE_CORNER, LTYPE_LINE, Point3(w, 0, 0), Point3(w, 0, 0), Point3(w, 0, 0)));
    sp->ComputeBezPoints();
}

RefTargetHandle Follower::Clone(RemapDir& remap) {
    // The copy follows the same box as the original; the box itself is not cloned.
    auto* copy = new Follower(box);
    SimpleSplineClone(copy, remap);
    return copy;
}

PluginClassDescriptor* TestBoxDesc() {
    return &boxDesc;
}
PluginClassDescriptor* FollowerDesc() {
    return &followerDesc;
}
PluginClassDescriptor* WatcherDesc() {
    return &watcherDesc;
}

PluginClassDescriptor* Lookup(SClass_ID superClass, Class_ID classId) {
    for (PluginClassDescriptor* d : {TestBoxDesc(), FollowerDesc(), WatcherDesc()})
        if (d->GetSuperClassCode() == superClass && d->GetClassIdentifier() == classId) return d;
    return nullptr;
}

void FreshScene() {
    IObjParam* ip = GetCOREInterface();
    standin::ResetScene(ip);
    standin::SetClassLookup(ip, Lookup);
}

}  // namespace testobjects

namespace testobjects {

namespace {

// A change of the dots' points or selection, undone by swapping back.
class DotsRestore : public RestoreObj {
public:
    // Takes the state at construction, so the record must be made before the change. Each swap
    // leaves the other state in the record, which lets one function serve both undo and redo. The
    // pointer is plain, so the dots must outlive the record.
    explicit DotsRestore(Dots* dots) : dots(dots), points(dots->points), selected(dots->selected) {}
    void Restore(int) override { swap(); }
    void Redo() override { swap(); }
    // The hold has closed, so the next drag must take a snapshot of its own.
    void EndHold() override { dots->heldThisDrag = false; }

private:
    void swap() {
        std::swap(points, dots->points);
        std::swap(selected, dots->selected);
    }
    Dots* dots;
    std::vector<Point3> points;
    std::vector<bool> selected;
};

}  // namespace

// A click hits a point when the larger of the x and y offsets is at most 4: offsets of 3 and 4
// hit, 0 and 5 miss. Any other type tests the rectangle between p[0] and p[1], given in either
// order and with its edges included.
int Dots::HitTest(TimeValue, INode* node, int type, int, int flags, IPoint2* p, ViewExp* vpt, ModContext* mc) {
    int found = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        if ((flags & HIT_SELONLY) && !selected[i]) continue;
        if ((flags & HIT_UNSELONLY) && selected[i]) continue;
        IPoint2 s;
        if (!vpt->ProjectToScreen(points[i], s)) continue;
        int distance = 0;
        if (type == HITTYPE_POINT) {
            distance = std::max(std::abs(s.x - p[0].x), std::abs(s.y - p[0].y));
            if (distance > 4) continue;
        } else if (s.x < std::min(p[0].x, p[1].x) || s.x > std::max(p[0].x, p[1].x) || s.y < std::min(p[0].y, p[1].y) ||
                   s.y > std::max(p[0].y, p[1].y)) {
            continue;
        }
        // The index logged here comes back as hitInfo in SelectSubObjects.
        vpt->LogSubObjectHit(node, mc, static_cast<DWORD>(distance), static_cast<DWORD>(i));
        ++found;
        if (flags & HIT_ABORTONHIT) break;
    }
    return found ? 1 : 0;
}

void Dots::ActivateSubobjSel(int newLevel, XFormModes& modes) {
    level = newLevel;
    if (level == 1) modes = XFormModes{moveMode, rotateMode, scaleMode, nullptr, nullptr, selectMode};
}

void Dots::SelectSubObjects(SubObjHitList& hits, BOOL select, BOOL all, BOOL invert) {
    selectCalls.emplace_back(all, invert);
    theHold.Put(new DotsRestore(this));
    // Without all, only the first hit is used. With invert, the point is toggled and select is
    // ignored.
    for (HitRecord* h = hits.First(); h; h = all ? h->Next() : nullptr) {
        const size_t i = h->hitInfo;
        if (i < selected.size()) selected[i] = invert ? !selected[i] : select != 0;
    }
}

void Dots::ClearSubObjectSelection(int) {
    theHold.Put(new DotsRestore(this));
    selected.assign(points.size(), false);
}

std::vector<int> Dots::Selected() const {
    std::vector<int> out;
    for (size_t i = 0; i < selected.size(); ++i)
        if (selected[i]) out.push_back(static_cast<int>(i));
    return out;
}

void Dots::GetSubObjectCenters(SubObjAxisCallback* cb, TimeValue, INode*, ModContext*) {
    for (int i : Selected()) cb->Center(points[i], i);
}

void Dots::GetSubObjectTMs(SubObjAxisCallback* cb, TimeValue, INode*, ModContext*) {
    // Each dot's frame is the world's turned a quarter about z.
    for (int i : Selected()) {
        // SetTrans comes after the rotation and puts the turned frame at the dot. The quarter turn
        // lets a test tell a dot's own axes from the world's.
        Matrix3 tm = RotateZMatrix(1.5707963f);
        tm.SetTrans(points[i]);
        cb->TM(tm, i);
    }
}

void Dots::holdPoints() {
    // Only the first step of a drag makes a record, since a later one would hold points that have
    // already moved. Without an open hold nothing is recorded and the flag stays clear.
    if (heldThisDrag || !theHold.Holding()) return;
    theHold.Put(new DotsRestore(this));
    heldThisDrag = true;
}

void Dots::Move(TimeValue, Matrix3&, Matrix3& axis, Point3& val, BOOL) {
    holdPoints();
    lastAxis = axis;
    // The step is given in the axis system; as a vector it is turned by the axis but not shifted
    // by its position.
    const Point3 world = VectorTransform(axis, val);
    for (int i : Selected()) points[i] += world;
}

void Dots::Rotate(TimeValue, Matrix3&, Matrix3& axis, Quat& val, BOOL) {
    holdPoints();
    lastAxis = axis;
    Matrix3 turn;
    val.MakeMatrix(turn);
    // Points multiply from the left, so this reads in order: into the axis system, turn, and back.
    // With the axis at (10, 0, 0), a half turn about z takes (12, 0, 0) to (2, 0, 0), then (-2, 0,
    // 0), and finally (8, 0, 0).
    const Matrix3 about = axis.Inverse() * turn * axis;
    for (int i : Selected()) points[i] = points[i] * about;
}

void Dots::Scale(TimeValue, Matrix3&, Matrix3& axis, Point3& val, BOOL) {
    holdPoints();
    lastAxis = axis;
    // The axis origin stays put: with it at x = 10, doubling moves a point from 12 to 14.
    const Matrix3 about = axis.Inverse() * ScaleMatrix(val) * axis;
    for (int i : Selected()) points[i] = points[i] * about;
}

}  // namespace testobjects
