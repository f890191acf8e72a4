// The stand-in interface's own controls, for tests and the shell; not part of the host's
// contract: what the interface recorded (prompts, redraws, progress, handed-out nodes and
// viewports) and the calls that drive it as the application or the user would.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "hostapi.h"
#include "interface.h"

class PluginClassDescriptor;

namespace standin {

// Every prompt shown, pushed or timed, and every progress title, in order; and the prompt shown now.
HOST_API const std::vector<std::string>& PromptHistory(Interface* ip);
HOST_API std::string GetPrompt(Interface* ip);

// Redraws so far, and the flags of the last one.
HOST_API int RedrawCount(Interface* ip);
HOST_API DWORD LastRedrawFlags(Interface* ip);

// Every FlagNodeForeground call: its time and switch.
HOST_API const std::vector<std::pair<TimeValue, int>>& ForegroundFlags(Interface* ip);

// Root nodes and viewports handed out and not given back yet.
HOST_API int OpenTempNodes(Interface* ip);
HOST_API int OpenViewports(Interface* ip);

// The updates of the progress started last, and whether it runs.
HOST_API const std::vector<int>& ProgressUpdates(Interface* ip);
HOST_API int ProgressActive(Interface* ip);

// The reference system's transform centre: sub-objects in their local frames or in the world's.
HOST_API void SetUseLocalSubObjectFrame(Interface* ip, int local);
HOST_API void SetActiveViewport(Interface* ip, int i);
// The folders MapPathAt answers, in order.
HOST_API void SetMapPaths(Interface* ip, const std::vector<std::string>& folders);

// The modules' classes that CreateInstance and the scene file reach (the class registry's lookup).
using ClassLookup = std::function<PluginClassDescriptor*(SClass_ID, Class_ID)>;
HOST_API void SetClassLookup(Interface* ip, ClassLookup lookup);
HOST_API PluginClassDescriptor* FindClass(Interface* ip, SClass_ID superClass, Class_ID classId);

// The pick mode on top of the command modes, null for none; and a click in the viewport's window
// during it, as the user: 1 when the mode ended, 0 when it took the pick and goes on, -1 when its
// hit test found nothing there (or no pick mode is on).
HOST_API HostPickModeCallback* GetPickMode(Interface* ip);
HOST_API int PickClick(Interface* ip, ViewExp* vpt, IPoint2 m);
// The cursor moved to the point during the pick mode, as the user: the cursor the host sets there
// (SetCursor) and answers; null when no pick mode is on.
HOST_API HCURSOR PickMove(Interface* ip, ViewExp* vpt, IPoint2 m);

// The panel windows registered now, in the order registered.
HOST_API const std::vector<HWND>& PanelWindows(Interface* ip);

// The first node whose object is obj.
HOST_API INode* FindNodeOfObject(Interface* ip, ReferenceTarget* obj);
// Deletes the node, and its object too when no other node shows it (so the object's other
// dependents hear REFMSG_TARGET_DELETED).
HOST_API void DeleteNodeAndObject(Interface* ip, INode* node);

// The object being created or edited, and the node made for it while it is created.
HOST_API void SetEditedObject(Interface* ip, BaseObject* obj);
HOST_API BaseObject* GetEditedObject(Interface* ip);
HOST_API void SetCreationNode(Interface* ip, INode* node);
HOST_API INode* CreationNode(Interface* ip);

// Deletes every node and object, empties the undo stacks, and resets time and selection.
HOST_API void ResetScene(Interface* ip);
// Empties the scene and the undo stacks like ResetScene but deletes nothing: for when the modules
// whose objects the scene holds may already be unloaded. What it drops stays allocated (and
// reachable) until the process ends.
HOST_API void AbandonScene(Interface* ip);

}  // namespace standin
