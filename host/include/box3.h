// An axis-aligned box. A fresh box is empty (pmin above pmax) and grows with every point added.
#pragma once

#include "hostapi.h"
#include "matrix3.h"
#include "point3.h"

class HOST_API Box3 {
public:
    Point3 pmin;
    Point3 pmax;

    Box3() { Init(); }
    Box3(const Point3& a, const Point3& b);

    void Init();
    bool IsEmpty() const;
    Point3 Min() const { return pmin; }
    Point3 Max() const { return pmax; }
    Point3 Center() const { return (pmin + pmax) / 2.0f; }
    Point3 Width() const { return pmax - pmin; }
    // Corner i: bit 0 picks the x of pmax, bit 1 the y, bit 2 the z.
    Point3 operator[](int i) const;

    Box3& operator+=(const Point3& p);
    Box3& operator+=(const Box3& b);
    // The box around this box's eight corners after the transform.
    Box3 operator*(const Matrix3& m) const;
    void Translate(const Point3& p);
    // Grows the box by s on every side.
    void EnlargeBy(float s);
    // Scales about the centre.
    void Scale(float s);

    bool Contains(const Point3& p) const;
    bool Contains(const Box3& b) const;
};
