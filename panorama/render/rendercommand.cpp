/*
 * Runs one render command from choosing the job to redrawing the host. A chosen job gets a face
 * bitmap first, then the progress object and panorama window are set up, and the progress dialog
 * runs; files that could not be written are reported after it. The bitmap is the shared
 * theFaceBitmap, which the helpers here reach directly.
 */
#include "rendercommand.h"

#include <windows.h>

#include "FaceBitmap.h"
#include "ModuleHandles.h"
#include "ResString.h"
#include "bitmap.h"
#include "gvoxrenderjob.h"
#include "gvoxrenderprogress.h"
#include "hostfaces.h"
#include "interface.h"
#include "panoramawindow.h"
#include "progressresources.h"

namespace {

// The host describes bitmaps in 16-bit sizes.
constexpr int32_t LargestFaceSide = 65535;

bool MakeFaceBitmap(int32_t side) {
    // The side is checked before the shared description is touched, so a refused size leaves it as
    // it was.
    if (side < 1 || side > LargestFaceSide) return false;
    BitmapInfo& description = theFaceBitmap.description;
    description.SetWidth(side);
    description.SetHeight(side);
    description.SetType(BMM_TRUE_32);
    description.SetFlags(description.Flags() | BMM_FLAG_ALPHA);
    description.SetAspect(1.0f);
    Bitmap* bitmap = theFaceBitmap.Create();
    if (!bitmap) return false;
    bitmap->Fill(0, 0, 0, 0);
    return true;
}

// Null when there is no bitmap, no window for it or no child in that window, so callers test the
// result.
HWND FaceWindowChild() {
    HWND window = theFaceBitmap.bitmap ? theFaceBitmap.bitmap->GetWindow() : nullptr;
    return window ? GetWindow(window, GW_CHILD) : nullptr;
}

void ReportFailedWrites(Interface* ip, const GvOxRenderProgress& progress) {
    if (progress.FailedWrites().empty()) return;
    std::string text = ResString(StringWriteFailed).Text();
    for (const std::string& name : progress.FailedWrites()) text += "\n" + name;
    MessageBox(ip->MainWindow(), text.c_str(), ResString(StringWriteFailedCaption).Text(), MB_OK | MB_ICONWARNING);
}

// False when no face bitmap could be made.
bool RenderChosenJob(Interface* ip, const std::string& iniPath, GvOxRenderJob& job) {
    job.ip = ip;
    if (!MakeFaceBitmap(FaceSide(job.RenderWidth(), job.RenderHeight()))) return false;
    if (job.showResult) {
        static const ResString title(StringFaceBitmapTitle);
        theFaceBitmap.bitmap->Display(title.Text(), 10, 0, 1, nullptr);
        // The child is disabled while the dialog runs and enabled again below. It is looked up
        // anew there, since the window may have gone in the meantime.
        if (HWND child = FaceWindowChild()) EnableWindow(child, FALSE);
    }
    GvOxRenderProgress progress(ip, iniPath);
    job.progress = &progress;
    progress.CopyJob(job);
    ThePanoramaWindow().Configure(PluginModule, ip->MainWindow(), iniPath.c_str(), ResourceModule);
    if (job.showResult) ThePanoramaWindow().CreateWindows();
    progress.RunProgressDialog();
    if (HWND child = FaceWindowChild()) EnableWindow(child, TRUE);
    ReportFailedWrites(ip, progress);
    return true;
}

}  // namespace

void DoRender(Interface* ip, const std::string& iniPath, const ChooseRenderJob& chooseJob) {
    if (!ip) return;
    try {
        GvOxRenderJob job(nullptr, 1);
        // An empty chooseJob or a false answer skips the render but still redraws; a failed face
        // bitmap returns without the redraw. An exception ends in the catch and redraws as well.
        if (chooseJob && chooseJob(job) && !RenderChosenJob(ip, iniPath, job)) return;
    } catch (...) {
        // The progress object has joined its thread on the way out; the settings are the host's.
    }
    ip->ForceFullRedraw(1);
}
