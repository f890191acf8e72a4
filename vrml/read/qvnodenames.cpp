/*
 * Keeps a table from node address to DEF name and serial, and a list of replaced nodes with the
 * references they carry. The serial tells a named node from a later one at the same address. Both
 * are emptied together at the end of an import.
 */
#include "qvnodenames.h"

#include <cstdint>
#include <vector>

#include "qvhashtable.h"
#include "qvnode.h"
#include "qvnodefactory.h"
#include "readerrors.h"
#include "resload.h"

namespace {

struct NamedNode {
    const char* name;  // the interned text
    uint64_t serial;
};

QvHashTable<const QvNode*, NamedNode, QvAddressKeys> namedNodes;
std::vector<QvNode*> displacedNodes;

}  // namespace

void AddNodeName(QvNode* node, QvAtom name) {
    namedNodes.Insert(node) = NamedNode{name.Text(), node->serial};
}

void RemoveNodeName(QvNode* node, QvAtom name) {
    const NamedNode* named = namedNodes.Find(node);
    // Names are interned, so comparing the pointers compares the texts.
    if (!named || named->name != name.Text()) {
        PostVrmlError("RemoveNodeName", LoadResText(IDS_NOT_IN_DICTIONARY), name.Text(),
                      static_cast<unsigned>(reinterpret_cast<uintptr_t>(node)));
        return;
    }
    namedNodes.Remove(node);
}

int IsNamedNodeAlive(const QvNode* node, uint64_t serial) {
    const NamedNode* named = namedNodes.Find(node);
    return named && named->serial == serial ? 1 : 0;
}

void KeepDisplacedNode(QvNode* node) {
    if (node) displacedNodes.push_back(node);
}

void FreeNodeDictionaries() {
    // Before the names they carry are freed.
    for (QvNode* node : displacedNodes) node->Release();
    displacedNodes.clear();
    QvAtom::FreeTable();
    namedNodes.Clear();
    // Comes last, so nodes destroyed by the releases above are no longer counted as live.
    ReportNodeReferences();
}
