/*
 * Supplies lengths, normalizing and tolerant comparison for the kernel's points and vectors, and
 * the plane built on them.
 */
#include "geometry_kernel.h"

#include <cmath>

ZrGeTol ZrGeContext::gTol;

double ZrGeVector2d::length() const { return std::hypot(x, y); }

ZrGeVector2d& ZrGeVector2d::normalize(const ZrGeTol& tol) {
    const double len = length();
    // A vector no longer than the tolerance is left unchanged, since dividing by a tiny length
    // would blow up noise; the result is then not unit length.
    if (len > tol.equalVector()) {
        x /= len;
        y /= len;
    }
    return *this;
}

bool ZrGePoint2d::isEqualTo(const ZrGePoint2d& p, const ZrGeTol& tol) const {
    return (*this - p).length() <= tol.equalPoint();
}

double ZrGeVector3d::length() const { return std::sqrt(x * x + y * y + z * z); }

ZrGeVector3d& ZrGeVector3d::normalize(const ZrGeTol& tol) {
    const double len = length();
    if (len > tol.equalVector()) {
        x /= len;
        y /= len;
        z /= len;
    }
    return *this;
}

bool ZrGePoint3d::isEqualTo(const ZrGePoint3d& p, const ZrGeTol& tol) const {
    return (*this - p).length() <= tol.equalPoint();
}

ZrGeEntity3d::~ZrGeEntity3d() = default;

ZrGePlane::ZrGePlane(const ZrGePoint3d& origin, const ZrGeVector3d& normal)
    : origin_(origin), normal_(normal) {
    // A degenerate normal stays short here, so code using the plane must still check for zero, as
    // zrgeClipByPlane does.
    normal_.normalize();
}
