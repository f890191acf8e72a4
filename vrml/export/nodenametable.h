// Every scene node gets, once per export, a legal VRML 1.0 name that no other node of the export
// has: illegal characters become '_', a leading digit too, an empty name becomes "_", names are
// at most 255 bytes, and a name taken already gets the suffix "_0", then "_01", "_02" ... "_010".
// Nodes and names are kept in two tables of 1001 hash buckets.
#pragma once

#include <string>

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
    static unsigned NodeBucket(const INode* node);

private:
    struct NodeEntry {
        INode* node;
        int named;
        std::string name;
        NodeEntry* next;
    };
    struct NameEntry {
        std::string text;
        NameEntry* next;
    };
    const NameEntry* FindName(const std::string& text) const;

    NodeEntry* nodes[kBuckets];
    NameEntry* names[kBuckets];
};
