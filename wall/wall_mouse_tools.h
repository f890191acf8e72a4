// What the wall's mouse procedures share: the nearest sub-object under the cursor, points from the
// screen into the wall's object space and back, the dotted rubber band and the modes' cursors.
#pragma once

#include "interface.h"
#include "ipoint2.h"
#include "matrix3.h"
#include "point3.h"
#include "windows.h"

class ViewExp;
class WallObject;

// The index of the element nearest the cursor at the wall's level, or at the given level
// (1 to 6) for the length of the test; -1 when nothing is hit. An arc handle's hit (10000 and
// above) gives its section. flags: 0 for clicks, HIT_ABORTONHIT for cursor tests.
int ClosestSubObjectHit(WallObject& wall, ViewExp* vpt, IPoint2 m, int flags, int level = 0);

// A point of the construction plane (or of the space that space leads from into the world) on
// the screen, one pixel right of and below where the transform puts it; false behind the eye.
bool ProjectToScreen(ViewExp* vpt, const Point3& p, IPoint2& screen, const Matrix3* space = nullptr);

// A dotted white line in XOR: drawn again, it is gone.
void DrawXorLine(HWND window, IPoint2 from, IPoint2 to);

// The module's cursor with that id; 0 the system arrow.
void SetModeCursor(int id);

// The object space of the edited wall's node, the host's first selected node; identity with none.
Matrix3 EditedObjectTransform(Interface& ip);
// The cursor's snapped point on the construction plane, in the object space objectTM leads from.
Point3 SnappedObjectPoint(ViewExp* vpt, IPoint2 m, const Matrix3& objectTM);

// A refine, insert or break too near a section's end: the prompt, a beep and a redraw.
void ReportTooCloseToEnd(Interface& ip);

// The viewport of the procedure's window (the active one for another), given back by its end.
class ModeViewport {
public:
    ModeViewport(Interface& ip, HWND window);
    ~ModeViewport();
    ModeViewport(const ModeViewport&) = delete;
    ModeViewport& operator=(const ModeViewport&) = delete;
    ViewExp* get() const { return vpt; }

private:
    Interface& ip;
    ViewExp* vpt;
};
