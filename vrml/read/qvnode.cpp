/*
 * Creates, names, counts and frees the nodes of a VRML file and reads their bodies. The first
 * instance of a class fills a field table kept in the class record, and later instances read
 * through that same table, while a node of an unknown type carries a table of its own. A body is
 * read as optional field declarations, then fields, then, for a group, children until a statement
 * yields none. Child lists hold counted references, so destroying a group releases its children,
 * and Release turns that cascade into a loop.
 */
#include "qvnode.h"

#include <cstring>
#include <string>
#include <vector>

#include "qvchars.h"
#include "qvfields.h"
#include "qvnodenames.h"
#include "qvreader.h"
#include "qvstatements.h"
#include "readerrors.h"
#include "resload.h"

QvChildList::~QvChildList() {
    Truncate(0);
}

void QvChildList::Append(QvNode* child) {
    child->AddRef();
    children.Append(child);
}

// Removes from the end, taking each entry out of the array before its release, so the list never
// holds a pointer to a freed node. Places emptied by Drop are null and are only removed.
void QvChildList::Truncate(int count) {
    while (children.count > count && children.count > 0) {
        auto* child = static_cast<QvNode*>(children.items[children.count - 1]);
        children.RemoveAt(children.count - 1);
        if (child) child->Release();
    }
}

// The count does not change, so the indexes of the other children stay valid: after Drop(1, child)
// on three children, Count() is still 3 and At(1) is null.
void QvChildList::Drop(int index, QvNode* child) {
    if (index < 0 || index >= children.count || children.items[index] != child) return;
    children.items[index] = nullptr;
    child->Release();
}

QvNode* QvChildList::At(int index) const {
    if (index < 0 || index >= children.count) return nullptr;
    return static_cast<QvNode*>(children.items[index]);
}

namespace {
uint64_t nextSerial = 1;
}  // namespace

// A null class leaves the node without a class table and with builtIn at 0. Otherwise the table
// must exist before the derived constructor runs, since its DeclareField calls write to it while
// firstInstance is 1.
QvNode::QvNode(QvNodeClass* cls) : serial(nextSerial++), nodeClass(cls) {
    if (!cls) return;
    // A field table outlives its instances but not the atom table its names are in.
    if (cls->fieldData && cls->liveCount == 0 && cls->atomTable != QvAtom::TableSerial()) {
        // Replaced only when no instance is alive, because live nodes reach the table through the
        // class record. Setting firstInstance back to 1 makes the constructor now running enter
        // its fields again.
        delete cls->fieldData;
        cls->fieldData = nullptr;
        cls->firstInstance = 1;
    }
    if (!cls->fieldData) {
        cls->fieldData = new QvFieldData;
        cls->atomTable = QvAtom::TableSerial();
    } else {
        cls->firstInstance = 0;
    }
    builtIn = 1;
    ++cls->liveCount;
}

// The name is withdrawn here so that the name table keeps no pointer to a freed node. The lower
// live count is what later lets the constructor replace an outdated table.
QvNode::~QvNode() {
    if (!defName.IsEmpty()) RemoveNodeName(this, defName);
    if (nodeClass && nodeClass->liveCount > 0) --nodeClass->liveCount;
}

void QvNode::AttachField(const char* name, QvFieldBase& field) {
    if (nodeClass && nodeClass->firstInstance) nodeClass->fieldData->AddField(this, name, &field);
    field.SetContainer(this);
}

void QvNode::DeclareField(const char* name, QvSingleField& field) {
    AttachField(name, field);
}

// Fields of one enumeration share its names, entered once.
void QvNode::DeclareField(const char* name, QvSFEnum& field, const QvEnumeration& enumeration, int value) {
    AttachField(name, field);
    field.enumType = enumeration.typeName;
    field.value = value;
    // Later instances stop here, with their own type and value already set; the names are in the
    // shared table.
    if (!nodeClass || !nodeClass->firstInstance) return;
    int count = 0;
    const int* values = nullptr;
    const QvAtom* names = nullptr;
    nodeClass->fieldData->GetEnumValues(enumeration.typeName, count, values, names);
    if (count > 0) return;
    for (const QvEnumName& e : enumeration.names)
        nodeClass->fieldData->AddEnumValue(enumeration.typeName, e.name, e.value);
}

void QvNode::AfterRead(QvReader&) {}

// Classes that build nothing keep this; the scene builder's conversions override it.
int QvNode::Convert(SceneBuilder&) {
    return 1;
}

int QvNode::AnchorKind() const {
    return 0;
}

QvFieldData* QvNode::GetFieldData() const {
    return nodeClass ? nodeClass->fieldData : nullptr;
}

// Nodes whose last reference goes while another node is being destroyed wait in a list, so
// that a chain of any length (a USE of a USE ...) is freed in a loop, not by recursion.
void QvNode::Release() {
    // A count already at 0 is left alone, so a node that nobody has referenced is not freed by
    // this call.
    if (refCount <= 0 || --refCount > 0) return;
    static std::vector<QvNode*> waiting;
    static bool freeing = false;
    waiting.push_back(this);
    if (freeing) return;
    freeing = true;
    // For a chain A, B, C, deleting A releases B, which is queued and returns at once because
    // freeing is set; the loop then deletes B, which queues C. The entry is popped before the
    // delete, as the destructor may push onto the same vector.
    while (!waiting.empty()) {
        QvNode* node = waiting.back();
        waiting.pop_back();
        delete node;
    }
    freeing = false;
}

namespace {

bool IsValidName(const char* name) {
    if (!*name) return true;
    if (!IsIdentifierStart(static_cast<unsigned char>(name[0]))) return false;
    for (const char* p = name + 1; *p; ++p)
        if (!IsNameChar(static_cast<unsigned char>(*p))) return false;
    return true;
}

}  // namespace

// The old name is withdrawn before the new one is entered. A refused first character is kept or
// replaced like the others, but after an added '_', so a name of three characters becomes four.
// Names that differ only in refused characters end up equal. An empty name leaves the node
// unregistered.
void QvNode::SetName(QvAtom name) {
    if (!defName.IsEmpty()) RemoveNodeName(this, defName);
    defName = QvAtom::EmptyAtom();
    const char* text = name.Text();
    QvAtom result = name;
    if (!IsValidName(text)) {
        std::string cleaned;
        if (!IsIdentifierStart(static_cast<unsigned char>(text[0]))) cleaned += '_';
        for (const char* p = text; *p; ++p) cleaned += IsNameChar(static_cast<unsigned char>(*p)) ? *p : '_';
        result = QvAtom::Intern(cleaned.c_str());
    }
    defName = result;
    if (!defName.IsEmpty()) AddNodeName(this, defName);
}

// A "fields" declaration may open a body; any other name is given back.
int ReadOptionalFieldDeclarations(QvReader& reader, QvNode* node) {
    QvAtom name;
    if (!reader.ReadName(name, 1)) return 0;
    if (!QvAtom::Is(name, "fields")) {
        reader.PutBackToken(name.Text());
        return 1;
    }
    if (node->GetFieldData()->ReadFieldDeclarations(reader, node)) return 1;
    PostReadError(reader, LoadResText(IDS_BAD_FIELDS_DECLARATION));
    return 0;
}

int QvNode::ReadInstance(QvReader& reader) {
    if (reader.version < 2.0f && !ReadOptionalFieldDeclarations(reader, this)) return 0;
    return GetFieldData()->ReadFields(reader, this, 1);
}

QvNodeClass QvGroup::nodeClass{"Group", MakeNode<QvGroup>};

QvGroup::QvGroup() : QvGroup(&nodeClass) {}

QvGroup::QvGroup(QvNodeClass* cls) : QvNode(cls) {
    childList = new QvChildList;
}

QvGroup::~QvGroup() {
    delete childList;
}

// Unlike the base, this accepts "fields" in every version, and children are read only after the
// fields have succeeded.
int QvGroup::ReadInstance(QvReader& reader) {
    if (!ReadOptionalFieldDeclarations(reader, this)) return 0;
    if (!GetFieldData()->ReadFields(reader, this, 0)) return 0;
    return ReadChildren(reader);
}

int QvGroup::ReadChildren(QvReader& reader) {
    for (;;) {
        QvNode* child = nullptr;
        if (!ReadChildStatement(reader, child)) {
            // This child was never appended, so the list holds no reference to it. Those read
            // before it stay in the list and go with the group.
            DestroyUnowned(child);
            return 0;
        }
        if (!child) return 1;
        childList->Append(child);
    }
}

QvUnknownNode::QvUnknownNode() : QvGroup(nullptr), ownFieldData(new QvFieldData) {
    builtIn = 0;
}

QvUnknownNode::~QvUnknownNode() {
    // The fields of an unknown type are separate objects found through the table, so they are
    // deleted before it.
    for (int i = 0; i < ownFieldData->FieldCount(); ++i) {
        delete ownFieldData->FieldObject(this, i);
    }
    delete ownFieldData;
    delete[] className;
}

void QvUnknownNode::SetClassName(const char* typeName) {
    delete[] className;
    const size_t size = std::strlen(typeName ? typeName : "") + 1;
    className = new char[size];
    std::memcpy(className, typeName ? typeName : "", size);
}
