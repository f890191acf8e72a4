// Running the action texts of hot spots (actiontext.h): sounds through MCI or the system's sound
// service, movies and avatars on their hot spots, movies over the whole window in the engine's own
// media object ("full window", started at once unless "preload", and by #play), jumps to other
// panoramas, programs and documents through the platform's launchers, and the script commands
// #swingto, #pause and #play.
//
// Safety. Programs and documents run only on a user's activation, never in an automatic run. A
// panorama jump of an automatic run is made after the run, when the hot spots it walks are no
// longer needed; such a jump to the panorama that is showing is dropped, and at most
// MaxAutomaticJumps follow one another. A #pause with a number sleeps at most MaxPauseMilliseconds,
// as it blocks the window's thread. Names carried by MCI commands are quoted.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <windows.h>

#include "hotspotrecord.h"

// Flags of ExecuteHotSpot.
constexpr int RunAutomatic = 1;  // only elements with "auto" run
constexpr int RunByUser = 2;     // a user's activation: sent to the owner when one asked for it

constexpr int MaxAutomaticJumps = 8;
constexpr int MaxPauseMilliseconds = 10000;

// What the window binding lends to the actions of its engine; all empty while it is not bound.
struct ActionBinding {
    uint16_t* pendingHotSpot = nullptr;  // the action that waits for a sound or a medium to end
    std::string* pendingText = nullptr;
    HWND ownerWindow = nullptr;  // the notify window and message saved at attachment
    int32_t ownerMessage = 0;
    int32_t* continuous = nullptr;    // the binding's ContinuousFlag
    HCURSOR* engineCursor = nullptr;  // the wait cursor while an action runs, else none
    std::function<void()> refresh;    // the binding's refresh, waiting for its frames
};

// The activity tests: the hot spot becomes inactive when nothing in its text waits for a user
// (only "auto" elements and quoted labels; for the static test also "static" ones and #tag).
void ClearIfAutoOnly(HotSpotRecord& record);
void ClearIfStaticOnly(HotSpotRecord& record);
