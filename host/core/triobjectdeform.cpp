#include "deformer.h"
#include "simpleobject.h"

// A mesh has no vertex selection in the stand-in, so useSel moves every point too.
void TriObject::Deform(Deformer* defProc, int) {
    const int count = mesh.getNumVerts();
    for (int i = 0; i < count; ++i) mesh.verts[i] = defProc->MapPoint(i, mesh.verts[i]);
    mesh.buildBoundingBox();
}
