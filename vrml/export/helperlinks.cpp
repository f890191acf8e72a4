/*
 * Guards a helper's node references: targets are cast only after a super-class check, and a
 * candidate is compared with every ancestor of the nodes holding the helper.
 */
#include "helperlinks.h"

namespace helperlinks {

INode* AsNode(RefTargetHandle target) {
    return target && target->SuperClassID() == BaseNodeSuperClass ? static_cast<INode*>(target) : nullptr;
}

bool MayRefer(Object* helper, INode* node) {
    if (!node) return false;
    for (ReferenceMaker* maker : helper->Dependents()) {
        INode* holder = maker->SuperClassID() == BaseNodeSuperClass ? static_cast<INode*>(maker) : nullptr;
        // A node can depend on the helper without having it as its object, and such a node does
        // not count.
        if (!holder || holder->GetObjectRef() != helper) continue;
        for (INode* up = holder; up; up = up->GetParentNode())
            if (up == node) return false;
    }
    return true;
}

}  // namespace helperlinks
