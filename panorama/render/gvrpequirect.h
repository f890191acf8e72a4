// The equirectangular renderer: a cube rendered at the face size the panorama needs, seamed into
// the panorama and turned into bottom-up row order.
#pragma once

#include "sphericalview.h"

class FaceSource;
class GvRpCube;
class RenderProgress;

class GvRpEquiRect {
public:
    GvRpEquiRect(int32_t width, int32_t height);

    // The side of the square faces: a quarter of the width, or half the height when the height
    // rounded down to even is at least twice that.
    static int32_t FaceSize(int32_t width, int32_t height);

    // False when the panorama or a face could not be made, a face failed, or the seam was
    // stopped; the image is flipped whenever the seam was reached.
    bool Render(FaceSource& source, RenderProgress& progress);
    // Remaps the faces into the image; false when the user stopped it.
    bool Seam(const GvRpCube& cube, RenderProgress& progress);

    EquirectView& Image() { return image; }

    int32_t width;
    int32_t height;

private:
    EquirectView image;
};
