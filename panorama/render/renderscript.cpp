#include "renderscript.h"

#include <filesystem>
#include <string>

#include "SettingsResources.h"
#include "cameraobject.h"
#include "gvoxrenderjob.h"
#include "gvoxrendersettings.h"
#include "inode.h"
#include "interface.h"
#include "panoramaparams.h"
#include "rendercommand.h"

std::string RunPanoramaRender(const std::vector<std::string>& words, std::ostream& out) {
    if (words.size() < 3) return "usage: panorama-render CAMERA OUT.hlgv [ID=VALUE ...]";
    Interface* ip = GetCOREInterface();
    INode* camera = ip->GetINodeByName(words[1].c_str());
    Object* object = camera ? camera->GetObjectRef() : nullptr;
    if (!object || object->SuperClassID() != CameraSuperClass) return "no camera named \"" + words[1] + "\"";
    const std::string& file = words[2];
    std::string first = file;
    std::error_code error;
    std::filesystem::file_time_type before{};
    bool existed = false;
    bool chosen = false;
    // Both sides render the current frame into the file unless the dialog's answers say otherwise;
    // the camera named renders whichever camera view the dialog offers.
    GvOxRenderSettings settings(ip);
    for (GvOxPanoramaParams* side : {&settings.production, &settings.draft}) {
        side->job.outputName = file.c_str();
        side->job.saveOutput = 1;
        side->job.timeType = 0;
    }
    DoRender(ip, GvOxRenderSettings::SettingsIniPath(), [&](GvOxRenderJob& job) {
        if (settings.RunSettingsDialog() != ControlRenderNow) return false;
        settings.BuildRenderJob(job);
        job.camera = camera;
        // The first frame's file: the name itself for one frame, its numbered form for more.
        if (job.timeType != 0) first = job.NumberedFileName(file.c_str(), job.rangeStart);
        before = std::filesystem::last_write_time(first, error);
        existed = !error;
        chosen = true;
        return true;
    });
    if (!chosen) return "the render settings rendered nothing";
    const auto after = std::filesystem::last_write_time(first, error);
    if (error || (existed && after == before)) return "no panorama was written to " + first;
    out << first << ": rendered from " << words[1] << "\n";
    return "";
}
