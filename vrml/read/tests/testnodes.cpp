/*
 * Sets up the node classes the reader tests run on and one factory that knows them. A static
 * nodeClass pairs a VRML type name with the MakeNode function for its C++ class, and the
 * constructors declare the fields by name and member, some with a starting value or an
 * enumeration. The table near the end assigns the classes to node sets, and TestNodeFactory
 * registers that table.
 */
#include "testnodes.h"

#include "qvbuiltins.h"

namespace {

// The values are bits, so parts can be combined: SIDES with TOP is 5, and ALL is 1 + 2 + 4 = 7.
// The kStyle values are plain alternatives.
const QvEnumeration kParts{"Part", {{"SIDES", 1}, {"BOTTOM", 2}, {"TOP", 4}, {"ALL", 7}}};
const QvEnumeration kStyle{"Style", {{"SOLID", 0}, {"DASHED", 1}}};

}  // namespace

QvNodeClass TestSeparator::nodeClass{"Separator", MakeNode<TestSeparator>};
TestSeparator::TestSeparator() : QvGroup(&nodeClass) {}

QvNodeClass TestCube::nodeClass{"Cube", MakeNode<TestCube>};
TestCube::TestCube() : QvNode(&nodeClass) {
    DeclareField("width", width, 2.0f);
    DeclareField("height", height, 2.0f);
    DeclareField("depth", depth, 2.0f);
}

QvNodeClass TestSphere::nodeClass{"Sphere", MakeNode<TestSphere>};
TestSphere::TestSphere() : QvNode(&nodeClass) {
    DeclareField("radius", radius, 1.0f);
}

QvNodeClass TestAllFields::nodeClass{"AllFields", MakeNode<TestAllFields>};
TestAllFields::TestAllFields() : QvNode(&nodeClass) {
    DeclareField("parts", parts, kParts);
    DeclareField("on", on);
    DeclareField("color", color);
    DeclareField("style", style, kStyle);
    DeclareField("size", size);
    DeclareField("image", image);
    DeclareField("number", number);
    DeclareField("matrix", matrix);
    DeclareField("node", node);
    DeclareField("rotation", rotation);
    DeclareField("text", text);
    DeclareField("time", time);
    DeclareField("point2", point2);
    DeclareField("point3", point3);
    DeclareField("colors", colors, {});
    DeclareField("floats", floats, {});
    DeclareField("numbers", numbers, {});
    DeclareField("nodes", nodes, {});
    DeclareField("rotations", rotations, {});
    DeclareField("texts", texts, {});
    DeclareField("times", times, {});
    DeclareField("points2", points2, {});
    DeclareField("points3", points3, {});
}

QvNodeClass TestGroup2::nodeClass{"Group", MakeNode<TestGroup2>};
TestGroup2::TestGroup2() : TestGroup2(&nodeClass) {}
// A derived class passes its own nodeClass here, so TestTransform2 has children declared first and
// then adds translation.
TestGroup2::TestGroup2(QvNodeClass* cls) : QvNode(cls) {
    DeclareField("children", children, {});
}

QvNodeClass TestTransform2::nodeClass{"Transform", MakeNode<TestTransform2>};
TestTransform2::TestTransform2() : TestGroup2(&nodeClass) {
    DeclareField("translation", translation);
}

QvNodeClass TestShape2::nodeClass{"Shape", MakeNode<TestShape2>};
TestShape2::TestShape2() : QvNode(&nodeClass) {
    DeclareField("geometry", geometry);
}

QvNodeClass TestBox2::nodeClass{"Box", MakeNode<TestBox2>};
TestBox2::TestBox2() : QvNode(&nodeClass) {
    DeclareField("size", size, 2.0f, 2.0f, 2.0f);
}

namespace {

// TestAllFields has two rows, which makes the same class object known under both Extension and
// Vrml2.
const QvClassRow kTestClasses[] = {
    {QvNodeSet::Vrml1, TestSeparator::nodeClass},     {QvNodeSet::Vrml1, QvGroup::nodeClass},
    {QvNodeSet::Vrml1, TestCube::nodeClass},          {QvNodeSet::Vrml1, TestSphere::nodeClass},
    {QvNodeSet::Extension, TestAllFields::nodeClass}, {QvNodeSet::Vrml2, TestGroup2::nodeClass},
    {QvNodeSet::Vrml2, TestTransform2::nodeClass},    {QvNodeSet::Vrml2, TestShape2::nodeClass},
    {QvNodeSet::Vrml2, TestBox2::nodeClass},          {QvNodeSet::Vrml2, TestAllFields::nodeClass},
};

}  // namespace

QvNodeFactory& TestNodeFactory() {
    // Built on the first call and then shared, so whatever a test adds to the factory is still
    // there for the next one.
    static QvNodeFactory factory = [] {
        QvNodeFactory f;
        RegisterNodeClasses(f, kTestClasses);
        return f;
    }();
    return factory;
}
