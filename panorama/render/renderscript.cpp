#include "renderscript.h"

#include <filesystem>
#include <string>

#include "cameraobject.h"
#include "gvoxrenderjob.h"
#include "inode.h"
#include "interface.h"
#include "panoramaparams.h"
#include "rendercommand.h"

namespace {

// The utility's INI file in the host's plug-in configuration folder.
std::string UtilityIniPath(Interface* ip) {
    std::string folder = ip->GetAppDirectory(APP_PLUGCFG_DIR);
    if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
    return folder + "vistacast.ini";
}

}  // namespace

std::string RunPanoramaRender(const std::vector<std::string>& words, std::ostream& out) {
    if (words.size() < 3) return "usage: panorama-render CAMERA OUT.hlgv [ID=VALUE ...]";
    Interface* ip = GetCOREInterface();
    INode* camera = ip->GetINodeByName(words[1].c_str());
    Object* object = camera ? camera->GetObjectRef() : nullptr;
    if (!object || object->SuperClassID() != CameraSuperClass) return "no camera named \"" + words[1] + "\"";
    const std::string& file = words[2];
    std::error_code error;
    const auto before = std::filesystem::last_write_time(file, error);
    const bool existed = !error;
    bool chosen = false;
    DoRender(ip, UtilityIniPath(ip), [&](GvOxRenderJob& job) {
        const GvOxPanoramaParams production(ip, 1);
        job = production.job;
        job.camera = camera;
        job.outputName = file.c_str();
        job.saveOutput = 1;
        job.timeType = 0;
        chosen = true;
        return true;
    });
    if (!chosen) return "the render settings rendered nothing";
    const auto after = std::filesystem::last_write_time(file, error);
    if (error || (existed && after == before)) return "no panorama was written to " + file;
    out << file << ": rendered from " << words[1] << "\n";
    return "";
}
