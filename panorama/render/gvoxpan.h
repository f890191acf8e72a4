// The panorama render of one frame, as the job list holds it: its one child is the frame's render
// context; its render makes the equirectangular projection from cube faces that the host renders,
// writes it, and shows it in the preview window.
#pragma once

#include <cstdint>
#include <memory>

#include "gvrpequirect.h"
#include "gvrpnamednode.h"

class GvOxRenderJob;

class GvOxPan : public GvRpNamedNode {
public:
    // name is the frame's output name; fieldOfView the camera's at the frame, in degrees.
    GvOxPan(const char* name, int32_t width, int32_t height, double fieldOfView, int32_t jpeg, int32_t quality,
            GvOxRenderJob* job);

    // False without a context or when the projection failed (an abort included). A write that
    // fails is told to the progress reporter and does not fail the frame.
    bool Render() override;
    // False when nothing was written.
    bool Write() override;
    // The preview window's answer; the display gamma is applied to the image first.
    bool ShowResult();

    int32_t width;
    int32_t height;
    double fieldOfView;

private:
    std::unique_ptr<GvRpEquiRect> projection;
    // Borrowed.
    GvOxRenderJob* job;
};
