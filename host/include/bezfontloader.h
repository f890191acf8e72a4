// The base of outline-font loaders, through which the host's text shapes get their letters. A
// loader is not an Animatable: its descriptor's CreateInstanceForHost hands it out as a
// BezFontLoader*, and the host ends it with DeleteThis.
//
// Stand-in: for now the base holds only what the font module's frame needs; the loader's
// operations (enumerate, open, close, build a character) join it with the loader.
#pragma once

#include "hostapi.h"

class HOST_API BezFontLoader {
public:
    virtual ~BezFontLoader() = default;
    virtual void DeleteThis() { delete this; }
};
