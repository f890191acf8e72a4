// The scene builder of the host-bound renderer: one panorama render per frame of a job.
#pragma once

#include "gvrpscenebuilder.h"

class GvOxRenderJob;

class GvOxSceneBuilder : public GvRpSceneBuilder {
public:
    using GvRpSceneBuilder::GvRpSceneBuilder;

    // Appends one panorama render per frame and tells the job's progress reporter the frame and
    // step totals (7 steps a frame: six faces and the frame's end). False, telling nothing, when
    // the job has no camera or no frames, or the user aborted while the list was built; a
    // reserved field set builds nothing and tells totals of 0.
    bool BuildJobList(GvOxRenderJob& job);
};
