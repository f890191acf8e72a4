#include "geom.h"

#include <cmath>
#include <initializer_list>

namespace {

constexpr double kEmptyLow = 1e30;
constexpr double kEmptyHigh = -1e30;

void Grow(double v, double& low, double& high)
{
    if (v < low)
        low = v;
    if (v > high)
        high = v;
}

}  // namespace

void CyBBox::Reset()
{
    lowX = lowY = lowZ = kEmptyLow;
    highX = highY = highZ = kEmptyHigh;
    largestExtent = 0.0;
}

void CyBBox::Extend(const CyVec3& p)
{
    // A point that is not finite would make the whole box, and every size measured from it, NaN.
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
        return;
    Grow(p.x, lowX, highX);
    Grow(p.y, lowY, highY);
    Grow(p.z, lowZ, highZ);
    for (double extent : {highX - lowX, highY - lowY, highZ - lowZ})
        if (extent > largestExtent)
            largestExtent = extent;
}

double CyBBox::Diagonal() const
{
    const double dx = highX - lowX, dy = highY - lowY, dz = highZ - lowZ;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

CyTexture::CyTexture(const char*, int) {}
