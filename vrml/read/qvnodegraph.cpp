/*
 * Tells whether one node can be reached from another, by a depth-first walk that keeps its pending
 * nodes in a vector. Each node taken from the vector adds the nodes directly below it, and the set
 * of nodes already seen stops cycles and repeated work on shared subtrees.
 */
#include "qvnodegraph.h"

#include <unordered_set>
#include <vector>

#include "qv2nodes.h"
#include "qvfields.h"
#include "qvnode.h"
#include "qvnodes1.h"

namespace {

// Null pointers are pushed too; NodeReaches drops them when it takes them out.
void PushBelow(QvNode* node, std::vector<QvNode*>& todo) {
    if (QvChildList* children = node->childList)
        for (int i = 0; i < children->Count(); ++i) todo.push_back(children->At(i));
    if (auto* inline1 = dynamic_cast<QvWWWInline*>(node)) todo.push_back(inline1->inlineRoot);
    if (auto* inline2 = dynamic_cast<Qv2Inline*>(node)) todo.push_back(inline2->inlineRoot);
    const QvFieldData* fields = node->GetFieldData();
    for (int i = 0; fields && i < fields->FieldCount(); ++i) {
        QvFieldBase* field = fields->FieldObject(node, i);
        if (auto* single = dynamic_cast<QvSFNode*>(field))
            todo.push_back(single->value.node);
        else if (auto* multi = dynamic_cast<QvMFNode*>(field))
            for (int k = 0; k < multi->count; ++k) todo.push_back(multi->values[k].node);
    }
}

}  // namespace

int NodeReaches(QvNode* from, const QvNode* target) {
    std::unordered_set<const QvNode*> seen;
    std::vector<QvNode*> todo{from};
    while (!todo.empty()) {
        QvNode* node = todo.back();
        todo.pop_back();
        if (!node || !seen.insert(node).second) continue;
        // Tested after the null check, so a null target is never reached.
        if (node == target) return 1;
        PushBelow(node, todo);
    }
    return 0;
}
