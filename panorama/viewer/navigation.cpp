/*
 * Turns keys and mouse messages into rates and view changes on the engine. A button press stores
 * its flags, and perhaps a selected media object, in the engine's window state; MouseMove reads
 * them to choose between dragging the view and moving the object; ButtonUp clears both and zeroes
 * the rates. A press starts an open-ended RunAnimation(-1, 1), which a release ends with
 * RunAnimation(0, 1) unless the state's continuous field is 1, so that field must be settled
 * before the release code runs.
 */
#include "navigation.h"

#include <cmath>
#include <cstdlib>

#include "glidera.h"
#include "hotspotactions.h"

namespace {

// MouseMove reads this so that moving the mouse without a button does not zero the pan rate that
// keeps a tour turning.
bool tourMode = false;

// Same unit as the drag rates, degrees per second; the tour turns at this speed too.
constexpr double KeyRate = 60;

// GetKeyState sets the high bit of its SHORT while the key is down, which makes the value
// negative.
bool Held(int key) {
    return GetKeyState(key) < 0;
}

void SetAllRates(CGlidera* engine, double pan, double tilt, double roll, double zoom) {
    engine->SetPanRate(pan, -1, 0);
    engine->SetTiltRate(tilt, -1, 0);
    engine->SetRollRate(roll, -1, 0);
    engine->SetZoomRate(zoom, -1, 0);
}

// The exact comparison works because a stopped axis is set to a literal 0. KeyUp needs it so that
// releasing one arrow does not halt an axis that is still turning.
bool AllRatesZero(CGlidera* engine) {
    double rates[4] = {};
    engine->GetPanRate(rates[0]);
    engine->GetTiltRate(rates[1]);
    engine->GetRollRate(rates[2]);
    engine->GetZoomRate(rates[3]);
    return rates[0] == 0 && rates[1] == 0 && rates[2] == 0 && rates[3] == 0;
}

// A tour, open media or a press on a media object sets continuous to 1; the animation then
// outlives the button release.
void StopUnlessContinuous(CGlidera* engine) {
    if (engine->WindowState().continuous != 1) engine->RunAnimation(0, 1);
}

// The view rectangle when one is set, else the window's client area.
RECT DragRectangle(CGlidera* engine) {
    RECT rectangle{};
    if (!engine->GetViewRectangle(rectangle)) GetClientRect(engine->DrawWindow(), &rectangle);
    return rectangle;
}

// ClipCursor takes screen coordinates, so both corners are converted from client ones first. The
// capture keeps moves and the release coming to this window for the whole drag.
void CaptureAndClip(CGlidera* engine) {
    HWND window = engine->DrawWindow();
    RECT rectangle = DragRectangle(engine);
    POINT corners[2] = {{rectangle.left, rectangle.top}, {rectangle.right, rectangle.bottom}};
    ClientToScreen(window, &corners[0]);
    ClientToScreen(window, &corners[1]);
    SetCapture(window);
    const RECT screen{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    ClipCursor(&screen);
}

void ReleaseCaptureAndClip() {
    ReleaseCapture();
    ClipCursor(nullptr);
}

// A negative index means that nothing is selected. The null result is what sends MouseMove to the
// view drag instead of AvatarGesture.
MediaObject* SelectedObject(CGlidera* engine) {
    const int32_t selected = engine->WindowState().selectedObject;
    return selected < 0 ? nullptr : engine->GetMediaObject(static_cast<int16_t>(selected));
}

void RestartCells(MediaObject& object, double columnRate, double rowRate) {
    uint32_t lastColumn = 0, lastRow = 0;
    if (object.GetFrameGrid(lastColumn, lastRow) != 0) return;
    object.SetCellAnimation(0, int32_t(lastColumn), columnRate, -1, 0, int32_t(lastRow), rowRate, -1, 0);
}

// A press on a media object selects a movable one for the avatar gestures; with SHIFT its cells
// stand still while the drag chooses them.
void PressOnObject(CGlidera* engine, int index, int x, int y, WPARAM flags) {
    EngineWindowState& state = engine->WindowState();
    MediaObject* object = engine->GetMediaObject(static_cast<int16_t>(index));
    if (object && object->Movable()) {
        state.pressPoint = {x, y};
        state.selectedObject = index;
        // Cleared on each press on a movable object, so a plain drag cannot restart cells with the
        // rates of an earlier SHIFT press.
        state.cellRatesSaved = false;
        if (flags & MK_SHIFT) {
            // The rates are read before the cells are stopped below, so that ButtonUp can hand
            // them to RestartCells.
            state.savedCellRates[0] = object->CellRates()[0];
            state.savedCellRates[1] = object->CellRates()[1];
            state.cellRatesSaved = true;
            uint32_t lastColumn = 0, lastRow = 0;
            if (object->GetFrameGrid(lastColumn, lastRow) == 0)
                object->SetCellAnimation(0, int32_t(lastColumn), 0, 0, 0, int32_t(lastRow), 0, 0, 0);
        }
    }
    // Set for a fixed object too, so StopUnlessContinuous leaves the animation running after the
    // release.
    state.continuous = 1;
}

// At an edge of the rectangle the view and the object pan (or tilt) together, unless the view
// cannot turn that way.
double EdgeRate(int at, int low, int high, double minimum, double maximum) {
    // A zero limit on either side counts as a locked axis. Otherwise, between 0 and 320, x = 0
    // gives 45, x = 319 gives -45 and x = 100 gives 0. The high edge starts one pixel early
    // because the clipped cursor cannot reach the rectangle's right or bottom coordinate.
    if (minimum == 0 || maximum == 0) return 0;
    if (at <= low) return 45;
    if (at >= high - 1) return -45;
    return 0;
}

void AvatarGesture(CGlidera* engine, MediaObject& object, const RECT& rectangle, int x, int y) {
    const EngineWindowState& state = engine->WindowState();
    const int32_t press = state.pressFlags;
    // dx grows to the left of the press and dy grows upwards. The divisions below are integer
    // ones: 44 pixels up give cell step 2, and with CONTROL a move of 4 pixels still gives rate 0.
    const int dx = state.pressPoint.x - x, dy = state.pressPoint.y - y;
    if (press & MK_SHIFT) {
        object.SetFrameCell(static_cast<uint32_t>(dy / 15), static_cast<uint32_t>(dx / 15));
        return;
    }
    if (press & MK_CONTROL) {
        object.SetAngularMoveRates(0, 0, dy / 5, -1, 0);
        return;
    }
    // The object's present angles are read for its distance alone: it goes to the cursor's
    // direction and stays as far away as it was. If either lookup fails it stays put.
    double pan = 0, tilt = 0, distance = 0, toPan = 0, toTilt = 0;
    if (object.GetObjectAngles(pan, tilt, distance) == 0 && engine->ScreenToAngles(x, y, toPan, toTilt) == EngineDone)
        object.SetObjectAngles(toPan, toTilt, distance);
    CGlideraEngine::Snapshot snapshot{};
    if (!engine->TakeSnapshot(snapshot)) return;
    const ViewLimits& limits = snapshot.limits;
    const double panRate = EdgeRate(x, rectangle.left, rectangle.right, limits.panMinimum, limits.panMaximum);
    const double tiltRate = EdgeRate(y, rectangle.top, rectangle.bottom, limits.tiltMinimum, limits.tiltMaximum);
    engine->SetPanRate(panRate, -1, 0);
    engine->SetTiltRate(tiltRate, -1, 0);
    // The object gets the same rates as the view, so the two turn together while the cursor rests
    // at an edge.
    object.SetAngularMoveRates(panRate, tiltRate, 0, -1, 0);
}

// The closing SetView puts the view on the exact start values wherever the two swings ended.
// RefreshView then runs just two frames, so the open-ended animation is started again when
// continuous is 1.
void SwingHome(CGlidera* engine) {
    CGlideraEngine::Snapshot snapshot{};
    if (!engine->TakeSnapshot(snapshot)) return;
    const ViewLimits& start = snapshot.limits;
    engine->SwingTo(start.startPan, start.startTilt, start.startRoll, start.startField, 180, 2);
    engine->SwingTo(start.startPan, start.startTilt, start.startRoll, start.startField, 30, 2);
    engine->SetView(start.startPan, start.startTilt, start.startRoll, start.startField, 0);
    RefreshView(engine, 2);
    if (engine->WindowState().continuous == 1) engine->RunAnimation(-1, 1);
}

void ToggleTour(CGlidera* engine) {
    EngineWindowState& state = engine->WindowState();
    if (tourMode) {
        state.continuous = 0;
        engine->SetPanRate(0, -1, 0);
        engine->RunAnimation(0, 1);
    } else {
        state.continuous = 1;
        // The negative rate turns the view the way a held right arrow does.
        engine->SetPanRate(-KeyRate, -1, 0);
        engine->RunAnimation(-1, 1);
    }
    tourMode = !tourMode;
}

// Multiplying by the absolute value squares the offset but keeps its sign. For 0 to 320 the centre
// is 160: at 80 the scaled offset is 6.5 and the result 42, at 240 it is -42. Low coordinates give
// positive rates, like the left and up arrows.
int Axis(int low, int high, int at) {
    const int centre = low + (high - low) / 2;
    if (centre == low) return 0;
    const double scaled = 13.0 * (centre - at) / (centre - low);
    return static_cast<int>(scaled * std::abs(scaled));
}

}  // namespace

bool TourMode() {
    return tourMode;
}

void RunWhileMediaAreOpen(CGlidera* engine) {
    bool open = false;
    // The first null ends the walk, so the media objects must have consecutive indices from 0.
    for (int16_t i = 0; MediaObject* object = engine->GetMediaObject(i); ++i) open = open || object->Active();
    if (!open) return;
    engine->WindowState().continuous = 1;
    engine->RunAnimation(-1, 1);
}

void SetTourMode(bool on) {
    tourMode = on;
}

DragRates DragRatesAt(const RECT& rectangle, int x, int y) {
    return {Axis(rectangle.left, rectangle.right, x), Axis(rectangle.top, rectangle.bottom, y)};
}

void RefreshView(CGlidera* engine, int mode) {
    if (!engine->OwnMediaObject()->Active()) {
        POINT point{};
        // The view may have moved under a still mouse, so the hover is looked up again from the
        // cursor's present position.
        if (GetCursorPos(&point) && ScreenToClient(engine->DrawWindow(), &point)) engine->HoverAt(point.x, point.y, 1);
    }
    engine->RunAnimation(2, mode);
}

void KeyDown(CGlidera* engine, WPARAM key, LPARAM keyData) {
    // The low word is the key's repeat count. The window's reset command passes 0 here and so gets
    // through.
    if (LOWORD(keyData) > 1) return;
    const bool control = Held(VK_CONTROL), shift = Held(VK_SHIFT);
    switch (key) {
    case VK_SPACE:
        SwingHome(engine);
        return;
    case VK_LEFT:
    case VK_RIGHT: {
        const double sign = key == VK_LEFT ? 1 : -1;
        // Pan and roll share the arrows: CONTROL with SHIFT rolls, either one alone still pans.
        if (control && shift)
            engine->SetRollRate(-sign * KeyRate, -1, 0);
        else
            engine->SetPanRate(sign * KeyRate, -1, 0);
        break;
    }
    case VK_UP:
    case VK_DOWN: {
        const double sign = key == VK_UP ? 1 : -1;
        // CONTROL alone zooms, no CONTROL tilts, and CONTROL with SHIFT sets neither rate.
        if (control && !shift)
            engine->SetZoomRate(-sign * KeyRate, -1, 0);
        else if (!control)
            engine->SetTiltRate(sign * KeyRate, -1, 0);
        break;
    }
    case VK_DELETE:
        // A selection lasts from press to release, so this acts on an object being held.
        // Continuous is cleared first, and RunWhileMediaAreOpen sets it again only if another
        // object is still open.
        if (MediaObject* object = SelectedObject(engine)) {
            object->CloseMedia();
            engine->WindowState().continuous = 0;
            engine->RunAnimation(0, 1);
            RunWhileMediaAreOpen(engine);
            engine->WindowState().selectedObject = -1;
        }
        return;
    case VK_F12:
        ToggleTour(engine);
        return;
    default:
        return;
    }
    engine->RunAnimation(-1, 1);
}

// Both rates that an arrow pair can drive are zeroed, since the modifiers may have changed between
// key down and key up.
void KeyUp(CGlidera* engine, WPARAM key, LPARAM) {
    if (key == VK_LEFT || key == VK_RIGHT) {
        engine->SetPanRate(0, -1, 0);
        engine->SetRollRate(0, -1, 0);
    } else if (key == VK_UP || key == VK_DOWN) {
        engine->SetTiltRate(0, -1, 0);
        engine->SetZoomRate(0, -1, 0);
    } else {
        return;
    }
    if (engine->WindowState().continuous != 1 && AllRatesZero(engine)) engine->RunAnimation(0, 1);
    RefreshView(engine, 2);
}

void ButtonDown(CGlidera* engine, int x, int y, WPARAM flags) {
    // Stored before MouseMove is called below, which takes the buttons and modifiers from here and
    // ignores its own flags.
    engine->WindowState().pressFlags = static_cast<int32_t>(flags);
    int32_t kinds = 0;
    // 0xFFFF means that nothing was hit; kinds comes back as 2 for a media object and 4 for a hot
    // spot. A hit of another kind returns before the mouse is captured.
    const int hit = engine->HitTest(x, y, kinds);
    const bool hotSpot = hit != 0xFFFF && kinds == 4;
    if (hit != 0xFFFF && kinds == 2)
        PressOnObject(engine, hit, x, y, flags);
    else if (hit != 0xFFFF && !hotSpot)
        return;
    CaptureAndClip(engine);
    // A press on a hot spot sets no drag rates, so the view does not start turning under a double
    // click.
    if (!hotSpot) MouseMove(engine, x, y, flags);
    engine->RunAnimation(-1, 1);
}

void MouseMove(CGlidera* engine, int x, int y, WPARAM) {
    const RECT rectangle = DragRectangle(engine);
    // Outside the rectangle nothing changes, so the rates of the last move inside it stay in
    // force.
    if (x < rectangle.left || x > rectangle.right || y < rectangle.top || y > rectangle.bottom) return;
    const DragRates rates = DragRatesAt(rectangle, x, y);
    const int32_t press = engine->WindowState().pressFlags;
    const bool left = press & MK_LBUTTON;
    if (MediaObject* object = SelectedObject(engine)) {
        if (left) AvatarGesture(engine, *object, rectangle, x, y);
        return;
    }
    engine->HoverAt(x, y, left ? 0 : 1);
    if (!left) {
        // This also zeroes the rates of an arrow key that is still held.
        if (!tourMode) SetAllRates(engine, 0, 0, 0, 0);
        return;
    }
    const bool control = press & MK_CONTROL, shift = press & MK_SHIFT;
    // The signs match KeyDown: left of the centre acts like the left arrow, above it like the up
    // arrow.
    if (control && shift) {
        engine->SetRollRate(-rates.pan, -1, 0);
    } else if (control) {
        engine->SetPanRate(rates.pan, -1, 0);
        engine->SetZoomRate(-rates.tilt, -1, 0);
    } else {
        engine->SetPanRate(rates.pan, -1, 0);
        engine->SetTiltRate(rates.tilt, -1, 0);
    }
}

void ButtonUp(CGlidera* engine, int, int, WPARAM flags) {
    EngineWindowState& state = engine->WindowState();
    state.pressFlags = 0;
    if (MediaObject* object = SelectedObject(engine)) {
        // The object must be stopped before selectedObject is reset below, as SelectedObject could
        // not find it afterwards.
        object->SetMoveRates(0, 0, 0, -1, 0);
        object->SetSizeRates(0, 0, 0, -1, 0);
        // Only cells that the press stopped start again: a plain drag leaves them as they run.
        if (state.cellRatesSaved) RestartCells(*object, state.savedCellRates[0], state.savedCellRates[1]);
    }
    state.selectedObject = -1;
    state.cellRatesSaved = false;
    SetAllRates(engine, 0, 0, 0, 0);
    StopUnlessContinuous(engine);
    RefreshView(engine, 2);
    // With the right button still down the capture and clip stay, and RightButtonUp ends them.
    if (!(flags & MK_RBUTTON)) ReleaseCaptureAndClip();
}

void RightButtonDown(CGlidera* engine, int, int, WPARAM flags) {
    engine->WindowState().pressFlags = static_cast<int32_t>(flags);
    CaptureAndClip(engine);
}

void RightButtonUp(CGlidera* engine, int, int, WPARAM flags) {
    engine->WindowState().pressFlags = 0;
    if (!(flags & MK_LBUTTON)) ReleaseCaptureAndClip();
}

void DoubleClick(CGlidera* engine, int x, int y, WPARAM flags) {
    int32_t kinds = 0;
    int hit = engine->HitTest(x, y, kinds);
    if (hit == 0xFFFF) return;
    // A hot spot behind a fixed picture can still be activated.
    if (kinds == 2) {
        MediaObject* object = engine->GetMediaObject(static_cast<int16_t>(hit));
        if (object && !object->Movable()) {
            // The second lookup goes in with kinds at 4, to ask for a hot spot at the same point.
            kinds = 4;
            hit = engine->HitTest(x, y, kinds);
        }
    }
    if (hit == 0xFFFF || kinds != 4) return;
    // Ends the press first, so the action does not run with the mouse captured, the cursor
    // confined or drag rates still set.
    ButtonUp(engine, x, y, flags);
    ActivateHotSpot(engine, static_cast<int16_t>(hit), nullptr);
}

void ActivateHotSpot(CGlidera* engine, int16_t index, const char* text) {
    EngineWindowState& state = engine->WindowState();
    // The engine's cursor field and the cursor on screen can differ, so each is saved and put back
    // by itself.
    const HCURSOR previous = state.engineCursor;
    state.engineCursor = LoadCursor(nullptr, IDC_WAIT);
    const HCURSOR shown = SetCursor(state.engineCursor);
    engine->ExecuteHotSpot(index, text, RunByUser);
    state.engineCursor = previous;
    SetCursor(shown);
}
