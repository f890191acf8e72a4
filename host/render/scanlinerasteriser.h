// The renderer's z-buffer: flat-coloured world triangles clipped at the camera's near plane (and
// at a guard band far outside the image, so that projected points stay small), snapped to a
// 1/256-pixel grid and filled line by line with a top-left rule, nearer surfaces hiding farther
// ones by a float depth buffer of the line.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "color.h"
#include "pinholecamera.h"
#include "point3.h"

struct ShadedTriangle {
    Point3 p[3];  // world space
    Color colour;
};

class ScanlineRasteriser {
public:
    // One filled line: the colour of each pixel and whether a surface covers it. False stops.
    using LineSink = std::function<bool(int y, const std::vector<Color>& colours, const std::vector<uint8_t>& covered)>;

    explicit ScanlineRasteriser(const PinholeCamera& camera) : camera(camera) {}

    // Clips and projects the triangle; what falls outside the image is dropped.
    void Add(const ShadedTriangle& triangle);
    int TriangleCount() const { return static_cast<int>(triangles.size()); }
    // Fills the image top to bottom; false when the sink stopped it.
    bool Fill(const LineSink& sink) const;

private:
    struct ScreenTriangle {
        int32_t x[3], y[3];              // 1/256 pixel
        bool topLeft[3];                 // edge i runs from corner i to corner i + 1
        float depth0, depthDx, depthDy;  // 1/depth at pixel (0, 0) and its steps
        Color colour;
        int firstLine, lastLine;
    };

    void AddScreen(const Point3* screen, int count, const Color& colour);
    void AddProjected(const Point3& a, const Point3& b, const Point3& c, const Color& colour);
    void FillLine(const ScreenTriangle& tri, int y, std::vector<float>& depth, std::vector<Color>& colours,
                  std::vector<uint8_t>& covered) const;

    const PinholeCamera& camera;
    std::vector<ScreenTriangle> triangles;
};
