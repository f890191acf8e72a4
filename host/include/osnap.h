// The base of snap plug-ins. A snap is not an Animatable: its descriptor's CreateInstanceForHost
// hands it out as an Osnap*, and the host ends it with DeleteThis. While the user snaps, the host
// calls SnapToObject for every object a snap accepts (AcceptsObjectClass), with the snap
// manager (snapmanager.h) set to that object's node and viewport; the snap records its hits
// there.
//
// Stand-in choices:
// - Each snap has SnapTypeCount sub-snaps (types); the host switches them on and off with
//   SetActive, all on when the snap is new.
// - CheckPotentialHit projects the object-space point through the manager's object transform
//   and viewport and agrees when it lies within the hit radius of the cursor (the edge
//   included); without a manager it never agrees.
// - The base's ReEvaluate gives the hit's own point.
#pragma once

#include "bitarray.h"
#include "classid.h"
#include "cstr.h"
#include "hostapi.h"
#include "ipoint2.h"
#include "point2.h"
#include "point3.h"
#include "superclass.h"
#include "timevalue.h"
#include "wintypes.h"

class Object;
class OsnapHit;
class OsnapMarker;
class SnapManager;

class HOST_API Osnap {
public:
    Osnap() = default;
    Osnap(const Osnap&) = delete;
    Osnap& operator=(const Osnap&) = delete;
    virtual ~Osnap() = default;
    virtual void DeleteThis() { delete this; }

    // The hit's point at another time, in the object's space.
    virtual Point3 ReEvaluate(TimeValue t, OsnapHit* hit, Object* obj);
    virtual int SnapTypeCount() = 0;
    // Writes the snap's class id and returns where it wrote it.
    virtual Class_ID* SnapClassIdentifier(Class_ID* id) = 0;
    virtual const CStr* SnapTypeName(int type) = 0;
    virtual bool AcceptsObjectClass(SClass_ID superClass, Class_ID classId) = 0;
    virtual OsnapMarker* SnapTypeMarker(int type) = 0;
    virtual HBITMAP SnapImageStrip() = 0;
    virtual HBITMAP SnapMaskStrip() = 0;
    virtual void SnapToObject(Object* obj, IPoint2* cursor, TimeValue t) = 0;
    virtual WORD SnapTypeAccelerator(int type) = 0;

    // Nonzero when the user has that type switched on.
    int GetActive(int type) const { return type >= 0 && !off[type] ? 1 : 0; }
    void SetActive(int type, bool on);
    // Nonzero when points[index] lies near the cursor on the screen.
    int CheckPotentialHit(const Point3* points, int index, const Point2& cursor) const;

    // The host's: the manager that snaps this snap's objects.
    void SetManager(SnapManager* manager) { theman = manager; }
    SnapManager* Manager() const { return theman; }

private:
    SnapManager* theman = nullptr;
    BitArray off;  // the types switched off
};
