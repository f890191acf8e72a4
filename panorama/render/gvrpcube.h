// The cube renderer: six square 90-degree faces rendered in the order front, back, top, bottom,
// left, right.
#pragma once

#include <array>
#include <memory>

#include "cubefaceview.h"

class FaceSource;
class RenderProgress;

class GvRpCube {
public:
    // The render and seam order of the faces.
    static constexpr int32_t FaceOrder[6] = {0, 2, 4, 5, 3, 1};

    GvRpCube(int32_t faceWidth, int32_t faceHeight);

    // False when a face could not be made (no pixels, or too large for the seam's fixed point)
    // or the source failed a face.
    bool Render(FaceSource& source, RenderProgress& progress);
    // The face by number (0 front to 5 bottom); null for any other number or before a render.
    CubeFaceView* FaceView(int32_t face) const;

    int32_t faceWidth;
    int32_t faceHeight;

private:
    bool CreateFaceViews();

    // In the render order.
    std::array<std::unique_ptr<CubeFaceView>, 6> faceViews;
};
