#include "simpleobject.h"

void SimpleObject::UpdateMesh(TimeValue t) {
    if (ivalid.InInterval(t))
        return;
    ivalid = ForeverInterval;
    BuildMesh(t);
}
