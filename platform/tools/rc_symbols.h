// The platform's constants that .rc files use, taken from the platform's own headers.
#pragma once

#include <map>
#include <string>

namespace rc {

const std::map<std::string, long long>& predefinedSymbols();

}  // namespace rc
