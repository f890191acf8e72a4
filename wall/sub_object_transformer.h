// What carries sub-object points through a move or scale: set up with the frame of the points,
// then maps each point (with the frame and its inverse).
#pragma once

#include "matrix3.h"
#include "point3.h"

class SubObjectTransformer {
public:
    virtual ~SubObjectTransformer() = default;
    virtual Point3 Map(const Point3& p, const Matrix3& m, const Matrix3& inverse) = 0;
    virtual void SetUp(const Matrix3& m) = 0;
};

// A move by a world offset, carried into the frame at set-up.
class WallMoveTransform : public SubObjectTransformer {
public:
    explicit WallMoveTransform(const Point3& offset) : offset(offset) {}
    Point3 Map(const Point3& p, const Matrix3&, const Matrix3&) override { return p + mapped; }
    void SetUp(const Matrix3& m) override { mapped = m.Inverse().VectorTransform(offset); }

private:
    Point3 offset;
    Point3 mapped;
};

// A scale about the frame's origin along its axes.
class WallScaleTransform : public SubObjectTransformer {
public:
    explicit WallScaleTransform(const Point3& factors) : scale(ScaleMatrix(factors)) {}
    Point3 Map(const Point3& p, const Matrix3&, const Matrix3& inverse) override { return (p * combined) * inverse; }
    void SetUp(const Matrix3& m) override { combined = m * scale; }

private:
    Matrix3 scale;
    Matrix3 combined;
};
