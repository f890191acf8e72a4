// The cube faces of one frame rendered by the host's current renderer into the face bitmap: the
// job's camera is turned to each face by its rotation times a fixed turn, narrowed to 90 degrees,
// rendered, and put back exactly as it was. Animate mode and the undo hold are suspended while
// the camera is turned, so a render adds no keys and no undo steps; the transform controller and
// the field-of-view track are restored from copies, so animated keys come back bit for bit.
#pragma once

#include <cstdint>

#include "facesource.h"
#include "quat.h"

class Bitmap;
class GvOxRenderJob;

class HostFaces : public FaceSource {
public:
    HostFaces(GvOxRenderJob& job, int32_t time, Bitmap* bitmap);

    // False when the host did not render (the renderer is closed then), the bitmap is not of the
    // face's size or could not be converted; no step is counted then.
    bool RenderFace(CubeFaceView& face) override;

    // The turn that, applied before the camera's rotation, points the camera at the face (0 front,
    // 1 right, 2 back, 3 left, 4 top, 5 bottom); identity for any other number.
    static Quat FaceTurn(int32_t face);

private:
    bool RenderTurned(int32_t face);
    bool CopyBitmap(CubeFaceView& face);

    GvOxRenderJob& job;
    int32_t time;
    Bitmap* bitmap;
};

// The side of the square face bitmap and of every face view of a panorama of that size.
int32_t FaceSide(int32_t renderWidth, int32_t renderHeight);
