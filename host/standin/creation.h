// The host's creation command: makes an object through its class descriptor and lets its creation
// mouse procedure build it from scripted mouse events in a viewport.
//
// The events: a free move to the first click's point, then for each click i a move to it (from
// the second on, with point index i) and the click itself (point index i). The node is made after
// the first click is taken; after every call the procedure's matrix becomes the node's transform
// (at the current time, animation suspended and off). When the procedure completes, the node is
// selected and the viewports are redrawn, which builds the new object while it is still being
// edited; then the object leaves the command panel (EndEditParams with END_EDIT_REMOVEUI). The
// whole creation, with whatever the object made while it built, is one undo step labelled
// "Create". When the procedure aborts, or the clicks run out first (an abort is sent then),
// nothing of the creation stays.
#pragma once

#include <string>
#include <vector>

#include "hostapi.h"
#include "interface.h"
#include "ipoint2.h"

class PluginClassDescriptor;

HOST_API INode* CreateByClicks(IObjParam* ip, PluginClassDescriptor* cd, ViewExp* vpt,
                               const std::vector<IPoint2>& clicks, std::string* error);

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
