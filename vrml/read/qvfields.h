// The field classes of both VRML versions. A field object lives inside its node, holds one
// field's value and reads it from the reader; the scene builder reads the values directly.
// Multi-value arrays hold `count` values, plain memory laid out value after value (three
// floats per MFVec3f value, and so on); new slots are zeroed before use.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "qvarena.h"
#include "qvatom.h"
#include "qvtext.h"

class QvNode;
class QvReader;

// A node read as a field value, with whether the statement created it. A node field holds a
// reference on each node it created, so that a VRML 1.0 child list naming the same node through
// USE can never free it under its owner, nor the owner under the list.
struct StatementResult {
    QvNode* node = nullptr;
    int created = 0;
};

// Releases the field's reference on a node it created.
void ReleaseCreated(const StatementResult& result);

enum QvFieldFlags {
    FIELD_IS_DEFAULT = 0x1,
};

class QvFieldBase : public QvArenaObject {
public:
    virtual ~QvFieldBase() = default;
    virtual int ReadValue(QvReader& reader, int report) = 0;

    // Attaches the field to its node, not given yet. Only a field that reads through its node
    // (an enumeration, whose names are in the node's field table) keeps the node: every node
    // holds many fields.
    virtual void SetContainer(QvNode* node);
    int Read(QvReader& reader, QvAtom fieldName, int report);
    bool IsDefault() const { return (fieldFlags & FIELD_IS_DEFAULT) != 0; }

    // A derived field's first value fills the padding after the flags.
    int fieldFlags = 0;
};

class QvSingleField : public QvFieldBase {};

class QvMultiField : public QvFieldBase {
public:
    int ReadValue(QvReader& reader, int report) override;
    virtual void SetCount(int n);
    virtual void AllocValues(int n) = 0;
    // Gives back what growing reserved beyond the values, once a list is read.
    virtual void FitValues() {}
    virtual int ReadOne(QvReader& reader, int index) = 0;
    virtual const char* TypeName() const = 0;

    int count = 0;
    int allocated = 0;
};

// Multi-value storage of N scalars of type T per value, grown geometrically, zeroed when grown.
// One value lives in the field itself: most fields keep their single default, and a node then
// allocates nothing for them.
template <class T, int N>
class QvMultiValues : public QvMultiField {
public:
    using Value = T;

    QvMultiValues();
    ~QvMultiValues() override;
    QvMultiValues(const QvMultiValues&) = delete;
    QvMultiValues& operator=(const QvMultiValues&) = delete;
    void AllocValues(int n) override;
    void FitValues() override;
    // Takes the other field's values, which is left with none.
    void TakeValues(QvMultiValues& from);

    // Replaces the values: N scalars per value, count = size / N.
    void SetValues(std::initializer_list<T> list);

    T* values = nullptr;

private:
    int reserved = 0;
    T single[N] = {};
};

class QvSFBool : public QvSingleField {
public:
    int ReadValue(QvReader& reader, int report) override;
    void Set(bool v) { value = v; }
    int value = 0;
};

class QvSFColor : public QvSingleField {
public:
    int ReadValue(QvReader& reader, int report) override;
    void Set(float r, float g, float b) {
        value[0] = r;
        value[1] = g;
        value[2] = b;
    }
    float value[3] = {};
};

// An enumeration that node classes declare for their enumeration fields: the type name the
// fields carry and the names of its values, one constant table for every class that uses it.
struct QvEnumName {
    const char* name;
    int value;
};

struct QvEnumeration {
    const char* typeName;
    std::initializer_list<QvEnumName> names;
};

// An enumeration value; its names come from the container's field table under enumType.
class QvSFEnum : public QvSingleField {
public:
    int ReadValue(QvReader& reader, int report) override;
    void SetContainer(QvNode* node) override;
    int value = 0;
    const char* enumType = "";
    QvNode* container = nullptr;
};

class QvSFBitMask : public QvSFEnum {
public:
    int ReadValue(QvReader& reader, int report) override;

private:
    int LookUp(QvReader& reader, QvAtom name, int& bits) const;
};

class QvSFFloat : public QvSingleField {
public:
    int ReadValue(QvReader& reader, int report) override;
    void Set(float v) { value = v; }
    float value = 0.0f;
};

class QvSFImage : public QvSingleField {
public:
    // Images larger than this many bytes are refused, as are negative sizes and more than four
    // components, with a read error of their own.
    static constexpr int64_t kMaxBytes = 64 * 1024 * 1024;

    ~QvSFImage() override;
    int ReadValue(QvReader& reader, int report) override;

    int16_t width = 0;
    int16_t height = 0;
    int32_t components = 0;
    unsigned char* bytes = nullptr;
};

class QvSFLong : public QvSingleField {
public:
    int ReadValue(QvReader& reader, int report) override;
    void Set(int32_t v) { value = v; }
    int32_t value = 0;
};

class QvSFMatrix : public QvSingleField {
public:
    static constexpr float kIdentity[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    int ReadValue(QvReader& reader, int report) override;
    void Set(const float (&m)[4][4]) { std::memcpy(value, m, sizeof value); }
    float value[4][4] = {};
};

class QvSFNode : public QvSingleField {
public:
    ~QvSFNode() override;
    int ReadValue(QvReader& reader, int report) override;
    StatementResult value;
};

class QvSFRotation : public QvSingleField {
public:
    int ReadValue(QvReader& reader, int report) override;
    void Set(float x, float y, float z, float angle) {
        value[0] = x;
        value[1] = y;
        value[2] = z;
        value[3] = angle;
    }
    float value[4] = {0.0f, 0.0f, 1.0f, 0.0f};
};

class QvSFString : public QvSingleField {
public:
    int ReadValue(QvReader& reader, int report) override;
    void Set(const char* text) { value.Assign(text); }
    QvText value;
};

class QvSFTime : public QvSingleField {
public:
    int ReadValue(QvReader& reader, int report) override;
    void Set(double v) { value = v; }
    double value = 0.0;
};

class QvSFVec2f : public QvSingleField {
public:
    int ReadValue(QvReader& reader, int report) override;
    void Set(float x, float y) {
        value[0] = x;
        value[1] = y;
    }
    float value[2] = {};
};

class QvSFVec3f : public QvSingleField {
public:
    int ReadValue(QvReader& reader, int report) override;
    void Set(float x, float y, float z) {
        value[0] = x;
        value[1] = y;
        value[2] = z;
    }
    float value[3] = {};
};

class QvMFColor : public QvMultiValues<float, 3> {
public:
    int ReadOne(QvReader& reader, int index) override;
    const char* TypeName() const override { return "MFColor"; }
};

class QvMFFloat : public QvMultiValues<float, 1> {
public:
    int ReadOne(QvReader& reader, int index) override;
    const char* TypeName() const override { return "MFFloat"; }
};

class QvMFLong : public QvMultiValues<int32_t, 1> {
public:
    int ReadOne(QvReader& reader, int index) override;
    const char* TypeName() const override { return "MFInt32"; }
    void EndWith(int32_t value);
};

// A node field given again keeps the nodes of its earlier value alive until the end of the import.
class QvMFNode : public QvMultiValues<StatementResult, 1> {
public:
    ~QvMFNode() override;
    int ReadValue(QvReader& reader, int report) override;
    int ReadOne(QvReader& reader, int index) override;
    const char* TypeName() const override { return "MFNode"; }
    void Append(const StatementResult& result);
};

class QvMFRotation : public QvMultiValues<float, 4> {
public:
    int ReadOne(QvReader& reader, int index) override;
    const char* TypeName() const override { return "MFRotation"; }
};

class QvMFString : public QvMultiField {
public:
    using Value = const char*;

    QvMFString();
    ~QvMFString() override;
    void AllocValues(int n) override;
    void SetValues(std::initializer_list<const char*> list);
    int ReadOne(QvReader& reader, int index) override;
    const char* TypeName() const override { return "MFString"; }

    QvText* values = nullptr;

private:
    int reserved = 0;
};

class QvMFTime : public QvMultiValues<double, 1> {
public:
    int ReadOne(QvReader& reader, int index) override;
    const char* TypeName() const override { return "MFTime"; }
};

class QvMFVec2f : public QvMultiValues<float, 2> {
public:
    int ReadOne(QvReader& reader, int index) override;
    const char* TypeName() const override { return "MFVec2f"; }
};

class QvMFVec3f : public QvMultiValues<float, 3> {
public:
    int ReadOne(QvReader& reader, int index) override;
    const char* TypeName() const override { return "MFVec3f"; }
};

// A new field object for one of the file's type names, or null.
QvFieldBase* QvFieldFactory(QvAtom typeName);
