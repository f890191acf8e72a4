// The binding of viewer engines to the windows they draw into. AttachToWindow puts
// EngineWindowProc in front of the window's procedure, sends the engine's notifications to the
// window (message EngineNotifyMessage) and presents its frames through PresentHook;
// DetachFromWindow undoes all three. The table holds 32 bindings for the whole module; only window
// threads touch it.
//
// Each binding has its pending action: the rest of a hot spot's action text that waits for a
// sound or a medium to end. The whole text is kept, however long. The binding lends it to the
// engine's actions with the saved owner and the refresh; a successful MM_MCINOTIFY closes the
// sound and runs what waits, and a double click on a hot spot runs its action as the user's. The
// end of a media object (notice MediaEndCode, MediaEndKind with the object's index in the high
// word, negative for the engine's own full-window object) closes it and runs what waits; a notice
// that waited in the queue while its object was closed, restarted or replaced by a jump's is
// dropped.
#pragma once

#include <cstdint>
#include <string>

#include <windows.h>

#include "glideraengine.h"

class CGlidera;

constexpr UINT EngineNotifyMessage = 1375;
constexpr WPARAM MediaEndCode = 2;
constexpr WORD MediaEndKind = 32;
constexpr int WindowTableSize = 32;
constexpr size_t MaxPassThrough = 31;

struct PendingAction {
    uint16_t hotSpot = 0;
    std::string text;  // empty: nothing pending
};

// 1 bound, 0 refused: no panorama, no draw window, the window already bound or the table full.
// The pass-through list ends at its 0 (or after 31 identifiers); null gives an empty one.
int AttachToWindow(CGlidera* engine, const int32_t* passThrough);
// 1 done, 0 refused (no panorama or no draw window). An engine that is not bound keeps its
// present hook and notify window; its motions and the mouse capture stop all the same.
int DetachFromWindow(CGlidera* engine);
bool IsBoundToWindow(const CGlidera* engine);
// Forgets the engine's binding whatever its state, restoring the window's procedure: for an
// engine that goes away.
void ForgetWindowBinding(CGlidera* engine);

LRESULT CALLBACK EngineWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PresentHook(CGlideraEngine* engine, HWND window, const BITMAPINFOHEADER* header, void* pixels,
                 uint32_t frameCounter, const FrameAnnotation* annotation, const RECT* rectangle);

// The engine bound to the window, or null; the pending action of the engine's binding, or null.
CGlidera* EngineOfWindow(HWND window);
PendingAction* PendingActionOf(CGlidera* engine);
