// The render context of one frame of a job: the generic context with the frame's time, its job
// and the names of the frame.
#pragma once

#include <cstdint>

#include "../viewer/ResString.h"
#include "gvrprendercontext.h"

class GvOxRenderJob;

class GvOxRenderContext : public GvRpRenderContext {
public:
    GvOxRenderContext(std::unique_ptr<GvRpTriple> position, std::unique_ptr<GvRpTriple> orientation, double fieldOfView,
                      int32_t time, const char* name, const char* secondName, GvOxRenderJob* job);

    int32_t time;
    // Borrowed: the job outlives every context of its render.
    GvOxRenderJob* job;
    ResString name;
    ResString secondName;
};
