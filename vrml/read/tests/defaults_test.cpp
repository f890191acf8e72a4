/*
 * Compares every node class of the built-in factory with a recorded text file, one line per class.
 * Record walks a node's field table and Describe turns each field into its type and value, with
 * numbers printed exactly so that a changed last bit shows. Classes and lines are matched by
 * position, so registration order matters, and a new class, field or default needs its line in the
 * data file changed too.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "builtinfixture.h"

namespace {

// Exact to the last bit: a float and a double each print back to themselves.
std::string Exact(double v) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

// The float overload keeps the text short yet exact: 0.1f prints as 0.100000001, where the double
// version would give 17 digits.
std::string Exact(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", v);
    return text;
}

// T selects the Exact overload, so float and double arrays each get their own precision.
template <class T>
std::string Values(const T* v, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += (i ? " " : "") + Exact(v[i]);
    return s;
}

std::string Ints(const int32_t* v, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += (i ? " " : "") + std::to_string(v[i]);
    return s;
}

// Records just whether a node is there; its content is not followed.
std::string Node(const StatementResult& r) {
    return r.node ? "node" : "NULL";
}

std::string Enumeration(const QvSFEnum& e) {
    int n = 0;
    const int* values = nullptr;
    const QvAtom* names = nullptr;
    e.container->GetFieldData()->GetEnumValues(e.enumType, n, values, names);
    // The whole name table goes into the text, in the form type{A=0 B=1} 1, so a renamed or
    // renumbered enumerator changes the record even when the default value stays the same.
    std::string s = std::string(e.enumType) + "{";
    for (int i = 0; i < n; ++i) s += (i ? " " : "") + std::string(names[i].Text()) + "=" + std::to_string(values[i]);
    return s + "} " + std::to_string(e.value);
}

template <class F, class One>
std::string List(const char* type, const F& f, One one) {
    // The element count shows through the separators, and an empty list reads "MFLong []".
    std::string s = std::string(type) + " [";
    for (int i = 0; i < f.count; ++i) s += (i ? ", " : "") + one(i);
    return s + "]";
}

// The field's type and its value.
std::string Describe(QvFieldBase* f) {
    // The bit mask is tested before the enumeration because it derives from it; the other way
    // round each mask would be recorded as SFEnum.
    if (auto* x = dynamic_cast<QvSFBitMask*>(f)) return "SFBitMask " + Enumeration(*x);
    if (auto* x = dynamic_cast<QvSFEnum*>(f)) return "SFEnum " + Enumeration(*x);
    if (auto* x = dynamic_cast<QvSFBool*>(f)) return "SFBool " + std::to_string(x->value);
    if (auto* x = dynamic_cast<QvSFColor*>(f)) return "SFColor " + Values(x->value, 3);
    if (auto* x = dynamic_cast<QvSFFloat*>(f)) return "SFFloat " + Exact(x->value);
    // Pixels are not printed, but " bytes" is added when the image has a buffer, so an allocated
    // default differs from an empty one.
    if (auto* x = dynamic_cast<QvSFImage*>(f))
        return "SFImage " + std::to_string(x->width) + " " + std::to_string(x->height) + " " +
               std::to_string(x->components) + (x->bytes ? " bytes" : "");
    if (auto* x = dynamic_cast<QvSFLong*>(f)) return "SFLong " + std::to_string(x->value);
    if (auto* x = dynamic_cast<QvSFMatrix*>(f)) return "SFMatrix " + Values(&x->value[0][0], 16);
    if (auto* x = dynamic_cast<QvSFNode*>(f)) return "SFNode " + Node(x->value);
    if (auto* x = dynamic_cast<QvSFRotation*>(f)) return "SFRotation " + Values(x->value, 4);
    if (auto* x = dynamic_cast<QvSFString*>(f)) return "SFString \"" + std::string(x->value.text) + "\"";
    if (auto* x = dynamic_cast<QvSFTime*>(f)) return "SFTime " + Exact(x->value);
    if (auto* x = dynamic_cast<QvSFVec2f*>(f)) return "SFVec2f " + Values(x->value, 2);
    if (auto* x = dynamic_cast<QvSFVec3f*>(f)) return "SFVec3f " + Values(x->value, 3);
    // Values are stored flat, so element i starts at 3 * i here, at 4 * i for rotations and at 2 *
    // i for 2D points.
    if (auto* x = dynamic_cast<QvMFColor*>(f))
        return List("MFColor", *x, [&](int i) { return Values(x->values + 3 * i, 3); });
    if (auto* x = dynamic_cast<QvMFFloat*>(f)) return List("MFFloat", *x, [&](int i) { return Exact(x->values[i]); });
    if (auto* x = dynamic_cast<QvMFLong*>(f)) return List("MFLong", *x, [&](int i) { return Ints(x->values + i, 1); });
    if (auto* x = dynamic_cast<QvMFNode*>(f)) return List("MFNode", *x, [&](int i) { return Node(x->values[i]); });
    if (auto* x = dynamic_cast<QvMFRotation*>(f))
        return List("MFRotation", *x, [&](int i) { return Values(x->values + 4 * i, 4); });
    if (auto* x = dynamic_cast<QvMFString*>(f))
        return List("MFString", *x, [&](int i) { return "\"" + std::string(x->values[i].text) + "\""; });
    if (auto* x = dynamic_cast<QvMFTime*>(f)) return List("MFTime", *x, [&](int i) { return Exact(x->values[i]); });
    if (auto* x = dynamic_cast<QvMFVec2f*>(f))
        return List("MFVec2f", *x, [&](int i) { return Values(x->values + 2 * i, 2); });
    if (auto* x = dynamic_cast<QvMFVec3f*>(f))
        return List("MFVec3f", *x, [&](int i) { return Values(x->values + 3 * i, 3); });
    return "?";
}

// An enumeration field reads its names through the node it was attached to.
bool KeptBy(QvFieldBase* f, QvNode* node) {
    auto* e = dynamic_cast<QvSFEnum*>(f);
    // Other field types pass. An enumeration must point at this very node: with two instances
    // alive, one that points at its sibling would otherwise go unnoticed.
    return !e || e->container == node;
}

// One line for a freshly made node: its class, kind bits, then every field in table order with
// its type and value, and whether it still counts as not given.
std::string Record(QvNode* node) {
    std::string s = std::string(node->NodeClass()->typeName) + " flags " + std::to_string(node->statusFlags) + ":";
    QvFieldData* data = node->GetFieldData();
    for (int i = 0; i < data->FieldCount(); ++i) {
        QvFieldBase* f = data->FieldObject(node, i);
        // " (given)" marks a field that lost its default bit or, for an enumeration, hangs on
        // another node. Either one makes the line differ from a record without the mark.
        s += std::string(i ? ";" : "") + " " + data->FieldName(i).Text() + " " + Describe(f) +
             (f->IsDefault() && KeptBy(f, node) ? "" : " (given)");
    }
    return s;
}

std::vector<std::string> GoldenLines() {
    // TEST_DATA_DIR is a string literal joined to the file name at compile time. If the file
    // cannot be opened the result is empty, and the size check in the test reports it.
    std::ifstream in(TEST_DATA_DIR "/defaults.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

using DefaultsTest = BuiltInFixture;

// Every class the module's factory knows, made twice (the first instance builds the class's
// field table, the second finds it), against the recorded defaults.
TEST_F(DefaultsTest, EveryClassIsMadeWithItsRecordedFieldsAndDefaults) {
    const std::vector<std::string> golden = GoldenLines();
    const std::vector<QvNodeClass*>& classes = Factory().Classes();
    // Must stop the test on a mismatch, since golden is indexed by class number below.
    ASSERT_EQ(classes.size(), golden.size());
    for (size_t i = 0; i < classes.size(); ++i) {
        std::unique_ptr<QvNode> first(classes[i]->create());
        // Made while the first instance is still alive, so the two cannot share an address and a
        // field attached to the wrong node is caught.
        std::unique_ptr<QvNode> second(classes[i]->create());
        EXPECT_EQ(Record(first.get()), golden[i]) << classes[i]->typeName;
        EXPECT_EQ(Record(second.get()), golden[i]) << classes[i]->typeName;
    }
}

}  // namespace
