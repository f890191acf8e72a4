// The scene kit's axis-aligned bounding box and the texture object of a surface record.
#pragma once

#include "linalg.h"

class CyBBox {
public:
    CyBBox() { Reset(); }
    virtual ~CyBBox() = default;

    void Reset();
    void Extend(const CyVec3& p);
    double Diagonal() const;

    double lowX, highX, lowY, highY, lowZ, highZ;
    double largestExtent;
};

// Constructed from a texture file name and a second value; keeps neither.
class CyTexture {
public:
    CyTexture(const char* fileName, int value);
};
