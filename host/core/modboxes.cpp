/*
 * Turns mouse drags and given values into move, rotate and scale steps on an object's sub-object
 * selection. BeginDrag fixes the time, the axis frame and the node's object matrix and opens an
 * undo hold. Drag then feeds mouse points to a transformer, whose Step returns the change since
 * the last point, in the axis frame. EndDrag accepts the hold and CancelDrag cancels it, while
 * DragBy runs the whole sequence for one value. The dragging flag keeps these calls in order.
 */
#include "modboxes.h"

#include <cmath>
#include <vector>

#include "hold.h"
#include "inode.h"
#include "interface.h"
#include "object.h"
#include "subobjaxis.h"
#include "viewport.h"

namespace {

// Half a degree per pixel: a drag of 20 pixels turns by 10 degrees.
constexpr float RadiansPerPixel = 0.5f * 3.14159265f / 180.0f;
constexpr float ScalePerPixel = 0.01f;
// A scale never turns the selection inside out.
constexpr float SmallestScale = 0.01f;

class AxisCollector : public SubObjAxisCallback {
public:
    void Center(Point3 c, int) override { centres.push_back(c); }
    void TM(Matrix3 tm, int) override { matrices.push_back(tm); }
    std::vector<Point3> centres;
    std::vector<Matrix3> matrices;
};

Point3 PlanePoint(ViewExp* vpt, IPoint2 m) {
    return vpt->SnapScreenPoint(m) * vpt->GetConstructionTM();
}

// The line of sight towards the viewer, in world space.
Point3 TowardsViewer(ViewExp* vpt) {
    return Normalize(VectorTransform(vpt->GetViewTM().Inverse(), Point3(0, 0, 1)));
}

}  // namespace

void Transformer::Begin(ViewExp* vpt, IPoint2 m, const Matrix3& tm) {
    view = vpt;
    last = m;
    axis = tm;
}

void MoveTransformer::Begin(ViewExp* vpt, IPoint2 m, const Matrix3& tm) {
    Transformer::Begin(vpt, m, tm);
    total = Point3(0, 0, 0);
}

Point3 MoveTransformer::Step(IPoint2 m) {
    // The difference of two world points is a direction, so the axis position must not enter;
    // VectorTransform leaves it out.
    const Point3 world = PlanePoint(view, m) - PlanePoint(view, last);
    last = m;
    const Point3 step = VectorTransform(axis.Inverse(), world);
    total += step;
    return step;
}

void RotateTransformer::Begin(ViewExp* vpt, IPoint2 m, const Matrix3& tm) {
    Transformer::Begin(vpt, m, tm);
    total = 0.0f;
}

Quat RotateTransformer::Step(IPoint2 m) {
    // A falling y gives a positive angle, turned about the line of sight.
    const float angle = static_cast<float>(last.y - m.y) * RadiansPerPixel;
    last = m;
    total += angle;
    return Quat(AngAxis(VectorTransform(axis.Inverse(), TowardsViewer(view)), angle));
}

void ScaleTransformer::Begin(ViewExp* vpt, IPoint2 m, const Matrix3& tm) {
    Transformer::Begin(vpt, m, tm);
    total = 1.0f;
}

Point3 ScaleTransformer::Factors(float f) const {
    switch (kind) {
    case ScaleKind::NonUniform:
        return Point3(f, f, 1.0f);
    case ScaleKind::Squash:
        // Keeps the volume: f = 4 gives 0.5, 0.5 and 4, whose product is 1.
        return Point3(1.0f / std::sqrt(f), 1.0f / std::sqrt(f), f);
    case ScaleKind::Uniform:
        break;
    }
    return Point3(f, f, f);
}

Point3 ScaleTransformer::Step(IPoint2 m) {
    // total is the scale since the drag began, while the caller gets only the ratio to the last
    // one: from 1.5, 30 pixels of falling y make 1.8, a step of 1.2. The lower limit also keeps
    // the next division away from zero.
    float next = total + static_cast<float>(last.y - m.y) * ScalePerPixel;
    if (next < SmallestScale) next = SmallestScale;
    last = m;
    const float step = next / total;
    total = next;
    return Factors(step);
}

bool TransformModBox::takeAxis() {
    INode* node = ip->GetSelectedNode(0);
    if (!node) return false;
    time = ip->CurrentTime();
    AxisCollector axes;
    obj->GetSubObjectCenters(&axes, time, node, nullptr);
    if (axes.centres.empty()) return false;
    Point3 centre(0, 0, 0);
    for (const Point3& c : axes.centres) centre += c;
    // The axis sits at the mean of the centres: 0 and 10 along x give 5.
    centre = centre / static_cast<float>(axes.centres.size());
    axisTM = Matrix3();
    // Without the local frame the axes stay those of the world; with it the first matrix speaks
    // for the whole selection.
    if (ip->UseLocalSubObjectFrame()) {
        obj->GetSubObjectTMs(&axes, time, node, nullptr);
        if (!axes.matrices.empty()) axisTM = axes.matrices.front();
    }
    axisTM.SetTrans(centre);
    partTM = node->GetObjectTransform(time);
    return true;
}

bool TransformModBox::BeginDrag(ViewExp* vpt, IPoint2 m) {
    // takeAxis must succeed before the hold opens, since EndDrag and CancelDrag do nothing after a
    // refused drag and would leave it open.
    if (dragging || !takeAxis()) return false;
    dragging = true;
    theHold.Begin();
    obj->SubObjectTransformStart(time);
    GetTransformer().Begin(vpt, m, axisTM);
    return true;
}

void TransformModBox::Drag(IPoint2 m) {
    if (!dragging) return;
    Transform(m);
    ip->RedrawViewports(time);
}

void TransformModBox::EndDrag() {
    if (!dragging) return;
    // Cleared before the calls below, so that a call back into EndDrag or CancelDrag returns at
    // once.
    dragging = false;
    theHold.Accept(UndoText());
    obj->SubObjectTransformFinish(time);
}

void TransformModBox::CancelDrag() {
    if (!dragging) return;
    dragging = false;
    theHold.Cancel();
    obj->SubObjectTransformCancel(time);
}

bool TransformModBox::DragBy(ViewExp* vpt, const Point3& value) {
    // The mouse point is a placeholder: the move, rotate and scale forms of TransformBy use only
    // the value.
    if (!BeginDrag(vpt, IPoint2())) return false;
    TransformBy(value);
    EndDrag();
    return true;
}

HCURSOR MoveModBox::GetTransformCursor() {
    return ip->SystemCursor(SYSCUR_MOVE);
}

void MoveModBox::Transform(IPoint2 m) {
    Point3 step = transformer.Step(m);
    obj->Move(time, partTM, axisTM, step);
}

void MoveModBox::TransformBy(const Point3& value) {
    // The value is a world displacement; Move takes it in the axis frame.
    Point3 step = VectorTransform(axisTM.Inverse(), value);
    obj->Move(time, partTM, axisTM, step);
}

HCURSOR RotateModBox::GetTransformCursor() {
    return ip->SystemCursor(SYSCUR_ROTATE);
}

void RotateModBox::Transform(IPoint2 m) {
    Quat step = transformer.Step(m);
    obj->Rotate(time, partTM, axisTM, step);
}

void RotateModBox::TransformBy(const Point3& degrees) {
    const float radians = 3.14159265f / 180.0f;
    Matrix3 turn =
        RotateXMatrix(degrees.x * radians) * RotateYMatrix(degrees.y * radians) * RotateZMatrix(degrees.z * radians);
    // The world turn seen from the axis's frame.
    Matrix3 rotation = axisTM;
    rotation.NoTrans();
    // Read from left to right: out of the axis frame into the world, the turn, and back again.
    Quat step(rotation * turn * rotation.Inverse());
    obj->Rotate(time, partTM, axisTM, step);
}

HCURSOR ScaleModBox::GetTransformCursor() {
    switch (transformer.kind) {
    case ScaleKind::NonUniform:
        return ip->SystemCursor(SYSCUR_NUSCALE);
    case ScaleKind::Squash:
        return ip->SystemCursor(SYSCUR_SQUASH);
    case ScaleKind::Uniform:
        break;
    }
    return ip->SystemCursor(SYSCUR_USCALE);
}

void ScaleModBox::Transform(IPoint2 m) {
    Point3 step = transformer.Step(m);
    obj->Scale(time, partTM, axisTM, step);
}

void ScaleModBox::TransformBy(const Point3& factors) {
    Point3 step = factors;
    obj->Scale(time, partTM, axisTM, step);
}

HCURSOR SelectModBox::GetTransformCursor() {
    return ip->SystemCursor(SYSCUR_SELECT);
}
