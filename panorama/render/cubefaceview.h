// One face of the cube: a 90-degree view turned to front, right, back, left, top or bottom.
#pragma once

#include "cubeprojection.h"
#include "perspectiveview.h"

class CubeFaceView : public RotatedView {
public:
    enum Face { Front, Right, Back, Left, Top, Bottom };

    CubeFaceView(int32_t width, int32_t height, int32_t face);

    // Any index but 0 to 5 keeps the turn as it was.
    void SetCubeFace(int32_t face);
    // Points up to a pixel outside the face are moved onto its edge.
    bool MapTargetPixel(int32_t x, int32_t y, double& u, double& v) override;
    // Four pixels a step where the processor has AVX2, with MapTargetPixel's bits.
    void MapTargetRun(int32_t x, int32_t y, int32_t count, double* u, double* v, bool* seen) override;

    int32_t face = 0;

private:
    CubeProjection Projection() const;
};
