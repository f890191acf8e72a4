// Drawing a wall point by point: the create panel's mouse procedure and the Backspace user that
// takes placed points back. While a wall is drawn its last point is the following point, the end
// of the rubber-band section that runs to the cursor.
#pragma once

#include "eventrouter.h"
#include "mousecallback.h"
#include "point3.h"

class ViewExp;
class WallObject;

// Backspace while points are drawn: the last placed point goes and the band runs from the one
// before it.
class WallBackspaceUser : public EventUser {
public:
    void Notify() override;
    WallObject* wall = nullptr;
};

// One set for the module: the creation and the Create Wall mode never run at the same time.
struct WallCreationState {
    // A click or move whose snapped point is exactly this one is ignored.
    Point3 lastCreationPoint;
    WallBackspaceUser backspaceUser;
    // Create Wall mode: the points of the chain in progress, the following point included, and
    // whether a chain was completed since the mode was entered.
    int chainPointCount = 0;
    bool chainMade = false;
    // The Create Wall mode opened the hold that is open; its exit closes it.
    bool modeHoldOpen = false;

    // Binds the Backspace user to the wall and registers it; Stop unregisters it.
    void Start(WallObject* wall);
    void Stop();
};

extern WallCreationState wallCreation;

class WallCreateCallback : public CreateMouseCallBack {
public:
    // Points are snapped in the space of mat, the new node's transform.
    int proc(ViewExp* vpt, int msg, int point, int flags, IPoint2 m, Matrix3& mat) override;
    int override(int) override { return CLICK_DRAG_CLICK; }
    CreateMouseCallBack* Take(WallObject* w) {
        wall = w;
        return this;
    }
    // A wall that goes while it is drawn.
    void Release(WallObject* w);

    WallObject* wall = nullptr;
};

extern WallCreateCallback wallCreateCallback;

// "Weld Point?" answered Yes.
bool UserWantsWeld();
// A click after the first of a chain: the following point becomes a placed point, or, when the
// user agrees to weld it onto an earlier point, the last section ends there; a new following
// point starts the next section. The points are in the construction plane, or in the space that
// space leads from into the world.
void PlaceFollowingPoint(WallObject& wall, ViewExp* vpt, const Point3& p, const Matrix3* space = nullptr);
// Refits the last two sections and marks the last joint for rebuilding.
void RebuildEnds(WallObject& wall);
// The dependents' geometry change and a redraw with the flags.
void NotifyAndRedraw(WallObject& wall, DWORD redrawFlags);
