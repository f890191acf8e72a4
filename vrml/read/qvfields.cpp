/*
 * Implements the field types: how each one reads its value, how list fields store theirs, and
 * which class a type name stands for. QvFieldBase::Read is the way in; it marks the field as given
 * and calls the type's ReadValue, which for most types runs between the start and end of an IS
 * mapping. List types share QvMultiField::ReadValue, which handles brackets and commas and leaves
 * single elements to ReadOne. Numeric lists live in the read arena, and node fields hold a
 * reference to the nodes that their own statements created.
 */
#include "qvfields.h"

#include <cstring>

#include "qvchars.h"
#include "qvfielddata.h"
#include "qvnode.h"
#include "qvnodenames.h"
#include "qvreader.h"
#include "readerrors.h"
#include "resload.h"

namespace {

// Reads a value between the IS mapping of its type and its end, on success and failure alike.
template <class ReadFn>
int ReadMapped(QvReader& reader, const char* isType, ReadFn read) {
    // A negative mapping fails before anything was begun, so there is nothing to end.
    const int mapping = reader.ReadIsMapping(isType);
    if (mapping < 0) return 0;
    // The value is read by a callable so that its early returns come back here and EndIsMapping is
    // still reached.
    const int ok = read();
    reader.EndIsMapping(mapping);
    return ok;
}

// Stops at the first number that fails; the values before it are already overwritten.
int ReadFloats(QvReader& reader, float* values, int n) {
    for (int i = 0; i < n; ++i)
        if (!reader.ReadFloat(values[i])) return 0;
    return 1;
}

// A node this field's statement created is held by the field.
void HoldCreated(const StatementResult& result) {
    // A node that the statement only refers to is not counted, so ReleaseCreated must test the
    // same two conditions or the counts would drift.
    if (result.created && result.node) result.node->AddRef();
}

}  // namespace

void ReleaseCreated(const StatementResult& result) {
    if (result.created && result.node) result.node->Release();
}

void QvFieldBase::SetContainer(QvNode*) {
    fieldFlags |= FIELD_IS_DEFAULT;
}

// The node is kept because the enumeration's names are found in the field table of its class.
void QvSFEnum::SetContainer(QvNode* node) {
    QvFieldBase::SetContainer(node);
    container = node;
}

int QvFieldBase::Read(QvReader& reader, QvAtom fieldName, int report) {
    // The flag goes before reading, so a field whose value fails no longer counts as default
    // either.
    fieldFlags &= ~FIELD_IS_DEFAULT;
    if (ReadValue(reader, report)) return 1;
    // Without report a failed value is passed over silently and the field counts as read.
    if (!report) return 1;
    PostReadError(reader, LoadResText(IDS_FIELD_VALUE), fieldName.Text());
    return 0;
}

void QvMultiField::SetCount(int n) {
    // An unchanged count keeps the values as they are; AllocValues runs just for a real change.
    if (n != count) AllocValues(n);
}

int QvMultiField::ReadValue(QvReader& reader, int) {
    return ReadMapped(reader, TypeName(), [&]() {
        char c;
        // A value without brackets is a list of one, so 5 reads like [5].
        if (!reader.ReadChar(c) || c != '[') {
            reader.PutBack(c);
            SetCount(1);
            return ReadOne(reader, 0);
        }
        if (reader.ReadChar(c) && c == ']') {
            SetCount(0);
            return 1;
        }
        // i is the number of the value being read, counted from 1, and its index is i - 1. For [1,
        // 2, ] in a version 1 file, i is 2 when the bracket after the last comma ends the loop, so
        // two values remain.
        int i = 1;
        for (;;) {
            // c is the first character of the next value, read ahead to look for the bracket, and
            // has to go back before ReadOne.
            reader.PutBack(c);
            // Checked before the list grows, so that a list in a file cannot take memory beyond
            // the limit.
            if (i > reader.listLimit) {
                PostReadError(reader, LoadResText(IDS_LIST_TOO_LONG), reader.listLimit);
                return 0;
            }
            if (i > count) SetCount(i);
            // Reaching the end of the input right after a value is a failure too, since the
            // closing bracket is still due.
            if (!ReadOne(reader, i - 1) || reader.AtEnd()) {
                PostReadError(reader, LoadResText(IDS_MULTI_VALUE), i);
                return 0;
            }
            reader.ReadChar(c);
            if (c == ']') break;
            // Before version 2.0 a comma must stand between values; from 2.0 on the next value may
            // follow directly.
            if (reader.version < 2.0f) {
                if (c != ',') {
                    PostReadError(reader, LoadResText(IDS_MULTI_EXPECTED), ',', ']', c, i);
                    return 0;
                }
                reader.ReadChar(c);
                if (c == ']') break;
            }
            ++i;
        }
        // A field read over a longer old list keeps the old count until here: three new values
        // over five leave i at 3, and the last two are dropped.
        if (i < count) SetCount(i);
        FitValues();
        return 1;
    });
}

// A list starts with one element stored inside the object, so single values need no allocation.
// values points to that member until the list grows, is emptied or takes over another one's
// memory.
template <class T, int N>
QvMultiValues<T, N>::QvMultiValues() : values(single), reserved(1) {
    count = allocated = 1;
}

namespace {

template <class T, int N>
size_t ListBytes(int values) {
    return sizeof(T) * N * static_cast<size_t>(values);
}

}  // namespace

// The inner element is not arena memory and must not reach Free. The size passed is that of
// reserved, not count, because Free needs the size of the allocation.
template <class T, int N>
QvMultiValues<T, N>::~QvMultiValues() {
    if (values != single) qvarena::Free(values, ListBytes<T, N>(reserved));
}

template <class T, int N>
void QvMultiValues<T, N>::AllocValues(int n) {
    // An emptied list has null values and reserved 0 and does not go back to the inner element.
    if (n <= 0) {
        if (values != single) qvarena::Free(values, ListBytes<T, N>(reserved));
        values = nullptr;
        reserved = 0;
        count = allocated = 0;
        return;
    }
    if (n > reserved) {
        // Capacity doubles from at least 4, so growing from 1 to 9 elements gives 4, 8, 16. Above
        // (1 << 29) / N the exact count is taken, which keeps the doubling from overflowing.
        int grown = reserved < 4 ? 4 : reserved;
        while (grown < n) grown = grown > (1 << 29) / N ? n : grown * 2;
        void* larger;
        if (values == single) {
            larger = qvarena::Allocate(ListBytes<T, N>(grown));
            std::memcpy(larger, single, sizeof single);
        } else {
            // After the list was emptied, this passes null with 0 bytes, the form in which Resize
            // simply allocates.
            larger = qvarena::Resize(values, ListBytes<T, N>(reserved), ListBytes<T, N>(grown));
        }
        values = static_cast<T*>(larger);
        reserved = grown;
    }
    // Clears just the added elements. It is needed also without an allocation, because a list that
    // shrank and grows again finds its old values there.
    if (n > count)
        std::memset(static_cast<void*>(values + static_cast<size_t>(count) * N), 0,
                    sizeof(T) * N * static_cast<size_t>(n - count));
    count = allocated = n;
}

template <class T, int N>
void QvMultiValues<T, N>::FitValues() {
    // Short lists keep their slack: giving it back would cost more than it saves.
    constexpr int kSlack = 1024;
    // With 4096 reserved and 3000 used, 1096 elements are spare and the list is cut to 3000; with
    // 2048 and 1100 the 948 spare ones stay.
    if (count == 0 || reserved - count <= kSlack || values == single) return;
    values = static_cast<T*>(qvarena::Resize(values, ListBytes<T, N>(reserved), ListBytes<T, N>(count)));
    reserved = count;
}

// Moves the values of another list here and leaves that list empty. Node elements move bytewise,
// so their reference counts stay as they are.
template <class T, int N>
void QvMultiValues<T, N>::TakeValues(QvMultiValues& from) {
    // Without this test the final AllocValues(0) would empty the list itself.
    if (&from == this) return;
    // The inner element is part of the other object and cannot be taken over, so it is copied;
    // there is at most one, which sizeof single covers.
    if (from.values == from.single || !from.values) {
        AllocValues(from.count);
        if (from.count > 0) std::memcpy(static_cast<void*>(values), from.values, sizeof single);
    } else {
        if (values != single) qvarena::Free(values, ListBytes<T, N>(reserved));
        values = from.values;
        reserved = from.reserved;
        count = allocated = from.count;
        // The old owner must let go of the pointer first, or the AllocValues(0) below would free
        // the memory just taken.
        from.values = nullptr;
        from.reserved = 0;
    }
    from.AllocValues(0);
}

// The list holds scalars, not elements: six floats with N = 3 make two elements. Its length has to
// be a multiple of N.
template <class T, int N>
void QvMultiValues<T, N>::SetValues(std::initializer_list<T> list) {
    SetCount(static_cast<int>(list.size()) / N);
    int i = 0;
    for (const T& v : list) values[i++] = v;
}

// The member bodies are in this file, so each pair of type and size in use has to be instantiated
// here.
template class QvMultiValues<float, 1>;
template class QvMultiValues<float, 2>;
template class QvMultiValues<float, 3>;
template class QvMultiValues<float, 4>;
template class QvMultiValues<int32_t, 1>;
template class QvMultiValues<double, 1>;
// Elements are cleared with memset and moved with memcpy, so this type must remain one for which
// copying the bytes is enough.
template class QvMultiValues<StatementResult, 1>;

int QvSFBool::ReadValue(QvReader& reader, int) {
    return ReadMapped(reader, "SFBool", [&]() {
        int32_t number;
        // A number is tried first and has to be 0 or 1; otherwise a name is expected, and TRUE and
        // FALSE count in capitals only.
        if (reader.ReadLong(number)) {
            if (number != 0 && number != 1) {
                PostReadError(reader, LoadResText(IDS_BOOL_NUMBER), number);
                return 0;
            }
            value = number;
            return 1;
        }
        QvAtom name;
        if (!reader.ReadName(name, 1)) return 0;
        if (QvAtom::Is(name, "TRUE")) {
            value = 1;
            return 1;
        }
        if (QvAtom::Is(name, "FALSE")) {
            value = 0;
            return 1;
        }
        PostReadError(reader, LoadResText(IDS_BOOL_NAME), name.Text());
        return 0;
    });
}

int QvSFColor::ReadValue(QvReader& reader, int) {
    return ReadMapped(reader, "SFColor", [&]() { return ReadFloats(reader, value, 3); });
}

int QvSFEnum::ReadValue(QvReader& reader, int report) {
    QvAtom name;
    if (!reader.ReadName(name, 1)) return 0;
    // Without report the name is consumed but not looked up, and the old value stays.
    if (!report) return 1;
    int n = 0;
    const int* values = nullptr;
    const QvAtom* names = nullptr;
    // Without a container n stays 0, so the name is reported as unknown.
    if (container) container->GetFieldData()->GetEnumValues(enumType, n, values, names);
    for (int i = 0; i < n; ++i) {
        if (names[i] == name) {
            value = values[i];
            return 1;
        }
    }
    PostReadError(reader, LoadResText(IDS_ENUM_UNKNOWN), name.Text());
    return 0;
}

int QvSFBitMask::LookUp(QvReader& reader, QvAtom name, int& bits) const {
    int n = 0;
    const int* values = nullptr;
    const QvAtom* names = nullptr;
    if (container) container->GetFieldData()->GetEnumValues(enumType, n, values, names);
    for (int i = 0; i < n; ++i) {
        if (names[i] == name) {
            // Adds to the bits of the names before it instead of replacing them.
            bits |= values[i];
            return 1;
        }
    }
    PostReadError(reader, LoadResText(IDS_BITMASK_UNKNOWN), name.Text());
    return 0;
}

int QvSFBitMask::ReadValue(QvReader& reader, int) {
    // Bits are gathered apart and stored at the end, so a list that fails halfway leaves the old
    // value in place.
    int bits = 0;
    char c;
    if (reader.ReadChar(c) && c == '(') {
        for (;;) {
            QvAtom name;
            if (!reader.ReadName(name, 1)) return 0;
            // An empty name adds no bits and is no error.
            if (!name.IsEmpty() && !LookUp(reader, name, bits)) return 0;
            if (!reader.ReadChar(c)) {
                PostReadError(reader, LoadResText(IDS_BITMASK_EOF), ')');
                return 0;
            }
            if (c == ')') break;
            if (c != '|') {
                PostReadError(reader, LoadResText(IDS_BITMASK_EXPECTED), '|', ')', c);
                return 0;
            }
        }
        value = bits;
        return 1;
    }
    reader.PutBack(c);
    QvAtom name;
    if (!reader.ReadName(name, 1)) return 0;
    if (!LookUp(reader, name, bits)) return 0;
    value = bits;
    return 1;
}

int QvSFFloat::ReadValue(QvReader& reader, int) {
    return ReadMapped(reader, "SFFloat", [&]() { return reader.ReadFloat(value); });
}

QvSFImage::~QvSFImage() {
    delete[] bytes;
}

// The size read from the file is checked before anything is allocated.
int QvSFImage::ReadValue(QvReader& reader, int) {
    return ReadMapped(reader, "SFImage", [&]() {
        // Read wide, so that a size beyond 16 bits is refused rather than wrapped.
        int32_t w, h, n;
        if (!reader.ReadLong(w) || !reader.ReadLong(h) || !reader.ReadLong(n)) return 0;
        const int64_t pixels = int64_t{w} * h;
        const int64_t size = pixels * n;
        if (w < 0 || h < 0 || w > INT16_MAX || h > INT16_MAX || n < 0 || n > 4 || size > kMaxBytes) {
            PostReadError(reader, LoadResText(IDS_IMAGE_SIZE), w, h, n);
            return 0;
        }
        delete[] bytes;
        // The bytes start at zero, so entries that the file lacks stay zero.
        bytes = size > 0 ? new unsigned char[static_cast<size_t>(size)]() : nullptr;
        width = static_cast<int16_t>(w);
        height = static_cast<int16_t>(h);
        components = n;
        for (int64_t p = 0; p < pixels; ++p) {
            uint32_t number;
            // Too few entries are reported, yet the image is kept and the read succeeds.
            if (!reader.ReadULong(number)) {
                PostReadError(reader, LoadResText(IDS_IMAGE_ENTRIES));
                break;
            }
            // The first component is in the highest byte used: with n = 3, 0xFF8000 is shifted by
            // 16, 8 and 0 and gives FF, 80, 00.
            for (int b = 0; b < n; ++b) bytes[p * n + b] = static_cast<unsigned char>(number >> (8 * (n - 1 - b)));
        }
        return 1;
    });
}

int QvSFLong::ReadValue(QvReader& reader, int) {
    return ReadMapped(reader, "SFInt32", [&]() { return reader.ReadLong(value); });
}

int QvSFMatrix::ReadValue(QvReader& reader, int) {
    // The 16 numbers fill the matrix row after row, through a pointer to its first element.
    return ReadFloats(reader, &value[0][0], 16);
}

QvSFNode::~QvSFNode() {
    ReleaseCreated(value);
}

int QvSFNode::ReadValue(QvReader& reader, int) {
    // When the field is given twice, the earlier node is handed to KeepDisplacedNode and not
    // released here. Clearing value afterwards keeps the destructor from releasing that node.
    if (value.created) KeepDisplacedNode(value.node);
    value = StatementResult{};
    return ReadMapped(reader, "SFNode", [&]() {
        const int ok = reader.ReadNodeValue(value, 1);
        // Done also when reading failed, because the destructor releases a created node in either
        // case.
        HoldCreated(value);
        return ok;
    });
}

int QvSFRotation::ReadValue(QvReader& reader, int) {
    return ReadMapped(reader, "SFRotation", [&]() { return ReadFloats(reader, value, 4); });
}

int QvSFString::ReadValue(QvReader& reader, int) {
    return ReadMapped(reader, "SFString", [&]() { return reader.ReadString(value); });
}

int QvSFTime::ReadValue(QvReader& reader, int) {
    return ReadMapped(reader, "SFTime", [&]() { return reader.ReadDouble(value); });
}

int QvSFVec2f::ReadValue(QvReader& reader, int) {
    return ReadMapped(reader, "SFVec2f", [&]() { return ReadFloats(reader, value, 2); });
}

int QvSFVec3f::ReadValue(QvReader& reader, int) {
    return ReadMapped(reader, "SFVec3f", [&]() { return ReadFloats(reader, value, 3); });
}

int QvMFColor::ReadOne(QvReader& reader, int index) {
    return ReadFloats(reader, values + 3 * index, 3);
}

int QvMFFloat::ReadOne(QvReader& reader, int index) {
    return reader.ReadFloat(values[index]);
}

int QvMFLong::ReadOne(QvReader& reader, int index) {
    return reader.ReadLong(values[index]);
}

// Makes a non-empty list end with exactly one value of this kind: with -1, 0 1 2 becomes 0 1 2 -1,
// and 0 1 2 -1 -1 loses its last entry.
void QvMFLong::EndWith(int32_t value) {
    if (count == 0) return;
    if (values[count - 1] != value) {
        SetCount(count + 1);
        values[count - 1] = value;
    }
    int n = count;
    while (n >= 2 && values[n - 1] == value && values[n - 2] == value) --n;
    SetCount(n);
}

QvMFNode::~QvMFNode() {
    for (int i = count - 1; i >= 0; --i) ReleaseCreated(values[i]);
}

int QvMFNode::ReadValue(QvReader& reader, int report) {
    // The old nodes are handed over before SetCount(0) drops the entries, as afterwards nothing
    // here would point to them.
    for (int i = 0; i < count; ++i)
        if (values[i].created) KeepDisplacedNode(values[i].node);
    SetCount(0);
    return QvMultiField::ReadValue(reader, report);
}

// A value where no statement can begin fails, so that a list cannot run on without reading.
int QvMFNode::ReadOne(QvReader& reader, int index) {
    char c;
    if (!reader.ReadChar(c)) return 0;
    reader.PutBack(c);
    // The character is only looked at: it goes back first, so the statement is still read from its
    // beginning.
    if (!IsIdentifierStart(static_cast<unsigned char>(c))) return 0;
    const int ok = reader.ReadNodeValue(values[index], 0);
    HoldCreated(values[index]);
    return ok;
}

// Adds a result from outside the field's own reading and holds it by the same rule, so the
// destructor's release matches.
void QvMFNode::Append(const StatementResult& result) {
    SetCount(count + 1);
    values[count - 1] = result;
    HoldCreated(result);
}

int QvMFRotation::ReadOne(QvReader& reader, int index) {
    return ReadFloats(reader, values + 4 * index, 4);
}

int QvMFTime::ReadOne(QvReader& reader, int index) {
    return reader.ReadDouble(values[index]);
}

int QvMFVec2f::ReadOne(QvReader& reader, int index) {
    return ReadFloats(reader, values + 2 * index, 2);
}

int QvMFVec3f::ReadOne(QvReader& reader, int index) {
    return ReadFloats(reader, values + 3 * index, 3);
}

QvMFString::QvMFString() {
    AllocValues(1);
}

QvMFString::~QvMFString() {
    delete[] values;
}

// Like the numeric version, but on the heap with new[], because the elements are QvText objects
// that need constructing and destroying.
void QvMFString::AllocValues(int n) {
    if (n <= 0) {
        delete[] values;
        values = nullptr;
        reserved = 0;
        count = allocated = 0;
        return;
    }
    if (n > reserved) {
        int grown = reserved < 4 ? 4 : reserved;
        while (grown < n) grown = grown > (1 << 28) ? n : grown * 2;
        auto* larger = new QvText[grown];
        // Each text is assigned to its new element rather than moved as bytes, and the old array
        // is deleted after that.
        for (int i = 0; i < count; ++i) larger[i].Assign(values[i].text);
        delete[] values;
        values = larger;
        reserved = grown;
    }
    // Slots beyond the old count may still hold text from before the list shrank.
    for (int i = count; i < n; ++i) values[i].Clear();
    count = allocated = n;
}

void QvMFString::SetValues(std::initializer_list<const char*> list) {
    SetCount(static_cast<int>(list.size()));
    int i = 0;
    for (const char* v : list) values[i++].Assign(v);
}

int QvMFString::ReadOne(QvReader& reader, int index) {
    return reader.ReadString(values[index]);
}

namespace {

template <class T>
QvFieldBase* Make() {
    return new T;
}

struct FieldTypeEntry {
    const char* name;
    QvFieldBase* (*make)();
};

// SFLong and SFInt32 make the same class, as do MFLong and MFInt32, so both spellings of the type
// name are accepted.
const FieldTypeEntry kFieldTypes[] = {
    {"SFBitMask", Make<QvSFBitMask>}, {"SFBool", Make<QvSFBool>},         {"SFColor", Make<QvSFColor>},
    {"SFEnum", Make<QvSFEnum>},       {"SFFloat", Make<QvSFFloat>},       {"SFImage", Make<QvSFImage>},
    {"SFLong", Make<QvSFLong>},       {"SFInt32", Make<QvSFLong>},        {"SFMatrix", Make<QvSFMatrix>},
    {"SFNode", Make<QvSFNode>},       {"SFRotation", Make<QvSFRotation>}, {"SFString", Make<QvSFString>},
    {"SFTime", Make<QvSFTime>},       {"SFVec2f", Make<QvSFVec2f>},       {"SFVec3f", Make<QvSFVec3f>},
    {"MFColor", Make<QvMFColor>},     {"MFFloat", Make<QvMFFloat>},       {"MFLong", Make<QvMFLong>},
    {"MFInt32", Make<QvMFLong>},      {"MFNode", Make<QvMFNode>},         {"MFRotation", Make<QvMFRotation>},
    {"MFString", Make<QvMFString>},   {"MFTime", Make<QvMFTime>},         {"MFVec2f", Make<QvMFVec2f>},
    {"MFVec3f", Make<QvMFVec3f>},
};

}  // namespace

// Names are compared by text and with case. An unknown type gives null, on which
// ReadFieldDeclarations fails.
QvFieldBase* QvFieldFactory(QvAtom typeName) {
    for (const FieldTypeEntry& entry : kFieldTypes)
        if (QvAtom::Is(typeName, entry.name)) return entry.make();
    return nullptr;
}
