// The script command that presses the utility's render button:
//   panorama-render CAMERA OUT.hlgv [ID=VALUE ...]
// The job is the production settings stored in the scene, from the camera into the file; the
// shell answers the dialogs with the control values.
#pragma once

#include <ostream>
#include <string>
#include <vector>

std::string RunPanoramaRender(const std::vector<std::string>& words, std::ostream& out);
