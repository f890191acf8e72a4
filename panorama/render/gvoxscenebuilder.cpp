/*
 * Turns a job into a list of panorama renders, each holding one render context as its child, and
 * then tells the job's progress reporter how much work there is. Frame times come from the job,
 * objects from the module-wide factory, and finished renders go into the base class's list, which
 * RenderAll later works through.
 */
#include "gvoxscenebuilder.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "gvoxrenderjob.h"
#include "gvoxrenderprogress.h"
#include "gvrpobjectfactory.h"

namespace {

constexpr int64_t StepsPerFrame = 7;

void TellTotals(GvOxRenderJob& job, int64_t frames) {
    if (!job.progress) return;
    const int64_t most = std::numeric_limits<int32_t>::max();
    job.progress->SetFrameTotal(int32_t(std::min(frames, most)));
    // The product is 64-bit and capped before narrowing: 400,000,000 frames make 2,800,000,000
    // steps, told as 2,147,483,647.
    job.progress->SetStepTotal(int32_t(std::min(frames * StepsPerFrame, most)));
}

}  // namespace

bool GvOxSceneBuilder::BuildJobList(GvOxRenderJob& job) {
    if (job.reserved != 0) {
        TellTotals(job, 0);
        return false;
    }
    GvRpObjectFactory* factory = GvRpObjectFactory::Current();
    if (!job.camera || !factory) return false;
    // A job without a progress reporter can't be stopped here.
    const auto stopped = [&job] { return job.progress && !job.progress->Continuing(); };
    std::vector<int32_t> times;
    if (!job.FrameTimes(times, stopped)) return false;
    const bool numbered = job.timeType != 0;
    const int32_t jpeg = job.format == 1 ? 1 : 0;
    int64_t frames = 0;
    for (const int32_t time : times) {
        // A stop leaves the renders added so far in the list and tells no totals.
        if (stopped()) return false;
        const std::string name = numbered ? job.NumberedFileName(job.outputName.Text(), time) : job.outputName.Text();
        const std::string secondName =
            numbered ? job.NumberedFileName(job.secondOutputName.Text(), time) : job.secondOutputName.Text();
        std::unique_ptr<GvRpNamedNode> pan = factory->CreatePanoramaRender(
            name.c_str(), job.RenderWidth(), job.RenderHeight(), job.CameraFovDegrees(time), jpeg, job.quality, &job);
        if (!pan) continue;
        std::unique_ptr<GvRpTriple> position = factory->CreateZeroTriple();
        std::unique_ptr<GvRpTriple> orientation = factory->CreateZeroTriple();
        // A context that could not be made comes back null, AddChild ignores it, and the child
        // count of 0 below drops the frame. The frame is then missing from the totals too.
        if (position && orientation)
            pan->AddChild(factory->CreateRenderContext(position.get(), orientation.get(), 0.0, time, name.c_str(),
                                                       secondName.c_str(), &job));
        if (pan->ChildCount() == 0) continue;
        Add(std::move(pan));
        ++frames;
    }
    TellTotals(job, frames);
    return frames > 0;
}
