// The base of snap plug-ins. A snap is not an Animatable: its descriptor's CreateInstanceForHost
// hands it out as an Osnap*, and the host ends it with DeleteThis.
//
// Stand-in: for now the base holds only what the snap modules' frames need; the snap interface
// (sub-snaps, markers, hit records, the snap manager) joins it with the snaps.
#pragma once

#include "hostapi.h"

class HOST_API Osnap {
public:
    virtual ~Osnap() = default;
    virtual void DeleteThis() { delete this; }
};
