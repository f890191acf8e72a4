#include "qvnodenames.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "qvnode.h"
#include "qvnodefactory.h"
#include "readerrors.h"
#include "resload.h"

namespace {

struct NamedNode {
    const char* name;  // the interned text
    uint64_t serial;
};

std::unordered_map<const QvNode*, NamedNode> namedNodes;
std::vector<QvNode*> displacedNodes;

}  // namespace

void AddNodeName(QvNode* node, QvAtom name) {
    namedNodes[node] = NamedNode{name.Text(), node->serial};
}

void RemoveNodeName(QvNode* node, QvAtom name) {
    auto it = namedNodes.find(node);
    if (it == namedNodes.end() || it->second.name != name.Text()) {
        PostVrmlError("RemoveNodeName", LoadResText(IDS_NOT_IN_DICTIONARY), name.Text(),
                      static_cast<unsigned>(reinterpret_cast<uintptr_t>(node)));
        return;
    }
    namedNodes.erase(it);
}

int IsNamedNodeAlive(const QvNode* node, uint64_t serial) {
    auto it = namedNodes.find(node);
    return it != namedNodes.end() && it->second.serial == serial ? 1 : 0;
}

void KeepDisplacedNode(QvNode* node) {
    if (node) displacedNodes.push_back(node);
}

void FreeNodeDictionaries() {
    // Before the names they carry are freed.
    for (QvNode* node : displacedNodes) node->Release();
    displacedNodes.clear();
    QvAtom::FreeTable();
    namedNodes.clear();
    ReportNodeReferences();
}
