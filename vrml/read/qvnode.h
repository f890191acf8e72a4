// The base of every VRML node read from a file: reference count, DEF name, the node-kind bits,
// the per-class field table through which its body is read, and the virtual operations the
// reader and the scene builder call. QvGroup is the VRML 1.0 grouping base with its child list;
// QvUnknownNode stands for a type that the file declares itself through "fields".
#pragma once

#include <cstdint>
#include <initializer_list>

#include "qvarena.h"
#include "qvatom.h"
#include "qvfielddata.h"
#include "qvnodeclass.h"
#include "qvptrarray.h"

class QvFieldBase;
class QvReader;
class QvSFEnum;
class QvSingleField;
class SceneBuilder;
struct QvEnumeration;

class QvChildList : public QvArenaObject {
public:
    QvChildList() = default;
    ~QvChildList();
    QvChildList(const QvChildList&) = delete;
    QvChildList& operator=(const QvChildList&) = delete;

    void Append(QvNode* child);  // adds a reference
    void Truncate(int count);    // releases the children removed
    // Releases the child at index when it is that child; its place stays, empty.
    void Drop(int index, QvNode* child);
    int Count() const { return children.count; }
    QvNode* At(int index) const;

private:
    QvPtrArray children;
};

enum QvNodeStatus {
    NODE_STATUS_DEFAULT = 0x1,
    NODE_USED_BY_USE = 0x1000,
};

class QvNode : public QvArenaObject {
public:
    virtual ~QvNode();
    QvNode(const QvNode&) = delete;
    QvNode& operator=(const QvNode&) = delete;

    virtual void AfterRead(QvReader& reader);
    virtual int AnchorKind() const;
    virtual QvFieldData* GetFieldData() const;
    virtual int Convert(SceneBuilder& builder);
    virtual int ReadInstance(QvReader& reader);

    void AddRef() { ++refCount; }
    void Release();
    void SetName(QvAtom name);
    const QvAtom& DefNameHolder() const { return defName; }
    QvNodeClass* NodeClass() const { return nodeClass; }

    QvChildList* childList = nullptr;
    QvAtom defName;
    // Never given twice in a process: a node's identity where an address may be reused.
    const uint64_t serial;
    // The scene builder's pass that converted the node last, 0 for none.
    uint64_t convertedInPass = 0;

protected:
    // A built-in class passes its class record; null is the placeholder of an unknown type.
    explicit QvNode(QvNodeClass* cls);

    // Declarations made by a class's constructor, in the class's field order: every instance
    // attaches its fields; only the first instance of the class enters them in the table. A
    // default follows its field: a single value's components, a multi-value field's list of
    // values ({} for none), an enumeration field's enumeration and value. Only a single-value
    // field may leave it out and keep its type's zero (0, NULL, an empty string or image).
    void DeclareField(const char* name, QvSingleField& field);
    void DeclareField(const char* name, QvSFEnum& field) = delete;
    template <class F, class... V>
    requires(sizeof...(V) > 0) && requires(F& f, const V&... v) { f.Set(v...); }
    void DeclareField(const char* name, F& field, const V&... value) {
        AttachField(name, field);
        field.Set(value...);
    }
    template <class F>
    void DeclareField(const char* name, F& field, std::initializer_list<typename F::Value> values) {
        AttachField(name, field);
        field.SetValues(values);
    }
    void DeclareField(const char* name, QvSFEnum& field, const QvEnumeration& enumeration, int value = 0);

private:
    void AttachField(const char* name, QvFieldBase& field);

    QvNodeClass* nodeClass;

public:
    // Last, so that a derived class's first small member fills the padding after them.
    int builtIn = 0;
    int statusFlags = NODE_STATUS_DEFAULT;
    int refCount = 0;
};

class QvGroup : public QvNode {
public:
    QvGroup();
    ~QvGroup() override;

    int ReadInstance(QvReader& reader) override;
    virtual QvChildList* Children() const { return childList; }
    virtual int ReadChildren(QvReader& reader);

    QvNode* ChildAt(int index) const { return childList->At(index); }
    int ChildCount() const { return childList->Count(); }

    static QvNodeClass nodeClass;

protected:
    explicit QvGroup(QvNodeClass* cls);
};

class QvUnknownNode : public QvGroup {
public:
    QvUnknownNode();
    ~QvUnknownNode() override;

    QvFieldData* GetFieldData() const override { return ownFieldData; }
    void SetClassName(const char* typeName);
    const char* ClassName() const { return className; }

private:
    char* className = nullptr;
    QvFieldData* ownFieldData;
};

// Reads the "fields" declaration that may open a body; 0 after posting its read error.
int ReadOptionalFieldDeclarations(QvReader& reader, QvNode* node);
