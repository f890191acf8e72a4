// The host's creation command: a command mode (class CREATE_COMMAND) that makes objects of one
// class through its descriptor and lets their creation mouse procedures build them from the
// mouse in the viewports (standin/mousedriver.h).
//
// The first mouse message in a viewport makes the object, opens an undo hold and the object's
// creation panel (BeginEditParams with BEGIN_EDIT_CREATE). The first click makes the node and
// selects it before the procedure hears the click; after every call the procedure's matrix
// becomes the node's transform (at the current time, animation suspended and off). When the
// procedure completes, the node is selected and the viewports are redrawn, which builds the new
// object while it is still being edited; then the object leaves the command panel (EndEditParams
// with END_EDIT_REMOVEUI). The whole creation, with whatever the object made while it built, is
// one undo step labelled "Create". When the procedure aborts (an abort answered with
// CREATE_CONTINUE counts as one), or the command is left with an object unfinished, nothing of
// that creation stays. The command stays for the next object; a right click outside a cycle
// leaves it.
//
// CreateByClicks runs the command for one object: a click for each point, then a right click when
// the clicks run out with the object unfinished.
#pragma once

#include <string>
#include <vector>

#include "hostapi.h"
#include "interface.h"
#include "ipoint2.h"

class PluginClassDescriptor;

HOST_API INode* CreateByClicks(IObjParam* ip, PluginClassDescriptor* cd, ViewExp* vpt,
                               const std::vector<IPoint2>& clicks, std::string* error);

namespace standin {

// What the creation command did since it started: objects completed (the last one's node) and
// aborted (with the reason of the last).
struct HOST_API CreationTally {
    int completed = 0;
    int aborted = 0;
    INode* last = nullptr;
    std::string error;
};

// Leaves every mode and makes the creation command of the class current; a class whose
// BeginCustomCreation answers 1 runs its own mode instead, until EndCreation calls its
// EndCustomCreation.
HOST_API void StartCreation(IObjParam* ip, PluginClassDescriptor* cd);
// Leaves the creation command (an unfinished object goes); nothing when there is none.
HOST_API void EndCreation(IObjParam* ip);
// The class of the creation command while it is the current mode (or the class's own creation
// runs), else null.
HOST_API PluginClassDescriptor* CurrentCreationClass(IObjParam* ip);
// Of the creation command started last; empty when there is none.
HOST_API CreationTally CreationOutcome(IObjParam* ip);

}  // namespace standin

// One scripted mouse event for a command mode's mouse procedure.
struct HOST_API MouseEvent {
    int msg;
    int point;
    int flags;
    IPoint2 m;
};

// Sends the events in turn to the current command mode's mouse procedure, in the viewport's
// window; stops after the first result 0 (the procedure is done) and returns the last result,
// or -1 when there is no current mode with a mouse procedure.
HOST_API int DriveCommandMode(IObjParam* ip, ViewExp* vpt, const std::vector<MouseEvent>& events);
