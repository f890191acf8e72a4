// MeshsnapSnap: the class of the mesh object snaps, as the module's frame publishes it; its
// behaviour comes with the class itself.
#pragma once

#include "osnap.h"

inline constexpr Class_ID MeshsnapSnapClassID(0x52256183, 0x106B5FDA);

class MeshsnapSnap : public Osnap {};
