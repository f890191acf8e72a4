// The host's selection processor: the mouse procedure of a sub-object transform mode. It selects
// the edited object's sub-objects through the object's sub-object hit test (Interface::
// SubObjectHitTest) and SelectSubObjects, and drags the selection through the transform box it is
// bound to (none for a mode that only selects).
//
// Stand-in choices (a cycle of two points: the press and the release):
// - A press on a selected sub-object, with a box bound and neither Ctrl nor Alt held, begins a
//   drag at the first move further than two pixels away; the moves are the drag's steps, the
//   release ends it, a right click (or Escape) cancels it.
// - Otherwise a press on a sub-object selects it at once, closest hit first: alone, added with
//   Ctrl, removed with Alt, toggled with both; with a box bound, a drag from there moves it.
// - A press on nothing starts a region: the release selects by the rectangle between the press
//   and the release (SelectionCrossing: what it crosses, or what lies wholly inside), every hit
//   at once, with the same keys; a release where the press was, without Ctrl or Alt, clears the
//   selection.
// - Each change of the selection is one undo step "Select".
// - A move outside a cycle sets the cursor: the box's over a selected sub-object, the arrow
//   elsewhere.
#pragma once

#include "hostapi.h"
#include "ipoint2.h"
#include "mousecallback.h"
#include "windows.h"

class BaseObject;
class IObjParam;
class TransformModBox;
class ViewExp;

class HOST_API GenModSelectionProcessor : public MouseCallBack {
public:
    GenModSelectionProcessor(TransformModBox* box, BaseObject* obj, IObjParam* ip) : box(box), obj(obj), ip(ip) {}
    int proc(HWND hwnd, int msg, int point, int flags, IPoint2 m) override;

    // Whether the last sub-object hit test in the viewport found anything.
    int AnyHits(ViewExp* vpt);
    HCURSOR GetTransformCursor();
    TransformModBox* Box() const { return box; }

private:
    // Pressed: on a selected sub-object, not dragged yet; Picked: a press selected, nothing follows.
    enum class State { Idle, Pressed, Dragging, Region, Picked };
    // A hit test at a point (with the hit flags) or of the region from the press to now.
    int hitAt(ViewExp* vpt, IPoint2 p, int flags);
    int hitRegion(ViewExp* vpt);
    // The viewport's hits into the selection, by the keys held; all takes every hit.
    void select(ViewExp* vpt, int flags, bool all);
    void clear();
    void press(ViewExp* vpt, int flags);
    void release(ViewExp* vpt, int flags);

    TransformModBox* box;
    BaseObject* obj;
    IObjParam* ip;
    State state = State::Idle;
    IPoint2 start;
    IPoint2 now;
};
