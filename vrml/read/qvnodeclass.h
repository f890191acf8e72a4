// The per-class bookkeeping of a built-in node class: its type name, how to make an instance,
// the class's field table (built by its first instance and kept while the atom table it was
// built in lives, so nodes made and freed one at a time do not build it each time), the
// first-instance flag and the count of live instances. One static object per class; the
// factories refer to it by type name.
#pragma once

class QvFieldData;
class QvNode;

struct QvNodeClass {
    const char* typeName;
    QvNode* (*create)();
    QvFieldData* fieldData = nullptr;
    int firstInstance = 1;
    int liveCount = 0;
    unsigned atomTable = 0;  // QvAtom::TableSerial() when fieldData was built

    QvNodeClass(const char* name, QvNode* (*maker)()) : typeName(name), create(maker) {}
};

// The maker of a node class, for its QvNodeClass: QvNodeClass X::nodeClass{"X", MakeNode<X>};
template <class T>
QvNode* MakeNode() {
    return new T;
}
