// The render command behind the panel's render button: the settings step chooses the job; then
// the face bitmap, the preview window and the progress dialog, inside which the render thread
// renders. The command returns only after the render thread has ended.
#pragma once

#include <functional>
#include <string>

class GvOxRenderJob;
class Interface;

// Runs the settings dialog; true, with the job filled, when it ended with its render button.
using ChooseRenderJob = std::function<bool(GvOxRenderJob& job)>;

// iniPath is the utility's INI file (the progress dialog's and the preview's placement). Frames
// whose panorama could not be written are reported after the render. Errors thrown inside end the
// command; the host's windows are refreshed unless the face bitmap could not be made.
void DoRender(Interface* ip, const std::string& iniPath, const ChooseRenderJob& chooseJob);
