/*
 * Turns picked scene nodes into wall data. Filter and HitTest narrow the nodes to usable ones, and
 * Pick tests the closest hit again before acting on it. A spline pick creates a node, fills its
 * wall and places it, while both attach routes end in AttachWalls, which merges the chosen walls
 * and deletes their nodes. The attach mode and the name dialog's callback live in file-level
 * pointers, so BeginAttachModes must run before StartAttachPick or RunAttachMultiple has any
 * effect.
 */
#include "wall_pick_modes.h"

#include <cmath>
#include <memory>
#include <utility>

#include "custcont.h"
#include "hold.h"
#include "inode.h"
#include "object.h"
#include "polyshape.h"
#include "spline3d.h"
#include "superclass.h"
#include "talvuwall.h"
#include "viewport.h"
#include "wall_object.h"
#include "wall_restore.h"

namespace {

constexpr int PickSplineButton = 3023;
constexpr int AttachButton = 1052;
constexpr int AttachLabel = 30214;
constexpr float FlatTolerance = 0.00001f;
constexpr DWORD ModeRedraw = 8;

// A null page or a missing button is passed over, so a mode can run without its rollup.
void PressButton(HWND page, int id, int pressed) {
    if (!page) return;
    if (ICustButton* button = GetICustButton(GetDlgItem(page, id))) {
        button->SetPressed(pressed);
        ReleaseICustButton(button);
    }
}

void SetCaption(HWND page, int id, const char* text) {
    if (!page) return;
    if (ICustButton* button = GetICustButton(GetDlgItem(page, id))) {
        button->SetText(text);
        ReleaseICustButton(button);
    }
}

// The rebuild and the dependents' change message after a wall took in more.
void Rebuilt(WallObject& wall) {
    wall.WallCommand(WallCmdRebuild, -1, nullptr, Matrix3());
    wall.NotifyDependents(ForeverInterval, PART_GEOM, REFMSG_CHANGE, NOTIFY_ALL, 1);
}

constexpr int AttachMultipleTitle = 40198;
constexpr int AttachMultipleButton = 40199;

// The walls other than the edited one, chosen by name.
class AttachMultipleCallback : public HostSelectByNameCallback {
public:
    explicit AttachMultipleCallback(WallObject* wall) : wall(wall) {}
    const TCHAR* DialogTitle() override { return LoadResText(AttachMultipleTitle); }
    const TCHAR* ButtonText() override { return LoadResText(AttachMultipleButton); }
    BOOL SingleSelect() override { return FALSE; }
    BOOL UseFilter() override { return TRUE; }
    int Filter(INode* node) override { return IsOtherWall(node, wall) ? 1 : 0; }
    BOOL UseProc() override { return TRUE; }
    void Process(Tab<INode*>& nodes) override {
        std::vector<INode*> chosen;
        for (int i = 0; i < nodes.Count(); ++i) chosen.push_back(nodes[i]);
        AttachWalls(*wall, chosen);
    }
    BOOL DoCustomHilite() override { return FALSE; }
    BOOL DoHilite(INode*) override { return FALSE; }
    BOOL ShowHiddenAndFrozen() override { return FALSE; }

private:
    WallObject* wall;
};

std::unique_ptr<AttachPickMode> attachPick;
std::unique_ptr<AttachMultipleCallback> attachMultiple;

// A row's length is the scale along that axis: a row of (0, 2, 0) gives 2.
float RowLength(const Matrix3& m, int row) {
    return Length(m.GetRow(row));
}

}  // namespace

void ShapeToBezierShape(TimeValue t, ShapeObject& shape, BezierShape& out) {
    if (shape.ShapeCanMakeBezier()) {
        shape.ShapeToBezier(t, out);
        return;
    }
    PolyShape lines;
    shape.ShapeToPolyShape(t, lines, -2, 0);
    out = lines;
}

bool IsFlatShape(INode* node, BezierShape* splines) {
    Interface* ip = GetCOREInterface();
    if (!node || !ip) return false;
    Object* obj = node->EvaluateWorldState(0, 1).obj;
    if (!obj || obj->SuperClassID() != ShapeSuperClass) return false;
    auto* shape = dynamic_cast<ShapeObject*>(obj);
    if (!shape) return false;
    BezierShape own;
    // The shape is always built, since the flatness test needs its box; without a caller's target
    // it goes into a local one.
    BezierShape& out = splines ? *splines : own;
    ShapeToBezierShape(ip->GetTime(), *shape, out);
    out.BuildBoundingBox();
    const Box3 box = out.GetBoundingBox();
    // Only the extent in z counts, so a shape lying wholly at z 30 is flat. An empty box fails,
    // which rules out a shape without geometry.
    return !box.IsEmpty() && std::fabs(box.pmax.z - box.pmin.z) < FlatTolerance;
}

INode* NodeShowing(Interface* ip, WallObject* wall) {
    // Compares the node's direct object reference, so a node that reaches the wall only through
    // another object is not found.
    for (INode* n : ip->AllNodes())
        if (n->GetObjectRef() == wall) return n;
    return nullptr;
}

bool IsOtherWall(INode* node, const WallObject* wall) {
    Interface* ip = GetCOREInterface();
    Object* obj = node && ip ? node->GetNodeObject() : nullptr;
    Object* evaluated = obj ? obj->Eval(ip->GetTime()).obj : nullptr;
    // The comparison is between evaluated objects, so a second node that evaluates to the same
    // wall does not count as another one.
    return evaluated && evaluated->ClassID() == WallClassID && evaluated != wall;
}

// Appends to whatever points the wall already has, and relies on AddPoint adding one point at the
// end per call. With 2 points present, a closed spline of 4 knots gives sections 2-3, 3-4, 4-5 and
// 5-2; an open one leaves out the last.
void WallObject::BuildFromSpline(const Spline3D& spline) {
    const int first = static_cast<int>(points.size());
    const int count = spline.KnotCount();
    const TimeValue t = GetCOREInterface() ? GetCOREInterface()->GetTime() : 0;
    for (int i = 0; i < count; ++i) AddPoint(spline.GetKnotPoint(i));
    for (int i = 0; i + 1 < count; ++i) {
        AddSection(first + i, first + i + 1, t);
        JoinSection(-1);
    }
    // A closing section of two points would lie back over the first.
    if (spline.Closed() && count >= 3) {
        AddSection(first + count - 1, first, t);
        JoinSection(-1);
    }
}

int PickSplineMode::Filter(INode* node) {
    if (!IsFlatShape(node)) return 0;
    SetCursor(GetCOREInterface()->SystemCursor(SYSCUR_SELECT));
    return 1;
}

int PickSplineMode::HitTest(IObjParam* ip, HWND hwnd, ViewExp*, IPoint2 m, int) {
    BezierShape splines;
    INode* node = ip->PickNodeAt(hwnd, m, this);
    if (!IsFlatShape(node, &splines) || !splines.GetSpline(0) || splines.GetSpline(0)->KnotCount() < 2) return 0;
    SetCursor(ip->SystemCursor(SYSCUR_SELECT));
    return 1;
}

// Each path returns 1, so a pick that fails ends the mode as well.
int PickSplineMode::Pick(IObjParam* ip, ViewExp* vpt) {
    INode* node = vpt->ClosestHitNode();
    BezierShape splines;
    if (!IsFlatShape(node, &splines) || !splines.GetSpline(0)) return 1;
    SetCaption(page, PickSplineButton, node->GetNodeName());
    auto* wall = dynamic_cast<WallObject*>(ip->CreateNodeAtTransform(Matrix3()));
    if (!wall) return 1;
    const TimeValue t = ip->GetTime();
    Matrix3 tm = node->GetObjectTransform(t);
    Spline3D spline = *splines.GetSpline(0);
    // The node's scale is moved into the knots, because the new node carries none. With row
    // lengths 2, 2 and 1, a knot at (10, 5, 0) goes to (20, 10, 0).
    const Matrix3 scale = ScaleMatrix(Point3(RowLength(tm, 0), RowLength(tm, 1), RowLength(tm, 2)));
    spline.Transform(&scale);
    wall->BuildFromSpline(spline);
    // The centre is in the shape's own axes, so it goes before the shape's rotation.
    const Point3 c = wall->CentrePoints();
    // The centre was measured on knots already scaled, so the scale must leave the matrix before
    // the translation. Otherwise, at scale 2, a centre at 20 would move the node by 40.
    tm.NoScale();
    tm.PreTranslate(c);
    ViewExp* active = ip->ActiveViewport();
    // The transform is set relative to the active viewport's construction plane, so the shape's
    // world transform is first taken into that plane's space.
    ip->SetNodeTransformInPlane(tm * Inverse(active->GetConstructionTransform()));
    ip->ReleaseViewport(active);
    if (INode* made = NodeShowing(ip, wall)) wall->insertManager->BindNode(made, false);
    Rebuilt(*wall);
    ip->ForceFullRedraw(1);
    wall->ResetAndRebuild();
    ip->RedrawViewports(t, ModeRedraw);
    return 1;
}

void PickSplineMode::EnterMode(IObjParam*) {
    current = true;
    PressButton(page, PickSplineButton, 1);
}

void PickSplineMode::ExitMode(IObjParam*) {
    current = false;
    PressButton(page, PickSplineButton, 0);
}

int AttachPickMode::Filter(INode* node) {
    return IsOtherWall(node, wall) ? 1 : 0;
}

int AttachPickMode::HitTest(IObjParam* ip, HWND hwnd, ViewExp*, IPoint2 m, int) {
    return IsOtherWall(ip->PickNodeAt(hwnd, m, this), wall) ? 1 : 0;
}

int AttachPickMode::Pick(IObjParam*, ViewExp* vpt) {
    INode* node = vpt->ClosestHitNode();
    if (wall && IsOtherWall(node, wall)) AttachWalls(*wall, {node});
    return 0;
}

void AttachPickMode::EnterMode(IObjParam*) {
    // EndAttachPick reads this flag to tell whether there is a mode to end.
    current = true;
    PressButton(page, AttachButton, 1);
}

void AttachPickMode::ExitMode(IObjParam*) {
    current = false;
    PressButton(page, AttachButton, 0);
}

void AttachWalls(WallObject& wall, const std::vector<INode*>& nodes) {
    Interface* ip = GetCOREInterface();
    const TimeValue t = ip->GetTime();
    std::vector<std::pair<WallObject*, INode*>> others;
    for (INode* node : nodes) {
        Object* obj = node ? node->GetNodeObject() : nullptr;
        // The evaluated object is used, as in IsOtherWall. Null nodes, objects that are not walls
        // and the receiving wall itself drop out here.
        auto* other = dynamic_cast<WallObject*>(obj ? obj->Eval(t).obj : nullptr);
        if (other && other != &wall) others.emplace_back(other, node);
    }
    // Nothing chosen makes no step.
    if (others.empty()) return;
    // Inside a hold already open the attach is part of that one's step.
    theHold.Begin();
    theHold.Put(new WallRestore(&wall));
    for (const auto& [other, node] : others) {
        // The snapshot put above already covers the receiving wall, so recording is suspended
        // while it takes in the other. It resumes before DeleteNode so that undo can bring the
        // node back. The merge comes first because it still reads that node.
        theHold.Suspend();
        wall.AttachWall(*other, node);
        theHold.Resume();
        ip->DeleteNode(node, 1, 0);
    }
    theHold.Accept(LoadResText(AttachLabel));
    Rebuilt(wall);
    ip->RedrawViewports(t, ModeRedraw);
}

void BeginAttachModes(WallObject* wall) {
    // A mode left from an earlier wall is ended before its object is replaced.
    EndAttachModes();
    attachPick = std::make_unique<AttachPickMode>();
    attachPick->wall = wall;
    attachMultiple = std::make_unique<AttachMultipleCallback>(wall);
}

void EndAttachModes() {
    // The interface holds a plain pointer to the running mode, so the mode must end before the
    // object is destroyed.
    EndAttachPick();
    attachPick.reset();
    attachMultiple.reset();
}

WallObject* AttachingWall() {
    return attachPick ? attachPick->wall : nullptr;
}

void StartAttachPick(HWND page) {
    if (!attachPick) return;
    attachPick->page = page;
    // Ownership stays with attachPick; the interface only borrows the mode.
    GetCOREInterface()->StartPickMode(attachPick.get());
}

void EndAttachPick() {
    Interface* ip = GetCOREInterface();
    // Without the test of current, this would end whatever other pick mode happens to be running.
    if (attachPick && attachPick->current && ip) ip->EndPickMode();
}

void RunAttachMultiple() {
    if (attachMultiple) GetCOREInterface()->RunSelectByNameDialog(attachMultiple.get());
}
