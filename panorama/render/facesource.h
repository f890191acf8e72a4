// What the cube and equirectangular renderers need from outside: a source of face pictures (the
// host's renderer, or pictures read from files) and a progress reporter that may abort.
#pragma once

#include <cstdint>

#include "PanoramaStrings.h"

class CubeFaceView;

class FaceSource {
public:
    virtual ~FaceSource() = default;
    // Fills the face's pixels, looking in the direction of its face index; false fails the render.
    virtual bool RenderFace(CubeFaceView& face) = 0;
};

// The resource-module string shown while the faces are seamed.
constexpr uint32_t SeamStatusString = StringSeamStatus;

class RenderProgress {
public:
    virtual ~RenderProgress() = default;
    virtual void SetStatusText(uint32_t stringId) = 0;
    // The face (0 to 5) now being rendered or seamed.
    virtual void ShowPhase(int32_t face) = 0;
    // False when the user asked to stop.
    virtual bool ReportProgress(int32_t done, int32_t total) = 0;
};
