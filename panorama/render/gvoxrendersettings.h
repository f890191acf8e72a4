// The render settings behind dialog 3047: the production and draft parameter sets with their
// renderers' pages, the camera among the camera viewports, the notices about a missing camera and
// a narrow field of view, and the dialog's placement and choices in the utility's INI file (read
// when built, written when destroyed).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <windows.h>

#include "gvoxrendparams.h"
#include "panoramaparams.h"

class INode;
class Interface;
class IRollupWindow;
class RendParamDlg;

class GvOxRenderSettings {
public:
    // Throws the text of string 708 for a null interface.
    explicit GvOxRenderSettings(Interface* ip);
    ~GvOxRenderSettings();
    GvOxRenderSettings(const GvOxRenderSettings&) = delete;
    GvOxRenderSettings& operator=(const GvOxRenderSettings&) = delete;

    // The dialog's end: 3048 accepted, 3050 render, 3054 or 2 cancelled.
    INT_PTR RunSettingsDialog();
    // The job of the active side with the settings' camera and its frames' range.
    void BuildRenderJob(GvOxRenderJob& job) const;
    // Whether the camera's field of view lies below the threshold (radians) at a frame of the
    // active side's job.
    bool CheckCameraFov(float threshold) const;
    // The utility's INI file in the host's plug-in configuration folder.
    static std::string SettingsIniPath();

    IRollupWindow* draftRollup = nullptr;
    IRollupWindow* productionRollup = nullptr;
    Interface* ip;
    RendParamDlg* draftDialog = nullptr;
    RendParamDlg* productionDialog = nullptr;
    std::unique_ptr<GvOxRendParams> draftAdapter;
    std::unique_ptr<GvOxRendParams> productionAdapter;
    int32_t x = -1;
    int32_t y = -1;
    int32_t height = -1;
    int32_t notifyFov = 1;
    int32_t notifyNoCamera = 1;
    int32_t useDraft = 0;
    INode* camera = nullptr;
    GvOxPanoramaParams draft;
    GvOxPanoramaParams production;
    GvOxParamsPageProc draftPageProc;
    GvOxParamsPageProc productionPageProc;

private:
    friend class SettingsDialog;
    const GvOxPanoramaParams& Active() const { return useDraft ? draft : production; }
    bool promptShown = false;
};
