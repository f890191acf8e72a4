// The scene's index of node names, so that finding a node by name and making a unique name do not
// walk the scene.
//
// Stand-in choices: every name a scene node is given is entered with the node and its alive
// token; an entry counts only while its node lives, bears that name and is in the scene, so a
// rename or a removal needs no update (a stale entry goes when its name is next looked up, or at
// once when a rename leaves a name ending in two digits, which the index remembers). A
// scene that changes wholesale (reset, load) is indexed again from its tree at the next lookup.
// A unique name is the base and the lowest number from 1 that no scene node bears after it, in two
// digits or more. Per base the index keeps the lowest number that may still be free and the
// numbers below it that nodes leaving the scene or renamed may have freed, so a name is found
// without counting up from 1 again; for a rename the index remembers the name it entered each
// node under.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <unordered_map>

class INode;

class NodeNameIndex {
public:
    void Add(INode* node);
    // The scene node below root that bears the name, or null.
    INode* Find(const std::string& name, INode* root);
    void Invalidate();
    // The node has a new name: the one it was entered under may be free.
    void Renamed(INode* node);
    // The node left the scene with everything below it: the numbered names they bore may be free.
    void Left(INode* node);
    std::string UniqueName(const std::string& base, INode* root);

private:
    struct Entry {
        INode* node;
        std::shared_ptr<bool> alive;
    };
    struct Numbers {
        int next = 1;
        std::set<int> freed;  // below next
    };
    void Rebuild(INode* root);

    // The numbered name may be free: noted for its base, checked when next asked.
    void MayFree(const std::string& name);

    std::unordered_multimap<std::string, Entry> byName;
    std::unordered_map<const INode*, std::string> enteredAs;
    std::unordered_map<std::string, Numbers> bases;
    bool stale = true;
};
