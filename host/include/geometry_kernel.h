// The host's geometry kernel (libzrge): points, vectors, planes and tolerances in double precision.
// Stand-in choices: a tolerance compares distances (points) and lengths of differences (vectors);
// the global tolerance ZrGeContext::gTol is 1e-10 for both, as the real kernel's default.
#pragma once

#include "hostapi.h"

struct HOST_API ZrGeTol {
    explicit ZrGeTol(double pointTol = 1e-10, double vectorTol = 1e-10)
        : pointTolerance(pointTol), vectorTolerance(vectorTol) {}
    double equalPoint() const { return pointTolerance; }
    double equalVector() const { return vectorTolerance; }

    double pointTolerance;
    double vectorTolerance;
};

struct HOST_API ZrGeContext {
    static ZrGeTol gTol;
};

struct HOST_API ZrGeVector2d {
    ZrGeVector2d() = default;
    ZrGeVector2d(double ax, double ay) : x(ax), y(ay) {}
    double length() const;
    // Leaves a vector shorter than the tolerance unchanged.
    ZrGeVector2d& normalize(const ZrGeTol& tol = ZrGeContext::gTol);

    double x = 0.0, y = 0.0;
};

struct HOST_API ZrGePoint2d {
    ZrGePoint2d() = default;
    ZrGePoint2d(double ax, double ay) : x(ax), y(ay) {}
    bool isEqualTo(const ZrGePoint2d& p, const ZrGeTol& tol = ZrGeContext::gTol) const;
    ZrGeVector2d operator-(const ZrGePoint2d& p) const { return {x - p.x, y - p.y}; }

    double x = 0.0, y = 0.0;
};

struct HOST_API ZrGeVector3d {
    ZrGeVector3d() = default;
    ZrGeVector3d(double ax, double ay, double az) : x(ax), y(ay), z(az) {}
    double length() const;
    ZrGeVector3d& normalize(const ZrGeTol& tol = ZrGeContext::gTol);
    ZrGeVector3d crossProduct(const ZrGeVector3d& v) const {
        return {y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x};
    }
    double dotProduct(const ZrGeVector3d& v) const { return x * v.x + y * v.y + z * v.z; }
    ZrGeVector3d operator*(double s) const { return {x * s, y * s, z * s}; }
    ZrGeVector3d operator+(const ZrGeVector3d& v) const { return {x + v.x, y + v.y, z + v.z}; }

    double x = 0.0, y = 0.0, z = 0.0;
};

struct HOST_API ZrGePoint3d {
    ZrGePoint3d() = default;
    ZrGePoint3d(double ax, double ay, double az) : x(ax), y(ay), z(az) {}
    bool isEqualTo(const ZrGePoint3d& p, const ZrGeTol& tol = ZrGeContext::gTol) const;
    ZrGeVector3d operator-(const ZrGePoint3d& p) const { return {x - p.x, y - p.y, z - p.z}; }
    ZrGePoint3d operator+(const ZrGeVector3d& v) const { return {x + v.x, y + v.y, z + v.z}; }

    double x = 0.0, y = 0.0, z = 0.0;
};

class HOST_API ZrGeEntity3d {
public:
    virtual ~ZrGeEntity3d();
};

// A plane through a point with a unit normal; the default plane is z = 0 with normal +z.
class HOST_API ZrGePlane : public ZrGeEntity3d {
public:
    ZrGePlane() = default;
    ZrGePlane(const ZrGePoint3d& origin, const ZrGeVector3d& normal);
    const ZrGePoint3d& pointOnPlane() const { return origin_; }
    const ZrGeVector3d& normal() const { return normal_; }
    // Positive on the side the normal points to.
    double signedDistanceTo(const ZrGePoint3d& p) const { return (p - origin_).dotProduct(normal_); }

private:
    ZrGePoint3d origin_;
    ZrGeVector3d normal_{0.0, 0.0, 1.0};
};
