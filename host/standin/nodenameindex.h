// The scene's index of node names, so that finding a node by name and making a unique name do not
// walk the scene.
//
// Stand-in choices: every name a scene node is given is entered with the node and its alive
// token; an entry counts only while its node lives, bears that name and is in the scene, so a
// rename or a removal needs no update (a stale entry goes when its name is next looked up). A
// scene that changes wholesale (reset, load) is indexed again from its tree at the next lookup.
// Per base name the index keeps the lowest number that may still be free; a rename or a removal
// forgets these, so freed numbers are handed out again as before.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class INode;

class NodeNameIndex {
public:
    void Add(INode* node);
    // The scene node below root that bears the name, or null.
    INode* Find(const std::string& name, INode* root);
    void Invalidate();
    void ForgetFreeNumbers() { nextNumbers.clear(); }
    // The first number worth trying after the base name; the caller stores the next one.
    int& NextNumber(const std::string& base) { return nextNumbers.try_emplace(base, 1).first->second; }

private:
    struct Entry {
        INode* node;
        std::shared_ptr<bool> alive;
    };
    void Rebuild(INode* root);

    std::unordered_map<std::string, std::vector<Entry>> byName;
    std::unordered_map<std::string, int> nextNumbers;
    bool stale = true;
};
