// The field table of a node class: field names with the position of each field object inside
// the node (one table serves every instance of the class), and the class's enumerations.
#pragma once

#include <cstdint>
#include <vector>

#include "qvatom.h"

class QvFieldBase;
class QvNode;
class QvReader;

struct QvFieldEntry {
    QvAtom name;
    intptr_t offset;  // distance of the field object from the node's QvNode base
};

struct QvEnumRecord {
    QvAtom typeName;
    int count = 0;
    int capacity = 0;
    int* values = nullptr;
    QvAtom* names = nullptr;
};

class QvFieldData {
public:
    QvFieldData() = default;
    ~QvFieldData();
    QvFieldData(const QvFieldData&) = delete;
    QvFieldData& operator=(const QvFieldData&) = delete;

    void AddField(const QvNode* node, const char* name, const QvFieldBase* field);
    int FieldCount() const { return static_cast<int>(fields.size()); }
    QvAtom FieldName(int index) const;
    QvFieldBase* FieldObject(const QvNode* node, int index) const;
    // The field of that name in the node, or null.
    QvFieldBase* FindField(const QvNode* node, QvAtom name) const;

    void AddEnumValue(const char* typeName, const char* valueName, int value);
    void GetEnumValues(const char* typeName, int& count, const int*& values, const QvAtom*& names) const;

    int ReadFieldDeclarations(QvReader& reader, QvNode* node);
    int ReadFields(QvReader& reader, QvNode* node, int leaf);
    int ReadField(QvReader& reader, QvNode* node, QvAtom name, int& found, int leaf);

    std::vector<QvFieldEntry> fields;
    // Class tables live as long as their names, not in the read arena with the nodes.
    std::vector<QvEnumRecord*> enums;
};
