// Every scene node gets, once per export, a legal VRML 1.0 name that no other node of the export
// has: illegal characters become '_', a leading digit too, an empty name becomes "_", names are
// at most 255 bytes, and a name taken already gets the suffix "_0", then "_01", "_02" ... "_010".
// A name ending in one of the suffixes the writer adds to a node's name ("_TopLevel", "_Animated",
// "_FACES", "_TEXCO", "_form" and digits) counts as taken, so that a suffixed name never equals
// another node's. Each base name keeps the first of its suffixes not yet given, so that any
// number of equal names is made unique in linear time. Nodes are kept in 1001 hash buckets at
// first, and in twice as many (plus one) whenever they pass two a bucket, so that a lookup stays
// short however large the scene.
#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class INode;

class NodeNameTable {
public:
    static constexpr int kBuckets = 1001;
    static constexpr size_t kMaxName = 255;

    NodeNameTable();
    ~NodeNameTable();
    NodeNameTable(const NodeNameTable&) = delete;
    NodeNameTable& operator=(const NodeNameTable&) = delete;

    // A legal copy of text in one static buffer, valid until the next call.
    static const char* LegalName(const char* text);
    // A name no earlier call returned, recorded; it lives as long as the table.
    const char* UniqueName(const char* text);
    // The node's name, or null for a node the pre-pass never reached.
    const char* NodeName(INode* node) const;
    // Names the node and its whole subtree, parents before children.
    void NamePrePass(INode* node);

    static unsigned NameBucket(const char* text);
    static unsigned NodeBucket(const INode* node, size_t buckets = kBuckets);
    // True when the name ends in a suffix the writer adds to node names.
    static bool Reserved(const std::string& name);

private:
    struct NodeEntry {
        INode* node;
        int named;
        const char* name;  // held by names
        NodeEntry* next;
    };
    bool Taken(const std::string& name) const { return Reserved(name) || names.count(name) != 0; }
    // The first free name of text's family (its base and the suffixes _0, _01, ...) after text.
    std::string NextFree(const std::string& text);

    void Grow();

    std::vector<NodeEntry*> nodes;
    size_t nodeCount = 0;
    std::unordered_set<std::string> names;
    // Per base name, the lowest suffix number from which on the names may be free.
    std::unordered_map<std::string, long> firstFree;
};
