// The scene's index of node names, so that finding a node by name and making a unique name do not
// walk the scene.
//
// Stand-in choices: the index holds each node it was given once, under the name the node bears. A
// node tells it (through NodeNameHooks) as it is renamed, and is entered under its new name at
// once, and as it is deleted, so no entry outlives its node. A node that left the scene keeps its
// entry until it is deleted; an entry counts only while its node is in the scene. A scene that
// changes wholesale (reset, load) is entered again from its tree before the next lookup.
// The entries are one open-addressed table with a slot a name, keyed by the name of the slot's
// node (the other nodes that bear the name in a list of the slot), so a name costs no allocation.
// A unique name is the base and the lowest number from 1 that no scene node bears after it, in two
// digits or more. Per base the index keeps the lowest number that may still be free and the
// numbers below it that nodes leaving the scene or renamed may have freed, so a name is found
// without counting up from 1 again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class INode;
class Interface;

class NodeNameIndex {
public:
    // Whether the scene must be entered again (Restart, then Add for each of its nodes).
    bool Stale() const { return stale; }
    void Restart();
    void Add(INode* node);
    // The scene node below root that bears the name, or null.
    INode* Find(std::string_view name, INode* root);
    void Invalidate();
    // The node's name is about to become newName: the one it bears may be free.
    void Renaming(INode* node, std::string_view newName);
    void Deleting(INode* node);
    // The node left the scene with everything below it: the numbered names they bore may be free.
    void Left(INode* node);
    std::string UniqueName(const std::string& base, INode* root);

private:
    struct Slot {
        INode* node = nullptr;  // null: the slot is empty
        uint32_t hash = 0;      // the low half of the name's hash
        uint32_t shared = 0;    // 1 + the list in `shares` of the other nodes that bear the name; 0: none
    };
    struct Numbers {
        int next = 1;
        std::set<int> freed;  // below next
    };

    // The slot of the name, or the empty slot where it would go.
    size_t SlotOf(std::string_view name, size_t hash) const;
    // A node entered again (linked back into the scene) may be there already; a renamed one is not.
    void Enter(INode* node, std::string_view name, bool mayBeThere);
    bool Remove(INode* node);
    void EraseSlot(size_t at);
    void Grow();
    // The numbered name may be free: noted for its base, checked when next asked.
    void MayFree(std::string_view name);

    std::vector<Slot> slots;  // a power of two long, at most half full
    size_t names = 0;
    std::vector<std::vector<INode*>> shares;
    std::vector<uint32_t> freeShares;
    std::unordered_map<std::string, Numbers> bases;
    std::vector<INode*> leaving;  // Left's walk, kept so that a deletion allocates nothing
    bool stale = true;
};

// What a scene node tells its scene's name index: set by the scene, called by the node.
struct NodeNameHooks {
    static void (*renaming)(Interface* scene, INode* node, const char* newName);
    static void (*deleting)(Interface* scene, INode* node);
};
