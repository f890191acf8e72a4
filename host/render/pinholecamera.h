// The renderer's view: a pinhole camera at the camera node, looking down its local -Z with +Y up,
// its horizontal field of view across the image's width and rays through pixel centres. Pixels
// are pixelAspect times as wide as they are high (1: square), so a world length upright covers
// that many times the pixels it covers across.
#pragma once

#include "matrix3.h"
#include "point3.h"
#include "timevalue.h"

class INode;

class PinholeCamera {
public:
    // False when the node holds no camera.
    bool Aim(INode* node, TimeValue t, int width, int height, float pixelAspect = 1.0f);

    // World point to camera space: x right, y up, depth positive in front.
    Point3 ToCamera(const Point3& world) const;
    // Camera-space point in front of the eye to pixels (x right, y down, pixel centres at +0.5),
    // with z the depth.
    Point3 ToScreen(const Point3& camera) const;
    Point3 Eye() const { return eye; }
    float Focal() const { return focal; }
    float FocalY() const { return focal * aspect; }
    float NearPlane() const { return nearPlane; }
    int Width() const { return width; }
    int Height() const { return height; }

private:
    Matrix3 worldToCamera;
    Point3 eye;
    float focal = 1.0f;
    float aspect = 1.0f;
    float nearPlane = 0.001f;
    int width = 0;
    int height = 0;
};
