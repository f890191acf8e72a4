// The host's transform boxes: a drag of the edited object's selected sub-objects with the Move,
// Rotate or Scale tool, turned step by step into the object's Move, Rotate or Scale at the
// sub-object axis. A box's transformer turns the mouse's way from one point to the next into the
// value of one step and keeps the value accumulated since the drag began.
//
// Stand-in choices:
// - The axis is taken once when a drag begins, at the first selected node: its translation is
//   the average of the centres the object reports (GetSubObjectCenters); its rotation is the
//   world's, or with the local reference system (UseLocalSubObjectFrame) that of the first
//   matrix the object reports (GetSubObjectTMs). A drag with nothing selected does not begin.
// - Each step calls the object once with that axis and the node's object transform.
// - Move: the offset between the construction-plane points under the last and the new cursor,
//   in the axis's frame. Rotate: half a degree per pixel of the mouse's way up the screen, about
//   the view's line of sight. Scale: one percent per pixel up the screen, the step the ratio of
//   the new total to the last; uniform scales every axis, non-uniform the axis's x and y, squash
//   z by the factor and x and y by its inverse square root.
// - A drag holds: Begin starts a hold and SubObjectTransformStart; End accepts one undo step
//   with the box's text ("Move", "Rotate", "Scale"), then calls SubObjectTransformFinish (so what
//   the object does there is a step of its own); Cancel cancels the hold (restoring what the drag
//   changed), then calls SubObjectTransformCancel.
// - DragBy runs a whole drag of one exact step: a world offset, turns in degrees about the world's
//   x, y and z (applied in that order), or scale factors along the axis.
// - The select box has no transform: its steps change nothing.
#pragma once

#include "hostapi.h"
#include "interface.h"
#include "ipoint2.h"
#include "matrix3.h"
#include "point3.h"
#include "quat.h"
#include "timevalue.h"
#include "windows.h"

class BaseObject;
class IObjParam;
class ViewExp;

// Where the mouse was: what every transformer keeps between steps.
class HOST_API Transformer {
public:
    virtual ~Transformer() = default;
    virtual void Begin(ViewExp* vpt, IPoint2 m, const Matrix3& axis);

protected:
    ViewExp* view = nullptr;
    IPoint2 last;
    Matrix3 axis;
};

class HOST_API MoveTransformer : public Transformer {
public:
    // The offset in the axis's frame from the last point to m.
    Point3 Step(IPoint2 m);
    Point3 Accumulated() const { return total; }
    void Begin(ViewExp* vpt, IPoint2 m, const Matrix3& axis) override;

private:
    Point3 total;
};

class HOST_API RotateTransformer : public Transformer {
public:
    Quat Step(IPoint2 m);
    // The angle in radians turned since the drag began.
    float Accumulated() const { return total; }
    void Begin(ViewExp* vpt, IPoint2 m, const Matrix3& axis) override;

private:
    float total = 0.0f;
};

enum class ScaleKind { NonUniform, Uniform, Squash };

class HOST_API ScaleTransformer : public Transformer {
public:
    explicit ScaleTransformer(ScaleKind kind = ScaleKind::Uniform) : kind(kind) {}
    Point3 Step(IPoint2 m);
    // The factors for a total factor f.
    Point3 Factors(float f) const;
    float Accumulated() const { return total; }
    void Begin(ViewExp* vpt, IPoint2 m, const Matrix3& axis) override;
    ScaleKind kind;

private:
    float total = 1.0f;
};

class HOST_API TransformModBox {
public:
    TransformModBox(BaseObject* obj, IObjParam* ip) : obj(obj), ip(ip) {}
    virtual ~TransformModBox() = default;
    TransformModBox(const TransformModBox&) = delete;
    TransformModBox& operator=(const TransformModBox&) = delete;

    // False, and no drag, when nothing is selected.
    bool BeginDrag(ViewExp* vpt, IPoint2 m);
    void Drag(IPoint2 m);
    void EndDrag();
    void CancelDrag();
    bool Dragging() const { return dragging; }
    // False when nothing is selected.
    bool DragBy(ViewExp* vpt, const Point3& value);

    virtual Transformer& GetTransformer() = 0;
    virtual HCURSOR GetTransformCursor() = 0;
    virtual const char* UndoText() = 0;

protected:
    // One step of the object's transform to the cursor at m, or by an exact value.
    virtual void Transform(IPoint2 m) = 0;
    virtual void TransformBy(const Point3& value) = 0;

    BaseObject* obj;
    IObjParam* ip;
    TimeValue time = 0;
    Matrix3 partTM;
    Matrix3 axisTM;

private:
    bool takeAxis();
    bool dragging = false;
};

class HOST_API MoveModBox : public TransformModBox {
public:
    using TransformModBox::TransformModBox;
    Transformer& GetTransformer() override { return transformer; }
    HCURSOR GetTransformCursor() override;
    const char* UndoText() override { return "Move"; }

protected:
    void Transform(IPoint2 m) override;
    void TransformBy(const Point3& value) override;

private:
    MoveTransformer transformer;
};

class HOST_API RotateModBox : public TransformModBox {
public:
    using TransformModBox::TransformModBox;
    Transformer& GetTransformer() override { return transformer; }
    HCURSOR GetTransformCursor() override;
    const char* UndoText() override { return "Rotate"; }

protected:
    void Transform(IPoint2 m) override;
    void TransformBy(const Point3& value) override;

private:
    RotateTransformer transformer;
};

class HOST_API ScaleModBox : public TransformModBox {
public:
    ScaleModBox(BaseObject* obj, IObjParam* ip, ScaleKind kind = ScaleKind::Uniform)
        : TransformModBox(obj, ip), transformer(kind) {}
    Transformer& GetTransformer() override { return transformer; }
    HCURSOR GetTransformCursor() override;
    const char* UndoText() override { return "Scale"; }

protected:
    void Transform(IPoint2 m) override;
    void TransformBy(const Point3& value) override;

private:
    ScaleTransformer transformer;
};

class HOST_API SelectModBox : public TransformModBox {
public:
    using TransformModBox::TransformModBox;
    Transformer& GetTransformer() override { return transformer; }
    HCURSOR GetTransformCursor() override;
    const char* UndoText() override { return "Select"; }

protected:
    void Transform(IPoint2) override {}
    void TransformBy(const Point3&) override {}

private:
    MoveTransformer transformer;
};
