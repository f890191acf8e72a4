#include "find_node_of_object.h"

#include <set>
#include <vector>

#include "derivedobject.h"
#include "inode.h"
#include "reference.h"

namespace {

// The object a node's reference leads to below its modifier stacks.
ReferenceTarget* BaseOf(Object* obj) {
    while (auto* derived = dynamic_cast<IDerivedObject*>(obj)) obj = dynamic_cast<Object*>(derived->GetReference(0));
    return obj;
}

// Every node among the target's dependents and theirs, in the order met.
void CollectNodes(ReferenceTarget* target, std::vector<INode*>& nodes, std::set<ReferenceMaker*>& seen) {
    for (ReferenceMaker* maker : target->Dependents()) {
        if (!maker || !seen.insert(maker).second) continue;
        if (maker->SuperClassID() == BaseNodeSuperClass)
            nodes.push_back(static_cast<INode*>(maker));
        else if (auto* further = dynamic_cast<ReferenceTarget*>(maker))
            CollectNodes(further, nodes, seen);
    }
}

}  // namespace

INode* FindNodeOfObject(ReferenceTarget* object) {
    if (!object) return nullptr;
    std::vector<INode*> nodes;
    std::set<ReferenceMaker*> seen;
    CollectNodes(object, nodes, seen);
    if (nodes.size() == 1) return nodes.front();
    for (INode* node : nodes)
        if (BaseOf(node->GetObjectRef()) == object) return node;
    return nullptr;
}
