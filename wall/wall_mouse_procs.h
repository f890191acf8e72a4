// The mouse procedures of the wall's editing modes, one object per mode: each works on the wall
// it was made for, in the viewport of the window the host names.
#pragma once

#include "interface.h"
#include "mousecallback.h"

class ViewExp;
class WallObject;

class WallMouseProc : public MouseCallBack {
public:
    explicit WallMouseProc(WallObject* wall) : edited(wall) {}
    int proc(HWND hwnd, int msg, int point, int flags, IPoint2 m) override;

protected:
    virtual int handle(Interface& ip, ViewExp* vpt, HWND hwnd, int msg, int point, int flags, IPoint2 m) = 0;
    WallObject& w() { return *edited; }

    WallObject* edited;
};

// Joins two vertices by a new section; a dotted band runs from the first to the cursor.
class ConnectMouseProc : public WallMouseProc {
public:
    using WallMouseProc::WallMouseProc;
    int override(int) override { return CLICK_DRAG_CLICK; }

protected:
    int handle(Interface& ip, ViewExp* vpt, HWND hwnd, int msg, int point, int flags, IPoint2 m) override;

private:
    void band(HWND hwnd) const;

    int first = -1;
    IPoint2 bandStart;
    IPoint2 bandEnd;
    bool bandShown = false;
};

// Drops a new vertex onto the section clicked, where the click meets its path.
class RefineMouseProc : public WallMouseProc {
public:
    using WallMouseProc::WallMouseProc;

protected:
    int handle(Interface& ip, ViewExp* vpt, HWND hwnd, int msg, int point, int flags, IPoint2 m) override;
};

// Splits the section clicked at the snapped point.
class SegmentBreakMouseProc : public WallMouseProc {
public:
    using WallMouseProc::WallMouseProc;

protected:
    int handle(Interface& ip, ViewExp* vpt, HWND hwnd, int msg, int point, int flags, IPoint2 m) override;
};

// Inserts vertices into a section, each following the cursor until the next click; an abort
// keeps the placed ones (the floating one goes) as one undo step. A cycle of one insertion
// leaves the wall as it was.
class InsertMouseProc : public WallMouseProc {
public:
    using WallMouseProc::WallMouseProc;
    int override(int) override { return CLICK_DRAG_CLICK; }
    // The end of a cycle, also when the mode is left during one: the inserted points are kept or
    // taken back and the hold the mode opened is closed.
    void finish();

    bool inserting = false;
    // The hold open now was begun by the mode.
    bool ownsHold = false;

protected:
    int handle(Interface& ip, ViewExp* vpt, HWND hwnd, int msg, int point, int flags, IPoint2 m) override;

private:
    void followCursor(ViewExp* vpt, IPoint2 m, const Matrix3& objectTM);
    void rebuild();

    int section = -1;
    int count = 0;
};

// Adds a knot to the profile of a section whose profile is selected and drags it until the next
// click, in the plane of that profile.
class ProfileInsertMouseProc : public WallMouseProc {
public:
    using WallMouseProc::WallMouseProc;
    // The end of an insertion: it is kept as one undo step; a hold opened for an insertion that
    // did not take place is cancelled.
    void finish();

    bool inserting = false;

protected:
    int handle(Interface& ip, ViewExp* vpt, HWND hwnd, int msg, int point, int flags, IPoint2 m) override;

private:
    bool viewFaces(Interface& ip, ViewExp* vpt) const;
    // The cursor's snapped point in the section's profile plane; false without the section.
    bool planePoint(Interface& ip, ViewExp* vpt, IPoint2 m, Point3& p) const;
    void follow(Interface& ip, ViewExp* vpt, IPoint2 m);

    int section = -1;
    int knot = -1;
    bool ownsHold = false;
};
