// Writes the model of one .rc file as the C++ tables of headless_resources.h.
#pragma once

#include <ostream>
#include <string>

#include "rc_model.h"

namespace rc {

void writeSource(const Model& model, const std::string& rcFile, std::ostream& out);

}  // namespace rc
