/*
 * Gives every node of a scene a legal VRML name that no other node has, and finds that name again
 * by node. NamePrePass walks the hierarchy, cleans each name with LegalName and makes it unique
 * through UniqueName, which turns to NextFree when the name is taken. It must run before NodeName
 * can answer for a node. Nodes sit in a chained hash table that grows; their entries point at
 * strings kept in names, so those strings must stay in place as long as the entries do.
 */
#include "nodenametable.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "inode.h"

namespace {

// Besides VRML's own, the characters ( ) | are replaced: other readers refuse a file on them.
bool IllegalInName(unsigned char c) {
    // The range test also catches the zero byte, which strchr would find as the end of its list.
    // Bytes beyond ASCII are replaced one by one, so a multi-byte letter becomes several
    // underscores.
    return c < 0x21 || c >= 0x7F || std::strchr("'\"\\{},.[]#+()|", c) != nullptr;
}

// Suffix numbers up to this many digits are counted; longer ones are stepped as text.
constexpr size_t kCountedDigits = 9;

bool EndsWith(const std::string& text, const char* suffix) {
    size_t n = std::strlen(suffix);
    return text.size() >= n && text.compare(text.size() - n, n, suffix) == 0;
}

// Name number i of a family: the base, then base_0, base_01, base_02 ...
std::string FamilyName(const std::string& base, long i) {
    std::string suffix = i == 0 ? "" : i == 1 ? "_0" : "_0" + std::to_string(i - 1);
    std::string head = base;
    // The base is cut rather than the suffix, or long names would lose the number that tells them
    // apart.
    if (head.size() + suffix.size() > NodeNameTable::kMaxName) head.resize(NodeNameTable::kMaxName - suffix.size());
    return head + suffix;
}

// The digits of `digits` (leading zeros dropped, as atoi reads them) plus one, in decimal.
std::string Increment(const std::string& digits) {
    // "099" becomes "99" and then "100"; all zeros count as 0 and give "1".
    size_t first = digits.find_first_not_of('0');
    std::string n = first == std::string::npos ? "0" : digits.substr(first);
    int i = static_cast<int>(n.size()) - 1;
    while (i >= 0 && n[i] == '9') n[i--] = '0';
    if (i < 0)
        n.insert(n.begin(), '1');
    else
        ++n[i];
    return n;
}

// The next candidate after a name that is taken.
std::string Candidate(const std::string& text) {
    // "Box" gives "Box_0", then "Box_01"; "Box_09" gives "Box_010". Text after the digits is
    // dropped, so "Box_07b" gives "Box_08".
    size_t last = text.rfind('_');
    std::string base = text, suffix = "_0";
    if (last != std::string::npos && last + 1 < text.size() && text[last + 1] == '0') {
        size_t end = last + 1;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
        base = text.substr(0, last);
        suffix = "_0" + Increment(text.substr(last + 1, end - last - 1));
    }
    if (base.size() + suffix.size() > NodeNameTable::kMaxName) base.resize(NodeNameTable::kMaxName - suffix.size());
    return base + suffix;
}

}  // namespace

NodeNameTable::NodeNameTable() : nodes(kBuckets, nullptr) {}

NodeNameTable::~NodeNameTable() {
    for (NodeEntry*& bucket : nodes) {
        while (NodeEntry* e = bucket) {
            // bucket is a reference to the chain's head, so it moves on before the entry is
            // deleted.
            bucket = e->next;
            delete e;
        }
    }
}

// Relinks the existing entries instead of copying them, so pointers to entries stay valid while
// bucket numbers do not.
void NodeNameTable::Grow() {
    std::vector<NodeEntry*> larger(2 * nodes.size() + 1, nullptr);
    for (NodeEntry* bucket : nodes) {
        while (NodeEntry* e = bucket) {
            bucket = e->next;
            NodeEntry*& head = larger[NodeBucket(e->node, larger.size())];
            e->next = head;
            head = e;
        }
    }
    nodes.swap(larger);
}

// Going through signed char gives the same hash whether or not the platform's char is signed.
unsigned NodeNameTable::NameBucket(const char* text) {
    uint32_t h = 0;
    for (const char* c = text; *c; ++c)
        h = h * 31u + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(*c)));
    return h % kBuckets;
}

unsigned NodeNameTable::NodeBucket(const INode* node, size_t buckets) {
    return static_cast<unsigned>((reinterpret_cast<uintptr_t>(node) / 4) % buckets);
}

// Returns a static buffer that the next call overwrites, so the result must be copied first, as
// UniqueName does. "3 Box" becomes "__Box"; null or empty text becomes "_".
const char* NodeNameTable::LegalName(const char* text) {
    static char buffer[kMaxName + 1];
    size_t n = 0;
    for (const char* c = text ? text : ""; *c && n < kMaxName; ++c, ++n)
        buffer[n] = IllegalInName(static_cast<unsigned char>(*c)) ? '_' : *c;
    if (n == 0) buffer[n++] = '_';
    if (buffer[0] >= '0' && buffer[0] <= '9') buffer[0] = '_';
    buffer[n] = 0;
    return buffer;
}

// The mesh and morph writers append endings such as _FACES, _TEXCO and _form with a frame number
// to node names; a node named that way could clash with them. "Arm_form12" is reserved, "Arm_form"
// is not. The length test keeps digits - 4 from wrapping below zero.
bool NodeNameTable::Reserved(const std::string& name) {
    for (const char* suffix : {"_TopLevel", "_Animated", "_FACES", "_TEXCO"})
        if (EndsWith(name, suffix)) return true;
    size_t digits = name.find_last_not_of("0123456789");
    return digits != std::string::npos && digits + 1 < name.size() && digits + 1 >= 5 &&
           name.compare(digits - 4, 5, "_form") == 0;
}

std::string NodeNameTable::NextFree(const std::string& text) {
    std::string base = text;
    long index = 0;
    size_t last = text.rfind('_');
    if (last != std::string::npos && last + 1 < text.size() && text[last + 1] == '0') {
        size_t end = text.find_first_not_of("0123456789", last + 1);
        if ((end == std::string::npos ? text.size() : end) - (last + 1) > kCountedDigits) {
            std::string name = Candidate(text);
            while (Taken(name)) name = Candidate(name);
            return name;
        }
        base = text.substr(0, last);
        // Turns the suffix into a FamilyName number, which is one higher: "Box_03" is number 4, so
        // the search starts at 5, "Box_04". At most nine digits get here, which fit even a 32-bit
        // long.
        index = std::atol(text.c_str() + last + 1) + 1;
    }
    // Every name of the family below firstFree is taken already.
    long& free = firstFree.try_emplace(base, 1).first->second;
    long i = std::max(index + 1, free);
    while (Taken(FamilyName(base, i))) ++i;
    // The mark moves only when the search ended right on it. A start further up, from "Box_05"
    // say, may have passed free names below.
    if (i == free) free = i + 1;
    return FamilyName(base, i);
}

const char* NodeNameTable::UniqueName(const char* text) {
    std::string name(text ? text : "");
    if (name.size() > kMaxName) name.resize(kMaxName);
    if (Taken(name)) name = NextFree(name);
    return names.insert(name).first->c_str();
}

// Null means either that the node was never entered or that it has no name yet.
const char* NodeNameTable::NodeName(INode* node) const {
    for (const NodeEntry* e = nodes[NodeBucket(node, nodes.size())]; e; e = e->next)
        if (e->node == node) return e->named ? e->name : nullptr;
    return nullptr;
}

void NodeNameTable::NamePrePass(INode* top) {
    // Depth first with a stack of its own, so that deep hierarchies need no deep recursion.
    std::vector<INode*> pending{top};
    while (!pending.empty()) {
        INode* node = pending.back();
        pending.pop_back();
        if (!node) continue;
        unsigned bucket = NodeBucket(node, nodes.size());
        NodeEntry* entry = nodes[bucket];
        while (entry && entry->node != node) entry = entry->next;
        if (!entry) {
            if (nodeCount >= 2 * nodes.size()) {
                Grow();
                // The bucket depends on the table's size, so the one found before Grow no longer
                // holds.
                bucket = NodeBucket(node, nodes.size());
            }
            entry = nodes[bucket] = new NodeEntry{node, 0, nullptr, nodes[bucket]};
            ++nodeCount;
        }
        // A node that already has a name keeps it when the walk is repeated, but its children are
        // still visited.
        if (!entry->named) {
            entry->name = UniqueName(LegalName(node->GetNodeName()));
            entry->named = 1;
        }
        // Pushed in reverse so that the first child is popped first. The order matters: the first
        // "Box" met keeps the plain name and the next becomes "Box_0".
        for (int i = node->ChildCount() - 1; i >= 0; --i) pending.push_back(node->ChildNodeAt(i));
    }
}
