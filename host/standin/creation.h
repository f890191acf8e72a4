// The host's creation command: a command mode (class CREATE_COMMAND) that makes objects of one
// class through its descriptor and lets their creation mouse procedures build them from the
// mouse in the viewports (standin/mousedriver.h), or lets them build themselves from their own
// panel (a keyboard entry, a picked shape).
//
// When the command starts it makes the object and opens its creation panel (BeginEditParams with
// BEGIN_EDIT_CREATE), as a press of the class's button does; no hold is open yet, so what the
// mouse does before the first click is not recorded. The first click opens the undo hold, makes
// the node and selects it before the procedure hears the click; after every call the procedure's
// matrix becomes the node's transform (at the current time, animation suspended and off). When
// the procedure completes, the node is selected and the viewports are redrawn, which builds the
// new object while it is still being edited; then the object ends its editing with the panel kept
// (EndEditParams with flags 0), the hold is accepted, and the next object of the class, made only
// then so that it starts from the defaults the finished one left, takes the panel over
// (BeginEditParams with the finished object as the previous one). The whole creation, with
// whatever the object made while it built, is one undo step labelled "Create". When the procedure
// aborts (an abort answered with CREATE_CONTINUE counts as one), nothing of that creation stays
// and a fresh object takes the panel. Leaving the command ends the panel (END_EDIT_REMOVEUI) and
// drops an object that has no node.
//
// Without the mouse: CreateNodeAtTransform gives the object being created its node (once; later
// calls move it) in a step "Create" of its own inside whatever hold the object has open, and
// SetNodeTransformInPlane places it. The command holds a reference to its object, so a node that
// goes with the object's cancelled hold leaves the object to be made again. Such an object is
// complete once it has placed its node and closed its hold: the command sees that when the host
// is idle again (SettleCreation, which the shell calls before each command; the mouse, a pick and
// CreationOutcome settle first too), and hands the panel on as above. Leaving the command lets
// such an object finish in its EndEditParams and keeps it when its node is still in the scene.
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
class ReferenceTarget;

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
// The host is idle again: an object that finished itself without the mouse completes.
HOST_API void SettleCreation(Interface* ip);
// A creation command holds this object as the one it is making, even while the command ends.
HOST_API bool CreationKeeps(ReferenceTarget* obj);
// The class of the creation command while it is the current mode (or the class's own creation
// runs), else null.
HOST_API PluginClassDescriptor* CurrentCreationClass(IObjParam* ip);
// Of the creation command started last, settled first; empty when there is none.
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
