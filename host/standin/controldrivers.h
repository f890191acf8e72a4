// The stand-in's custom controls as tests and the shell drive and inspect them: a user's spinner
// change and button click, the interfaces and parameter maps not given back, how often
// InitCustomControls has run, and the mouse messages pages forwarded. RegisterCustomControlClasses
// is InitCustomControls' own work.
#pragma once

#include <vector>

#include "custcont.h"
#include "hostapi.h"
#include "wintypes.h"

// As the user: sets the spinner (within its limits) and notifies, or clicks a custom button.
HOST_API void SimulateSpinnerChange(HWND spinner, float value);
HOST_API void SimulateButtonClick(HWND button);

// Interfaces handed out and not given back yet.
HOST_API int CustomControlsOutstanding();
// Parameter maps made (CreateCPParamMap) and not destroyed yet.
HOST_API int ParamMapsOutstanding();

// How often InitCustomControls has run in this process.
HOST_API int CustomControlsInitCount();

HOST_API void RegisterCustomControlClasses();

// The mouse messages rollup pages passed on to the command panel, in order, and forgetting them.
struct ForwardedPanelMouse {
    HWND page;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};
HOST_API const std::vector<ForwardedPanelMouse>& ForwardedPanelMouseMessages();
HOST_API void ClearForwardedPanelMouseMessages();
