/*
 * Renders one frame's panorama, writes it to a file and shows it. Render finds the job through its
 * first child, builds the projection from the host's faces, and then calls Write and ShowResult,
 * which both read the projection's image. The write has to come first, because ShowResult applies
 * the display gamma to those same pixels.
 */
#include "gvoxpan.h"

#include <new>

#include "FaceBitmap.h"
#include "framewrite.h"
#include "gamma.h"
#include "gvoxrendercontext.h"
#include "gvoxrenderjob.h"
#include "gvoxrenderprogress.h"
#include "gvrpobjectfactory.h"
#include "hostfaces.h"
#include "interface.h"
#include "panoramafile.h"
#include "panoramawindow.h"
#include "progressresources.h"

namespace {

// The reporter of a job without one: never stops.
class QuietProgress : public RenderProgress {
public:
    void SetStatusText(uint32_t) override {}
    void ShowPhase(int32_t) override {}
    bool ReportProgress(int32_t, int32_t) override { return true; }
};

void Trace(const char* text) {
    if (GvRpObjectFactory* factory = GvRpObjectFactory::Current()) factory->TracePrint(text);
}

}  // namespace

GvOxPan::GvOxPan(const char* name, int32_t width, int32_t height, double fieldOfView, int32_t jpeg, int32_t quality,
                 GvOxRenderJob* job)
    : GvRpNamedNode(name), width(width), height(height), fieldOfView(fieldOfView), job(job) {
    // The base node's two values carry the format choice and the quality until Write reads them.
    valueA = jpeg;
    valueB = quality;
}

bool GvOxPan::Render() {
    // Null for a first child of another type as well as for none.
    auto* context = dynamic_cast<GvOxRenderContext*>(FirstChild());
    if (!context || !context->job) return false;
    GvOxRenderJob& frameJob = *context->job;
    GvOxRenderProgress* progress = frameJob.progress;
    // Stands in for a missing reporter, so the render and the status texts need no null test;
    // calls that only GvOxRenderProgress has still test progress.
    QuietProgress quiet;
    RenderProgress& report = progress ? static_cast<RenderProgress&>(*progress) : quiet;
    if (progress) {
        // At least 1, as the time is divided by it: at 160 ticks per frame, time 1600 shows as
        // frame 10.
        const int ticks = frameJob.ip && frameJob.ip->GetTicksPerFrame() > 0 ? frameJob.ip->GetTicksPerFrame() : 1;
        progress->FrameStarted();
        progress->ShowFrameNumber(context->time / ticks);
    }
    // A failed allocation gives null here, which the test below turns into a failed render.
    projection.reset(new (std::nothrow) GvRpEquiRect(width, height));
    HostFaces faces(frameJob, context->time, theFaceBitmap.bitmap);
    if (!projection || !projection->Render(faces, report)) {
        Trace("GvOxPan::render(): Failed to render the projection.");
        return false;
    }
    if (frameJob.saveOutput || frameJob.secondOutput) {
        report.SetStatusText(StringWritingStatus);
        // WriteFramePanorama refuses a job that saves no output, so with only secondOutput set a
        // false answer is expected and goes unreported.
        if (!Write() && frameJob.saveOutput && progress) progress->WriteFailed(Name() ? Name()->c_str() : "");
    }
    if (frameJob.showResult) {
        report.SetStatusText(StringShowingStatus);
        ShowResult();
    }
    projection.reset();
    if (progress) progress->StepDone();
    return true;
}

bool GvOxPan::Write() {
    if (!projection || !job || !Name()) return false;
    FrameOutput output;
    output.fileName = Name()->c_str();
    output.format = valueA ? PanoramaJpeg : PanoramaBmp;
    output.quality = valueB;
    output.fieldOfView = fieldOfView;
    output.saveOutput = job->saveOutput != 0;
    return WriteFramePanorama(projection->Image(), output);
}

bool GvOxPan::ShowResult() {
    if (!projection) return false;
    EquirectView& image = projection->Image();
    if (!image.HasPixels()) return false;
    if (gammaMgr.IsOn() && gammaMgr.DisplayGamma() != 1.0f) {
        const BYTE* table = gammaMgr.DisplayTable();
        uint8_t* pixel = image.pixels;
        // Counted in 64 bits, so a large width times height cannot overflow; the fourth byte,
        // alpha, is left as it was.
        for (int64_t i = 0; i < int64_t(image.width) * image.height; ++i, pixel += 4)
            for (int channel = 0; channel < 3; ++channel) pixel[channel] = table[pixel[channel]];
    }
    return ThePanoramaWindow().ShowPanoramaImage(image.header, image.pixels, fieldOfView);
}
