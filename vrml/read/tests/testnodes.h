// Small node classes for the reading core's own tests, registered in a factory of their own:
// VRML 1.0 Separator, Group, Cube, Sphere and AllFields (a field of every type, MFTime among
// them, which no real class has), VRML 2.0 Group, Transform, Shape, Box and AllFields. The
// module's real classes have tests of their own (nodes_test and the others).
#pragma once

#include "qvfields.h"
#include "qvnode.h"
#include "qvnodefactory.h"

class TestSeparator : public QvGroup {
public:
    TestSeparator();
    static QvNodeClass nodeClass;
};

class TestCube : public QvNode {
public:
    TestCube();
    void AfterRead(QvReader&) override { ++afterReads; }
    static QvNodeClass nodeClass;
    QvSFFloat width, height, depth;
    int afterReads = 0;
};

class TestSphere : public QvNode {
public:
    TestSphere();
    static QvNodeClass nodeClass;
    QvSFFloat radius;
};

// One field of every type, with an enumeration and a bit mask.
class TestAllFields : public QvNode {
public:
    TestAllFields();
    static QvNodeClass nodeClass;

    QvSFBitMask parts;
    QvSFBool on;
    QvSFColor color;
    QvSFEnum style;
    QvSFFloat size;
    QvSFImage image;
    QvSFLong number;
    QvSFMatrix matrix;
    QvSFNode node;
    QvSFRotation rotation;
    QvSFString text;
    QvSFTime time;
    QvSFVec2f point2;
    QvSFVec3f point3;
    QvMFColor colors;
    QvMFFloat floats;
    QvMFLong numbers;
    QvMFNode nodes;
    QvMFRotation rotations;
    QvMFString texts;
    QvMFTime times;
    QvMFVec2f points2;
    QvMFVec3f points3;
};

// VRML 2.0 grouping: its children field holds the nodes it created.
class TestGroup2 : public QvNode {
public:
    TestGroup2();
    explicit TestGroup2(QvNodeClass* cls);
    static QvNodeClass nodeClass;
    QvMFNode children;
};

class TestTransform2 : public TestGroup2 {
public:
    TestTransform2();
    static QvNodeClass nodeClass;
    QvSFVec3f translation;
};

class TestShape2 : public QvNode {
public:
    TestShape2();
    static QvNodeClass nodeClass;
    QvSFNode geometry;
};

class TestBox2 : public QvNode {
public:
    TestBox2();
    static QvNodeClass nodeClass;
    QvSFVec3f size;
};

// A factory with the classes above.
QvNodeFactory& TestNodeFactory();
