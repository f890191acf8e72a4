/*
 * Ties an engine to the window it draws in by subclassing that window, so that input, paint and
 * sound-end messages reach the engine before the window's former procedure sees them. A fixed
 * table maps windows to engines; the window procedure looks up its entry for each message, and an
 * engine without an entry is unbound. Attaching saves the engine's present hook and notify target
 * in the engine's own window state, then installs replacements that hand on to them. Detaching
 * puts them back. No lock guards the table, so attaching, detaching and message handling need to
 * share one thread.
 */
#include "windowbinding.h"

#include <array>

#include <mmsystem.h>

#include "glidera.h"
#include "hotspotactions.h"
#include "navigation.h"

namespace {

// A null window marks a free slot. The entry holds the procedure that was replaced, needed both
// for passing messages on and for undoing the subclass.
struct WindowEntry {
    HWND window = nullptr;
    CGlidera* engine = nullptr;
    WNDPROC previous = nullptr;
    PendingAction pending;
};

// Slots never move, so the pointers LendBinding takes into an entry stay valid until ForgetEntry
// clears the binding.
std::array<WindowEntry, WindowTableSize> windowTable;

WindowEntry* EntryOfWindow(HWND window) {
    // Free slots hold a null window too, so without this test a null handle would match the first
    // free one.
    if (!window) return nullptr;
    for (WindowEntry& entry : windowTable)
        if (entry.window == window) return &entry;
    return nullptr;
}

WindowEntry* EntryOfEngine(const CGlidera* engine) {
    // The window test keeps a null engine from matching a free slot.
    for (WindowEntry& entry : windowTable)
        if (entry.window && entry.engine == engine) return &entry;
    return nullptr;
}

// The engine's actions reach the binding's pending action, owner and refresh through this.
void LendBinding(WindowEntry& entry) {
    CGlidera* engine = entry.engine;
    EngineWindowState& state = engine->WindowState();
    ActionBinding binding;
    // These point into the entry and the engine's state, so changes are seen on both sides. The
    // owner window and message are read here, which is why attaching saves the notify target
    // before it calls this.
    binding.pendingHotSpot = &entry.pending.hotSpot;
    binding.pendingText = &entry.pending.text;
    binding.ownerWindow = state.savedNotifyWindow;
    binding.ownerMessage = state.savedNotifyMessage;
    binding.continuous = &state.continuous;
    binding.engineCursor = &state.engineCursor;
    binding.refresh = [engine] { RefreshView(engine, 2); };
    engine->SetActionBinding(binding);
}

void ForgetEntry(WindowEntry& entry) {
    // The engine must drop its pointers into the slot before the slot is reset and can be given to
    // another engine.
    if (entry.engine) entry.engine->SetActionBinding(ActionBinding{});
    entry = WindowEntry{};
}

void RemoveEntry(WindowEntry& entry) {
    // Only our own procedure is taken out: a later subclass keeps its place.
    if (entry.previous && IsWindow(entry.window) &&
        GetWindowLongPtr(entry.window, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&EngineWindowProc))
        SetWindowLongPtr(entry.window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(entry.previous));
    ForgetEntry(entry);
}

// What waited for a sound or a medium to end.
void RunPendingAction(CGlidera* engine, PendingAction& pending) {
    // Empty text means nothing waits. That also covers a slot reset while the caller still held
    // its reference.
    if (pending.text.empty()) return;
    const std::string text = pending.text;  // the run clears the pending one
    ActivateHotSpot(engine, static_cast<int16_t>(pending.hotSpot), text.c_str());
}

bool Passes(const EngineWindowState& state, UINT message) {
    for (int32_t identifier : state.passThrough)
        if (static_cast<UINT>(identifier) == message) return true;
    return false;
}

// The media object a media-end notice names: the engine's own for a negative index.
MediaObject* EndedObject(CGlidera* engine, LPARAM data) {
    // The high word is read as signed: 0xFFFF becomes -1 and selects the engine's own object,
    // while 0x0002 selects object 2.
    const int16_t index = static_cast<int16_t>(HIWORD(data));
    return index < 0 ? engine->OwnMediaObject() : engine->GetMediaObject(index);
}

LRESULT EngineNotification(CGlidera* engine, PendingAction& pending, WPARAM code, LPARAM data) {
    const EngineWindowState& state = engine->WindowState();
    // The former notify target hears of every notice first, including those ignored below.
    // SendMessage returns only once that window has handled it.
    if (state.savedNotifyMessage)
        SendMessage(state.savedNotifyWindow, static_cast<UINT>(state.savedNotifyMessage), code, data);
    if (code != MediaEndCode || LOWORD(data) != MediaEndKind) return 0;
    // A notice that waited in the queue may be of an object closed since, or of the panorama
    // before a jump: only an object whose playback has ended is closed.
    MediaObject* object = EndedObject(engine, data);
    if (!object || !object->Active() || !object->EndTold()) return 0;
    object->CloseMedia();
    if (object != engine->OwnMediaObject()) {
        engine->WindowState().continuous = 0;
        engine->RunAnimation(0, 1);
    }
    RefreshView(engine, 1);
    RunWhileMediaAreOpen(engine);
    RunPendingAction(engine, pending);
    return 0;
}

int Coordinate(LPARAM lParam, bool high) {
    // The sign must survive, as a captured mouse can lie left of or above the window: a low word
    // of 0xFFFB is -5, not 65531.
    return static_cast<int16_t>(high ? HIWORD(lParam) : LOWORD(lParam));
}

}  // namespace

int AttachToWindow(CGlidera* engine, const int32_t* passThrough) {
    if (!engine || !engine->IsLoaded()) return 0;
    HWND window = engine->DrawWindow();
    if (!window) return 0;
    engine->RunAnimation(2, 2);
    if (EntryOfWindow(window)) return 0;
    WindowEntry* free = nullptr;
    for (WindowEntry& entry : windowTable)
        if (!entry.window) {
            free = &entry;
            break;
        }
    // With the table full, attaching fails before the window's procedure or the engine's hooks are
    // touched.
    if (!free) return 0;
    // Window and engine are recorded before the procedure is swapped in, because EngineWindowProc
    // finds its engine through them.
    free->window = window;
    free->engine = engine;
    free->previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&EngineWindowProc)));
    free->pending = PendingAction{};

    EngineWindowState& state = engine->WindowState();
    engine->GetPresentHook(state.savedPresentHook);
    engine->GetNotifyWindow(state.savedNotifyWindow, state.savedNotifyMessage);
    // An engine that already talks to a window through our message forwards nothing.
    if (state.savedNotifyMessage == static_cast<int32_t>(EngineNotifyMessage)) {
        // If the saved target were this same window, EngineNotification would send the message
        // back to itself without end.
        state.savedNotifyWindow = nullptr;
        state.savedNotifyMessage = 0;
    }
    engine->SetNotifyWindow(window, EngineNotifyMessage);
    engine->SetPresentHook(&PresentHook);
    state.passThrough.clear();
    // The list ends at the first zero, and a null pointer gives an empty list. {256, 257, 0}
    // stores two messages; entries past MaxPassThrough are dropped.
    for (size_t i = 0; passThrough && passThrough[i] && i < MaxPassThrough; ++i)
        state.passThrough.push_back(passThrough[i]);
    LendBinding(*free);
    return 1;
}

int DetachFromWindow(CGlidera* engine) {
    if (!engine || !engine->IsLoaded() || !engine->DrawWindow()) return 0;
    EngineWindowState& state = engine->WindowState();
    // What was saved is put back only by the binding that saved it.
    if (WindowEntry* entry = EntryOfEngine(engine)) {
        // The saved values go back to the engine before they are cleared, and the entry is
        // released last.
        engine->SetPresentHook(state.savedPresentHook);
        engine->SetNotifyWindow(state.savedNotifyWindow, state.savedNotifyMessage);
        state.savedPresentHook = nullptr;
        state.savedNotifyWindow = nullptr;
        state.savedNotifyMessage = 0;
        RemoveEntry(*entry);
    }
    // From here on the work is done for an unbound engine too: motion stops, and mouse capture and
    // cursor confinement are given up.
    state.continuous = 0;
    state.selectedObject = -1;
    engine->RunAnimation(0, 1);
    engine->SetPanRate(0, -1, 0);
    engine->SetTiltRate(0, -1, 0);
    engine->SetRollRate(0, -1, 0);
    engine->SetZoomRate(0, -1, 0);
    ReleaseCapture();
    ClipCursor(nullptr);
    return 1;
}

void ForgetWindowBinding(CGlidera* engine) {
    // Takes out the subclass and the entry only. Unlike DetachFromWindow, it leaves the engine's
    // present hook, notify target and motion as they are.
    if (WindowEntry* entry = EntryOfEngine(engine)) RemoveEntry(*entry);
}

bool IsBoundToWindow(const CGlidera* engine) {
    return EntryOfEngine(engine) != nullptr;
}

CGlidera* EngineOfWindow(HWND window) {
    WindowEntry* entry = EntryOfWindow(window);
    return entry ? entry->engine : nullptr;
}

PendingAction* PendingActionOf(CGlidera* engine) {
    WindowEntry* entry = EntryOfEngine(engine);
    // The pointer is into the table slot, so it should not be kept past a detach, after which the
    // slot may serve another engine.
    return entry ? &entry->pending : nullptr;
}

LRESULT CALLBACK EngineWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowEntry* entry = EntryOfWindow(window);
    if (!entry) return DefWindowProc(window, message, wParam, lParam);
    CGlidera* engine = entry->engine;
    // Copied now because a handler below may reset the entry, which would leave its own field
    // null.
    const WNDPROC previous = entry->previous;
    // A message on the pass-through list skips the engine and goes straight to the former
    // procedure.
    if (!Passes(engine->WindowState(), message)) {
        const int x = Coordinate(lParam, false), y = Coordinate(lParam, true);
        switch (message) {
        case WM_MOVE:
        case WM_SIZE:
        case WM_PAINT:
            RefreshView(engine, 1);
            break;
        case WM_KILLFOCUS:
            // Ends a drag whose real button release may go to another window. It travels the whole
            // procedure chain, and ButtonUp sees position 0, 0.
            SendMessage(window, WM_LBUTTONUP, 0, 0);
            break;
        case WM_KEYDOWN:
            KeyDown(engine, wParam, lParam);
            break;
        case WM_KEYUP:
            KeyUp(engine, wParam, lParam);
            break;
        case WM_MOUSEMOVE:
            MouseMove(engine, x, y, wParam);
            break;
        case WM_LBUTTONDOWN:
            ButtonDown(engine, x, y, wParam);
            break;
        case WM_LBUTTONUP:
            ButtonUp(engine, x, y, wParam);
            break;
        case WM_RBUTTONDOWN:
            RightButtonDown(engine, x, y, wParam);
            break;
        case WM_RBUTTONUP:
            RightButtonUp(engine, x, y, wParam);
            break;
        case WM_LBUTTONDBLCLK:
            DoubleClick(engine, x, y, wParam);
            break;
        case MM_MCINOTIFY:
            // Only a sound that played to its end releases the waiting action; any other outcome
            // just refreshes the view.
            if (wParam == MCI_NOTIFY_SUCCESSFUL) {
                engine->StopSound();
                RunPendingAction(engine, entry->pending);
            } else {
                RefreshView(engine, 2);
            }
            break;
        case WM_NCDESTROY:
            // A window that goes frees its entry; its engine keeps presenting through its state.
            ForgetEntry(*entry);
            break;
        case EngineNotifyMessage:
            // Handled here completely: the former procedure does not see this message unless it is
            // on the pass-through list.
            return EngineNotification(engine, entry->pending, wParam, lParam);
        default:
            break;
        }
    }
    // A gesture may have detached the engine; the procedure recorded at entry still gets it.
    return CallWindowProc(previous, window, message, wParam, lParam);
}

void PresentHook(CGlideraEngine* engine, HWND window, const BITMAPINFOHEADER* header, void* pixels,
                 uint32_t frameCounter, const FrameAnnotation* annotation, const RECT* rectangle) {
    // Works from the engine's state and not from the table, so it needs no entry. A saved hook
    // replaces the engine's own drawing; without one, annotation is dereferenced and must not be
    // null.
    auto* glidera = static_cast<CGlidera*>(engine);
    if (PresentCallback saved = glidera->WindowState().savedPresentHook)
        saved(engine, window, header, pixels, frameCounter, annotation, rectangle);
    else
        glidera->PresentAnnotatedFrame(window, header, pixels, frameCounter, *annotation, rectangle);
}
