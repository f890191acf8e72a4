// The script command that presses the utility's render button:
//   panorama-render CAMERA OUT.hlgv [ID=VALUE ...]
// The render settings dialog opens with both sides set to render the current frame from the
// camera into the file; the shell answers the dialogs with the control values and presses the
// render button.
#pragma once

#include <ostream>
#include <string>
#include <vector>

std::string RunPanoramaRender(const std::vector<std::string>& words, std::ostream& out);
