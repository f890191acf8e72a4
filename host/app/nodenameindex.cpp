#include "nodenameindex.h"

#include <algorithm>

#include "inode.h"

namespace {

bool Below(INode* root, INode* node) {
    for (INode* n = node->GetParentNode(); n; n = n->GetParentNode())
        if (n == root) return true;
    return false;
}

}  // namespace

void NodeNameIndex::Add(INode* node) {
    if (node && !stale) byName[node->GetNodeName()].push_back(Entry{node, node->AliveToken()});
}

INode* NodeNameIndex::Find(const std::string& name, INode* root) {
    if (stale) Rebuild(root);
    auto it = byName.find(name);
    if (it == byName.end()) return nullptr;
    std::vector<Entry>& entries = it->second;
    std::vector<Entry> valid;
    for (const Entry& e : entries) {
        const bool seen = std::any_of(valid.begin(), valid.end(), [&](const Entry& v) { return v.node == e.node; });
        if (!seen && *e.alive && e.node->GetNodeName() == name && Below(root, e.node)) valid.push_back(e);
    }
    entries = valid;
    if (entries.empty()) {
        byName.erase(it);
        return nullptr;
    }
    if (entries.size() == 1) return entries.front().node;
    // Several nodes bear the name: the first in the scene's order, as a walk would find it.
    std::vector<INode*> todo{root};
    while (!todo.empty()) {
        INode* n = todo.back();
        todo.pop_back();
        if (n != root && n->GetNodeName() == name) return n;
        for (int i = n->ChildCount() - 1; i >= 0; --i) todo.push_back(n->ChildNodeAt(i));
    }
    return nullptr;
}

void NodeNameIndex::Invalidate() {
    stale = true;
    byName.clear();
    nextNumbers.clear();
}

void NodeNameIndex::Rebuild(INode* root) {
    stale = false;
    byName.clear();
    std::vector<INode*> todo;
    for (int i = root->ChildCount() - 1; i >= 0; --i) todo.push_back(root->ChildNodeAt(i));
    while (!todo.empty()) {
        INode* n = todo.back();
        todo.pop_back();
        Add(n);
        for (int i = n->ChildCount() - 1; i >= 0; --i) todo.push_back(n->ChildNodeAt(i));
    }
}
