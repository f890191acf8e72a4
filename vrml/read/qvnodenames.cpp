#include "qvnodenames.h"

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "qvhashtable.h"
#include "qvnodefactory.h"
#include "qvptrarray.h"
#include "qvnode.h"
#include "readerrors.h"
#include "resload.h"

namespace {

QvHashTable* dictionary = nullptr;
std::unordered_set<const QvNode*> namedNodes;
std::vector<QvNode*> displacedNodes;

// Keyed by the address of the interned text; the entry also keeps the text, so that addresses
// that agree in their low 32 bits stay apart.
int32_t KeyOf(QvAtom name)
{
    return static_cast<int32_t>(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(name.Text())));
}

}  // namespace

void CreateNodeDictionary()
{
    if (!dictionary)
        dictionary = new QvHashTable(251);
}

void AddNodeName(QvNode* node, QvAtom name)
{
    CreateNodeDictionary();
    void* value = nullptr;
    if (!dictionary->Get(KeyOf(name), name.Text(), value)) {
        value = new QvPtrArray;
        dictionary->Put(KeyOf(name), name.Text(), value);
    }
    static_cast<QvPtrArray*>(value)->Append(node);
    namedNodes.insert(node);
}

void RemoveNodeName(QvNode* node, QvAtom name)
{
    namedNodes.erase(node);
    void* value = nullptr;
    QvPtrArray* list = nullptr;
    int index = -1;
    if (dictionary && dictionary->Get(KeyOf(name), name.Text(), value)) {
        list = static_cast<QvPtrArray*>(value);
        index = list->IndexOf(node);
    }
    if (index < 0) {
        PostVrmlError("RemoveNodeName", LoadResText(IDS_NOT_IN_DICTIONARY), name.Text(),
                      static_cast<unsigned>(reinterpret_cast<uintptr_t>(node)));
        return;
    }
    list->RemoveAt(index);
    if (list->count == 0) {
        dictionary->Remove(KeyOf(name), name.Text());
        delete list;
    }
}

int IsNamedNodeAlive(const QvNode* node)
{
    return namedNodes.count(node) ? 1 : 0;
}

void KeepDisplacedNode(QvNode* node)
{
    if (node)
        displacedNodes.push_back(node);
}

void FreeNodeDictionaries()
{
    // Before the names they carry are freed.
    for (QvNode* node : displacedNodes)
        node->Release();
    displacedNodes.clear();
    QvAtom::FreeTable();
    if (dictionary) {
        dictionary->VisitValues([](void* list) { delete static_cast<QvPtrArray*>(list); });
        delete dictionary;
        dictionary = nullptr;
    }
    namedNodes.clear();
    ReportNodeReferences();
}
