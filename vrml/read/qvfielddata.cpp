/*
 * Maps field names to field objects by distance from the node, and drives the reading of a node's
 * body with that map. AddField records a field, ReadFields takes names from the reader one after
 * another, and ReadField finds the object and lets it read its own value. Enumerations are kept
 * beside the fields, where enum and bit mask fields look their names up while reading. In the int
 * results of the reading methods 0 means failure, and a name that is not a field is reported apart
 * from that.
 */
#include "qvfielddata.h"

#include <cstring>
#include <string>

#include "qvfields.h"
#include "qvnode.h"
#include "qvreader.h"
#include "qvstatements.h"
#include "readerrors.h"
#include "resload.h"

namespace {

constexpr int kEnumGrowth = 6;

// Going through integers lets a distance be formed even between two separate allocations, as for
// the declared fields of ReadFieldDeclarations.
intptr_t Address(const void* p) {
    return static_cast<intptr_t>(reinterpret_cast<uintptr_t>(p));
}

// Trims white space at both ends, so " MAP " and "MAP" give the same atom; null or blank text
// gives the empty atom.
QvAtom InternTrimmed(const char* text) {
    std::string s(text ? text : "");
    const auto first = s.find_first_not_of(" \t\n\v\f\r");
    if (first == std::string::npos) return QvAtom::EmptyAtom();
    const auto last = s.find_last_not_of(" \t\n\v\f\r");
    return QvAtom::Intern(s.substr(first, last - first + 1).c_str());
}

QvEnumRecord* FindEnum(const std::vector<QvEnumRecord*>& enums, const char* typeName) {
    const QvAtom type = InternTrimmed(typeName);
    for (QvEnumRecord* record : enums) {
        if (record->typeName == type) return record;
    }
    return nullptr;
}

// Statements that may stand among the fields of a VRML 2.0 body.
int ReadBodyStatement(QvReader& reader, QvAtom name, int& handled) {
    // handled tells a statement from a field name, while the result tells success. A name that is
    // none of the three leaves handled 0 and returns 1, so the caller goes on to try it as a
    // field.
    handled = 1;
    if (QvAtom::Is(name, "PROTO")) {
        if (reader.ReadProto()) return 1;
        PostReadError(reader, LoadResText(IDS_PROTO_STATEMENT));
        return 0;
    }
    if (QvAtom::Is(name, "EXTERNPROTO")) {
        if (reader.ReadExternProto()) return 1;
        PostReadError(reader, LoadResText(IDS_EXTERNPROTO_STATEMENT));
        return 0;
    }
    if (QvAtom::Is(name, "ROUTE")) {
        if (reader.ReadRoute()) return 1;
        PostReadError(reader, LoadResText(IDS_ROUTE_STATEMENT));
        return 0;
    }
    handled = 0;
    return 1;
}

}  // namespace

// The records and their arrays belong to the table; the field objects do not and are left alone.
QvFieldData::~QvFieldData() {
    for (QvEnumRecord* record : enums) {
        delete[] record->values;
        delete[] record->names;
        delete record;
    }
}

void QvFieldData::AddField(const QvNode* node, const char* name, const QvFieldBase* field) {
    // For a member field the distance is the same in each instance of the class. For a field
    // allocated on its own it holds for this node alone.
    fields.push_back(QvFieldEntry{QvAtom::Intern(name), Address(field) - Address(node)});
}

QvAtom QvFieldData::FieldName(int index) const {
    if (index < 0 || index >= FieldCount()) return QvAtom::EmptyAtom();
    return fields[index].name;
}

QvFieldBase* QvFieldData::FieldObject(const QvNode* node, int index) const {
    if (index < 0 || index >= FieldCount()) return nullptr;
    const intptr_t offset = fields[index].offset;
    return reinterpret_cast<QvFieldBase*>(static_cast<uintptr_t>(Address(node) + offset));
}

// When a name was added twice, the first entry wins.
QvFieldBase* QvFieldData::FindField(const QvNode* node, QvAtom name) const {
    for (const QvFieldEntry& field : fields)
        if (field.name == name)
            return reinterpret_cast<QvFieldBase*>(static_cast<uintptr_t>(Address(node) + field.offset));
    return nullptr;
}

void QvFieldData::AddEnumValue(const char* typeName, const char* valueName, int value) {
    QvEnumRecord* record = FindEnum(enums, typeName);
    if (!record) {
        record = new QvEnumRecord;
        record->typeName = InternTrimmed(typeName);
        enums.push_back(record);
    }
    // The arrays grow by six, from 0 to 6 to 12, and the old ones are deleted. Pointers obtained
    // from GetEnumValues before that are then stale.
    if (record->count == record->capacity) {
        const int capacity = record->capacity + kEnumGrowth;
        auto* values = new int[capacity];
        auto* names = new QvAtom[capacity];
        for (int i = 0; i < record->count; ++i) {
            values[i] = record->values[i];
            names[i] = record->names[i];
        }
        delete[] record->values;
        delete[] record->names;
        record->values = values;
        record->names = names;
        record->capacity = capacity;
    }
    record->values[record->count] = value;
    record->names[record->count] = InternTrimmed(valueName);
    ++record->count;
}

void QvFieldData::GetEnumValues(const char* typeName, int& count, const int*& values, const QvAtom*& names) const {
    const QvEnumRecord* record = FindEnum(enums, typeName);
    count = record ? record->count : 0;
    values = record ? record->values : nullptr;
    names = record ? record->names : nullptr;
}

int QvFieldData::ReadFieldDeclarations(QvReader& reader, QvNode* node) {
    char c;
    if (!reader.ReadChar(c) || c != '[') return 0;
    if (!reader.ReadChar(c)) return 0;
    if (c == ']') return 1;
    reader.PutBack(c);
    // Fixed before the loop, because the first AddField makes the list non-empty. A built-in node,
    // or a table already filled, has its declarations parsed and skipped without adding fields.
    const bool adding = !node->builtIn && fields.empty();
    for (;;) {
        QvAtom type, name;
        if (!reader.ReadName(type, 1) || !reader.ReadName(name, 1) || type.IsEmpty() || name.IsEmpty()) return 0;
        if (adding) {
            QvFieldBase* field = QvFieldFactory(type);
            if (!field) return 0;
            field->SetContainer(node);
            AddField(node, name.Text(), field);
        }
        if (!reader.ReadChar(c)) return 0;
        if (c == ']') return 1;
        if (c != ',') return 0;
        // Looks past the comma so that a list such as [SFFloat a, SFLong b, ] may end with one.
        if (!reader.ReadChar(c)) return 0;
        if (c == ']') return 1;
        reader.PutBack(c);
    }
}

int QvFieldData::ReadField(QvReader& reader, QvNode* node, QvAtom name, int& found, int leaf) {
    QvFieldBase* field = FindField(node, name);
    // An unknown name is no failure here: found is 0 and the result 1, leaving the decision to the
    // caller.
    found = field != nullptr;
    if (!field) return 1;
    return field->Read(reader, name, leaf);
}

int QvFieldData::ReadFields(QvReader& reader, QvNode* node, int leaf) {
    // With no fields, nothing is taken from the reader, not even a name.
    if (fields.empty()) return 1;
    for (;;) {
        QvAtom name;
        // Where no name follows, as at a closing brace, the fields are over and the caller deals
        // with what comes next.
        if (!reader.ReadName(name, 1) || name.IsEmpty()) return 1;
        if (reader.version >= 2.0f) {
            int handled = 0;
            if (!ReadBodyStatement(reader, name, handled)) return 0;
            if (handled) continue;
        }
        int found = 0;
        if (!ReadField(reader, node, name, found, leaf)) return 0;
        if (found) continue;
        // While replaying, a name this node lacks may stand before IS and a target name; the three
        // are skipped together. A different word is put back, and the name is then treated as
        // unknown.
        if (reader.version >= 2.0f && reader.IsReplaying()) {
            QvText word;
            if (!reader.ReadWord(word)) return 0;
            if (word.Equals("IS")) {
                QvAtom target;
                if (!reader.ReadName(target, 1)) return 0;
                continue;
            }
            reader.PutBackToken(word.text);
        }
        // For a leaf an unknown name is an error. Otherwise it may begin something else, such as a
        // child node, and goes back to the reader for the caller.
        if (leaf) {
            PostReadError(reader, LoadResText(IDS_UNKNOWN_FIELD), name.Text());
            return 0;
        }
        reader.PutBackToken(name.Text());
        return 1;
    }
}
