/*
 * Wraps an object in a new modifier stack, and adds modifiers that come without a context by
 * giving them an identity matrix and the bounding box of the stack evaluated at time 0.
 */
#include "derivedobject.h"

#include "modstack.h"
#include "simpleobject.h"

IDerivedObject* CreateDerivedObject(Object* obj) {
    auto* derived = new DerivedObject();
    if (obj) derived->ReplaceReference(0, obj);
    return derived;
}

void DerivedObject::AddModifier(Modifier* mod, ModContext* mc, int) {
    if (mc) {
        AddModifier(mod, *mc);
        return;
    }
    Box3 box;
    if (auto* tri = dynamic_cast<TriObject*>(Eval(0).obj)) box = tri->mesh.getBoundingBox();
    Matrix3 identity;
    AddModifier(mod, ModContext(&identity, &box));
}
