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
