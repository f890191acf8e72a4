// What an engine keeps of its binding to a window: the messages it leaves alone, what the binding
// replaced, and the state of the gestures in progress. Only the window's thread touches it, but
// the present hook that the render thread calls is saved before the engine's hook is switched.
#pragma once

#include <cstdint>
#include <vector>

#include <windows.h>

#include "glideraengine.h"

struct EngineWindowState {
    int32_t continuous = 0;  // 1 while the animation keeps running for media or the tour
    std::vector<int32_t> passThrough;
    PresentCallback savedPresentHook = nullptr;
    HWND savedNotifyWindow = nullptr;
    int32_t savedNotifyMessage = 0;
    int32_t pressFlags = 0;          // MK_ flags of the last button press
    POINT pressPoint{};              // where the left button went down on a movable media object
    int32_t selectedObject = -1;     // the media object being dragged, -1 when none
    bool cellRatesSaved = false;     // the press (with SHIFT) stopped its cells, to restart on release
    double savedCellRates[2] = {};   // its column and row rates at that press
    HCURSOR engineCursor = nullptr;  // the wait cursor while an action runs
};
