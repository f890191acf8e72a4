#include "nodenameindex.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "inode.h"
#include "numberedname.h"

namespace {

// Each base and number whose numbered name the name is: the number written in two digits or more,
// with no leading zero beyond two digits.
template <class Visit>
void ForEachNumbering(const std::string& name, Visit visit) {
    size_t digits = 0;
    while (digits < name.size() && name[name.size() - 1 - digits] >= '0' && name[name.size() - 1 - digits] <= '9')
        ++digits;
    for (size_t k = 2; k <= digits && k <= 9; ++k) {
        const size_t at = name.size() - k;
        if (k > 2 && name[at] == '0') continue;
        int n = 0;
        for (size_t i = at; i < name.size(); ++i) n = n * 10 + (name[i] - '0');
        if (n > 0) visit(name.substr(0, at), n);
    }
}

bool Below(INode* root, INode* node) {
    for (INode* n = node->GetParentNode(); n; n = n->GetParentNode())
        if (n == root) return true;
    return false;
}

}  // namespace

void NodeNameIndex::Add(INode* node) {
    if (!node || stale) return;
    const std::string name = node->GetNodeName();
    byName.emplace(name, Entry{node, node->AliveToken()});
    // Only a name ending in two digits can free a number when the node is renamed.
    const auto digit = [&](size_t back) {
        return name.size() > back && std::isdigit((unsigned char)name[name.size() - 1 - back]);
    };
    if (digit(0) && digit(1))
        enteredAs[node] = name;
    else
        enteredAs.erase(node);
}

void NodeNameIndex::Renamed(INode* node) {
    if (!node || stale) return;
    // An entry may be left from a node gone before at the same address: a number freed wrongly
    // is only checked in vain.
    auto it = enteredAs.find(node);
    if (it != enteredAs.end() && it->second != node->GetNodeName()) {
        MayFree(it->second);
        // The entry under the old name counts no more: it goes now rather than at a lookup.
        auto range = byName.equal_range(it->second);
        for (auto e = range.first; e != range.second; ++e)
            if (e->second.node == node) {
                byName.erase(e);
                break;
            }
    }
    Add(node);
}

void NodeNameIndex::MayFree(const std::string& name) {
    ForEachNumbering(name, [&](const std::string& base, int number) {
        auto it = bases.find(base);
        if (it != bases.end() && number < it->second.next) it->second.freed.insert(number);
    });
}

INode* NodeNameIndex::Find(const std::string& name, INode* root) {
    if (stale) Rebuild(root);
    // Only the entries that still count stay, once each.
    auto range = byName.equal_range(name);
    for (auto e = range.first; e != range.second;) {
        const Entry& entry = e->second;
        if (*entry.alive && entry.node->GetNodeName() == name && Below(root, entry.node))
            ++e;
        else
            e = byName.erase(e);
    }
    range = byName.equal_range(name);
    if (range.first == range.second) return nullptr;
    size_t count = 0;
    for (auto e = range.first; e != range.second;) {
        if (std::any_of(range.first, e, [&](const auto& v) { return v.second.node == e->second.node; })) {
            e = byName.erase(e);
        } else {
            ++count;
            ++e;
        }
    }
    if (count == 1) return range.first->second.node;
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
    enteredAs.clear();
    bases.clear();
}

void NodeNameIndex::Left(INode* node) {
    if (!node || bases.empty()) return;
    std::vector<INode*> todo{node};
    while (!todo.empty()) {
        INode* n = todo.back();
        todo.pop_back();
        MayFree(n->GetNodeName());
        for (int i = n->ChildCount() - 1; i >= 0; --i) todo.push_back(n->ChildNodeAt(i));
    }
}

std::string NodeNameIndex::UniqueName(const std::string& base, INode* root) {
    Numbers& numbers = bases[base];
    while (!numbers.freed.empty()) {
        std::string name = NumberedName(base, *numbers.freed.begin());
        if (!Find(name, root)) return name;
        numbers.freed.erase(numbers.freed.begin());
    }
    for (int n = numbers.next;; ++n) {
        std::string name = NumberedName(base, n);
        if (!Find(name, root)) {
            numbers.next = n;
            return name;
        }
    }
}

void NodeNameIndex::Rebuild(INode* root) {
    stale = false;
    byName.clear();
    enteredAs.clear();
    std::vector<INode*> todo;
    for (int i = root->ChildCount() - 1; i >= 0; --i) todo.push_back(root->ChildNodeAt(i));
    while (!todo.empty()) {
        INode* n = todo.back();
        todo.pop_back();
        Add(n);
        for (int i = n->ChildCount() - 1; i >= 0; --i) todo.push_back(n->ChildNodeAt(i));
    }
}
