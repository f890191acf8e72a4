/*
 * Clones and creates the stretch space warp together with the modifier it wraps.
 */
#include "stretchwarp.h"

#include "stretch.h"

RefTargetHandle StretchWarpObject::Clone(RemapDir& remap) {
    // Cloning the modifier through remap gives the copy a modifier of its own.
    auto* copy = new StretchWarpObject(static_cast<StretchMod*>(remap.CloneRef(mod)));
    return copy->SimpleOSMToWSMClone(this, remap);
}

const TCHAR* StretchWarpObject::GetObjectName() {
    return LoadResTextOnce(warpObjectNameText);
}

void* CreateStretchWarp(BOOL loading) {
    // Cast before it becomes void*, because callers turn the void* back into Animatable*.
    if (loading) return static_cast<Animatable*>(new StretchWarpObject());
    return static_cast<Animatable*>(new StretchWarpObject(new StretchMod()));
}
