/*
 * Turns mouse messages in a viewport into sub-object selection or a drag of the transform box. The
 * first click records the start point, and press() chooses Pressed, Picked or Region by hit
 * testing; a move can turn Pressed into Dragging; the next click goes to release(), which ends the
 * drag or selects by region and returns to Idle. Hit tests leave their results in the viewport's
 * hit list, which select() reads, so a successful test must come right before it.
 */
#include "selectionprocessor.h"

#include <cstdlib>

#include "hitlist.h"
#include "hold.h"
#include "interface.h"
#include "modboxes.h"
#include "object.h"
#include "viewport.h"

namespace {

constexpr int DragThreshold = 2;

// Each axis is tested by itself and strictly: from (10, 10), the point (12, 12) has not moved but
// (13, 10) has.
bool Moved(IPoint2 a, IPoint2 b) {
    return std::abs(a.x - b.x) > DragThreshold || std::abs(a.y - b.y) > DragThreshold;
}

bool Adds(int flags) {
    return (flags & MOUSE_CTRL) != 0;
}

bool Removes(int flags) {
    return (flags & MOUSE_ALT) != 0;
}

// The viewport of the window for the time of one call.
class HeldView {
public:
    HeldView(IObjParam* ip, HWND hwnd) : ip(ip), vpt(ip->ViewportOfWindow(hwnd)) {}
    ~HeldView() {
        if (vpt) ip->ReleaseViewport(vpt);
    }
    // A copy would release the same viewport a second time.
    HeldView(const HeldView&) = delete;
    HeldView& operator=(const HeldView&) = delete;
    ViewExp* get() const { return vpt; }

private:
    IObjParam* ip;
    ViewExp* vpt;
};

}  // namespace

int GenModSelectionProcessor::AnyHits(ViewExp* vpt) {
    return vpt ? vpt->SubObjectHitCount() : 0;
}

HCURSOR GenModSelectionProcessor::GetTransformCursor() {
    return box ? box->GetTransformCursor() : ip->SystemCursor(SYSCUR_DEFARROW);
}

int GenModSelectionProcessor::hitAt(ViewExp* vpt, IPoint2 p, int flags) {
    return ip->SubObjectHitTest(ip->CurrentTime(), HITTYPE_POINT, 0, flags, &p, vpt);
}

int GenModSelectionProcessor::hitRegion(ViewExp* vpt) {
    IPoint2 corners[2] = {start, now};
    return ip->SubObjectHitTest(ip->CurrentTime(), HITTYPE_BOX, ip->SelectionCrossing(), 0, corners, vpt);
}

// Call only after a hit test that found something, since the closest hit is dereferenced when all
// is false. Ctrl adds, Alt removes, both together toggle, and neither replaces the old selection.
void GenModSelectionProcessor::select(ViewExp* vpt, int flags, bool all) {
    const int level = ip->GetSubObjectLevel();
    const bool toggle = Adds(flags) && Removes(flags);
    theHold.Begin();
    // The clear shares a hold with the selection below, so both belong to one undo step.
    if (!Adds(flags) && !Removes(flags)) obj->ClearSubObjectSelection(level);
    SubObjHitList* hits = &vpt->SubObjectHitList();
    // Declared outside the branch because hits may point to it until SelectSubObjects returns.
    SubObjHitList closestOnly;
    if (!all) {
        const HitRecord* closest = hits->Closest();
        closestOnly.AddHit(closest->distance, closest->hitInfo, closest->node, closest->modContext);
        hits = &closestOnly;
    }
    // A toggle goes through the object's every-hit path, which alone inverts.
    obj->SelectSubObjects(*hits, !Removes(flags) || toggle, all || toggle, toggle);
    theHold.Accept("Select");
    ip->RedrawViewports(ip->CurrentTime());
}

void GenModSelectionProcessor::clear() {
    theHold.Begin();
    obj->ClearSubObjectSelection(ip->GetSubObjectLevel());
    theHold.Accept("Select");
    ip->RedrawViewports(ip->CurrentTime());
}

void GenModSelectionProcessor::press(ViewExp* vpt, int flags) {
    const bool keys = Adds(flags) || Removes(flags);
    // A plain press on something already selected keeps the whole selection and arms a drag. With
    // Ctrl or Alt held, the press goes on to change the selection instead.
    if (box && !keys && hitAt(vpt, start, HIT_SELONLY | HIT_ABORTONHIT)) {
        state = State::Pressed;
        return;
    }
    if (hitAt(vpt, start, 0)) {
        select(vpt, flags, false);
        // What the press selected may be dragged at once.
        const bool draggable = box && !Removes(flags) && hitAt(vpt, start, HIT_SELONLY | HIT_ABORTONHIT);
        // In Picked, later moves and the release do nothing, as after Alt removed the hit or when
        // there is no box.
        state = draggable ? State::Pressed : State::Picked;
        return;
    }
    state = State::Region;
}

void GenModSelectionProcessor::release(ViewExp* vpt, int flags) {
    switch (state) {
    case State::Dragging:
        box->EndDrag();
        ip->RedrawViewports(ip->CurrentTime());
        break;
    case State::Region:
        // A region within the drag threshold counts as a click on empty space, which clears the
        // selection unless Ctrl or Alt is held.
        if (Moved(start, now)) {
            if (hitRegion(vpt))
                select(vpt, flags, true);
            else if (!Adds(flags) && !Removes(flags))
                clear();
        } else if (!Adds(flags) && !Removes(flags)) {
            clear();
        }
        break;
    // The press has already settled the selection, so the release has nothing to add.
    case State::Pressed:
    case State::Picked:
    case State::Idle:
        break;
    }
    state = State::Idle;
}

int GenModSelectionProcessor::proc(HWND hwnd, int msg, int point, int flags, IPoint2 m) {
    HeldView view(ip, hwnd);
    ViewExp* vpt = view.get();
    if (!vpt) return 0;
    // Set before the dispatch because release() and hitRegion() take the second corner from it.
    now = m;
    switch (msg) {
    case MOUSE_POINT:
        if (point == 0) {
            start = m;
            press(vpt, flags);
            return 1;
        }
        release(vpt, flags);
        return 0;
    case MOUSE_MOVE:
        // Pressed is entered only with a box, so box needs no check here. BeginDrag gets the press
        // point and Drag then gets m, which gives the box both ends of the movement so far. If
        // BeginDrag refuses, the state stays Pressed and the next move tries again.
        if (state == State::Pressed && Moved(start, m) && box->BeginDrag(vpt, start)) state = State::Dragging;
        if (state == State::Dragging) box->Drag(m);
        return 1;
    case MOUSE_ABORT:
        if (state == State::Dragging) {
            box->CancelDrag();
            ip->RedrawViewports(ip->CurrentTime());
        }
        state = State::Idle;
        return 0;
    case MOUSE_FREEMOVE:
        SetCursor(box && hitAt(vpt, m, HIT_SELONLY | HIT_ABORTONHIT) ? box->GetTransformCursor()
                                                                     : ip->SystemCursor(SYSCUR_DEFARROW));
        return 0;
    default:
        return 1;
    }
}
