/*
 * Finds scene nodes by name without walking the scene, and picks unused numbered names. An
 * open-addressed hash table has one slot per distinct name; further nodes with that name go into a
 * share list that the slot refers to. Add, Renaming and Deleting keep the table in step, but do
 * nothing between Invalidate and Restart. The table compares against the names the nodes bear now,
 * so a rename or deletion has to be reported while the node still has its old name. Renaming and
 * Left also note numbers that UniqueName may hand out again.
 */
#include "nodenameindex.h"

#include <algorithm>
#include <functional>

#include "inode.h"
#include "numberedname.h"

namespace {

size_t HashOf(std::string_view name) {
    return std::hash<std::string_view>{}(name);
}

// Each base and number whose numbered name the name is: the number written in two digits or more,
// with no leading zero beyond two digits.
template <class Visit>
void ForEachNumbering(std::string_view name, Visit visit) {
    size_t digits = 0;
    while (digits < name.size() && name[name.size() - 1 - digits] >= '0' && name[name.size() - 1 - digits] <= '9')
        ++digits;
    // Nine digits at most keep n within an int. "Box112" is visited as "Box1" with 12 and as "Box"
    // with 112, since either base could have produced it.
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

// The slot count is a power of two, so a mask does for the modulo. Probing ends because Enter
// keeps at least half of the slots empty. The table must not be empty here, hence the tests of
// names in Find and Remove.
size_t NodeNameIndex::SlotOf(std::string_view name, size_t hash) const {
    const size_t mask = slots.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& slot = slots[i];
        if (!slot.node || (slot.hash == static_cast<uint32_t>(hash) && name == slot.node->GetNodeName())) return i;
    }
}

void NodeNameIndex::Grow() {
    std::vector<Slot> old(slots.empty() ? 16 : slots.size() * 2);
    old.swap(slots);
    const size_t mask = slots.size() - 1;
    // Every slot holds another name: each goes to the first empty slot from its own.
    for (const Slot& slot : old) {
        if (!slot.node) continue;
        size_t i = slot.hash & mask;
        while (slots[i].node) i = (i + 1) & mask;
        slots[i] = slot;
    }
}

void NodeNameIndex::Enter(INode* node, std::string_view name, bool mayBeThere) {
    // Grown before the lookup, as growing moves the slots. With 16 slots the ninth name triggers
    // it: (8 + 1) * 2 is 18.
    if ((names + 1) * 2 > slots.size()) Grow();
    const size_t hash = HashOf(name);
    Slot& slot = slots[SlotOf(name, hash)];
    if (!slot.node) {
        slot = Slot{node, static_cast<uint32_t>(hash), 0};
        ++names;
        return;
    }
    // Add may name a node that is entered already; Renaming has just removed it and spares the
    // search.
    if (mayBeThere && slot.node == node) return;
    if (!slot.shared) {
        if (freeShares.empty()) {
            shares.emplace_back();
            freeShares.push_back(static_cast<uint32_t>(shares.size() - 1));
        }
        // The list's index plus one, so that 0 can mean the name is not shared.
        slot.shared = freeShares.back() + 1;
        freeShares.pop_back();
    }
    std::vector<INode*>& more = shares[slot.shared - 1];
    if (mayBeThere && std::find(more.begin(), more.end(), node) != more.end()) return;
    more.push_back(node);
}

bool NodeNameIndex::Remove(INode* node) {
    if (names == 0) return false;
    const size_t at = SlotOf(node->GetNodeName(), HashOf(node->GetNodeName()));
    Slot& slot = slots[at];
    if (!slot.node) return false;
    std::vector<INode*>* more = slot.shared ? &shares[slot.shared - 1] : nullptr;
    if (slot.node != node) {
        if (!more) return false;
        // Order in the list carries no meaning, so the last entry fills the gap.
        auto it = std::find(more->begin(), more->end(), node);
        if (it == more->end()) return false;
        *it = more->back();
        more->pop_back();
    } else if (more) {
        // The slot's own node leaves, so a sharer takes its place and the name stays in the table.
        slot.node = more->back();
        more->pop_back();
    } else {
        EraseSlot(at);
        return true;
    }
    if (more->empty()) {
        std::vector<INode*>().swap(*more);
        freeShares.push_back(slot.shared - 1);
        slot.shared = 0;
    }
    return true;
}

void NodeNameIndex::EraseSlot(size_t at) {
    // Later slots of the run move back into the hole unless that would put them before their own.
    const size_t mask = slots.size() - 1;
    // Distances wrap with the mask. With the hole at 3, an entry at 5 whose own slot is 4 stays (1
    // < 2), while one whose own slot is 2 moves (3 >= 2).
    size_t hole = at;
    for (size_t i = (at + 1) & mask; slots[i].node; i = (i + 1) & mask)
        if (((i - slots[i].hash) & mask) >= ((i - hole) & mask)) {
            slots[hole] = slots[i];
            hole = i;
        }
    slots[hole] = Slot{};
    --names;
}

void NodeNameIndex::Restart() {
    stale = false;
}

void NodeNameIndex::Add(INode* node) {
    if (!node || stale) return;
    Enter(node, node->GetNodeName(), true);
}

void NodeNameIndex::Renaming(INode* node, std::string_view newName) {
    if (stale || !Remove(node)) return;
    const std::string_view name = node->GetNodeName();
    if (name != newName) MayFree(name);
    Enter(node, newName, false);
}

void NodeNameIndex::Deleting(INode* node) {
    if (!stale) Remove(node);
}

void NodeNameIndex::MayFree(std::string_view name) {
    ForEachNumbering(name, [&](std::string_view base, int number) {
        auto it = bases.find(std::string(base));
        // Numbers from next upwards are tried anyway, so just the lower ones are remembered.
        if (it != bases.end() && number < it->second.next) it->second.freed.insert(number);
    });
}

INode* NodeNameIndex::Find(std::string_view name, INode* root) {
    if (names == 0) return nullptr;
    const Slot& slot = slots[SlotOf(name, HashOf(name))];
    if (!slot.node) return nullptr;
    INode* found = nullptr;
    size_t count = 0;
    const auto count_in_scene = [&](INode* node) {
        // An indexed node may stand outside the tree of root, and such a node does not count.
        if (!Below(root, node)) return;
        if (!found) found = node;
        ++count;
    };
    count_in_scene(slot.node);
    if (slot.shared)
        for (INode* node : shares[slot.shared - 1]) count_in_scene(node);
    if (count <= 1) return found;
    // Several nodes bear the name: the first in the scene's order, as a walk would find it.
    std::vector<INode*> todo{root};
    while (!todo.empty()) {
        INode* n = todo.back();
        todo.pop_back();
        if (n != root && name == n->GetNodeName()) return n;
        // Pushed last child first, so the first child is popped first and the walk follows child
        // order.
        for (int i = n->ChildCount() - 1; i >= 0; --i) todo.push_back(n->ChildNodeAt(i));
    }
    return nullptr;
}

void NodeNameIndex::Invalidate() {
    stale = true;
    std::vector<Slot>().swap(slots);
    names = 0;
    shares.clear();
    freeShares.clear();
    bases.clear();
}

void NodeNameIndex::Left(INode* node) {
    if (!node || bases.empty()) return;
    // The whole subtree leaves with the node, so the names of its descendants are noted as well.
    leaving.assign(1, node);
    while (!leaving.empty()) {
        INode* n = leaving.back();
        leaving.pop_back();
        MayFree(n->GetNodeName());
        for (int i = n->ChildCount() - 1; i >= 0; --i) leaving.push_back(n->ChildNodeAt(i));
    }
}

std::string NodeNameIndex::UniqueName(const std::string& base, INode* root) {
    Numbers& numbers = bases[base];
    // A freed number is a hint that Find has to confirm; one whose name is taken is dropped. The
    // number returned is not used up, so asking twice without adding a node gives the same name.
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
