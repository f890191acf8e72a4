// Diagnostic notices to the outside trace viewer program. One way: nothing waits for an answer
// (a viewer that takes more than a second loses the notice) and nothing depends on the viewer
// being there. Never sent while an engine's lock is held.
#pragma once

constexpr const char* TraceWindowClass = "TRV Class";
constexpr const char* TraceWindowTitle = "TRV Window";
constexpr const char* TraceViewerProgram = "TRV.EXE";

// The engine's alarm when it has waited too long for its lock.
constexpr const char* LockAlarm = "\a*";

// Sends the text to the viewer window found by class and, unless the title is null, by title;
// without such a window the viewer program is started and looked for once more, and without one
// then the notice is dropped.
void SendTrace(const char* text, const char* title = TraceWindowTitle);

// The text followed by a line feed.
void SendTraceLine(const char* text);
