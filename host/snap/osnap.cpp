/*
 * Switches snap types on and off and tests whether a point lies near the cursor on the screen.
 */
#include "osnap.h"

#include <cmath>

#include "osnaphit.h"
#include "snapmanager.h"
#include "viewport.h"

Point3 Osnap::ReEvaluate(TimeValue, OsnapHit* hit, Object*) {
    return hit ? hit->GetHitPoint() : Point3();
}

void Osnap::SetActive(int type, bool on) {
    if (type < 0) return;
    // The bits mark types switched off, so those added by growing must be clear to leave lower
    // types active.
    if (type >= off.GetSize()) off.SetSize(type + 1, true);
    off.Set(type, !on);
}

int Osnap::CheckPotentialHit(const Point3* points, int index, const Point2& cursor) const {
    if (!theman || !points || index < 0) return 0;
    ViewExp* view = theman->SnapViewport();
    Point3 screen;
    if (!view || !view->ProjectToScreen(points[index] * theman->SnapObjectTransform(), screen)) return 0;
    return std::hypot(screen.x - cursor.x, screen.y - cursor.y) <= float(theman->HitRadius()) ? 1 : 0;
}
