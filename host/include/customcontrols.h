// The host's custom controls (spinners, custom edits and buttons, rollup windows). A module
// initialises them once from its entry function with its own handle.
#pragma once

#include "hostapi.h"
#include "wintypes.h"

HOST_API void InitCustomControls(HINSTANCE module);
