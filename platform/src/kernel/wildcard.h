// Matching names against the platform's wildcard patterns, without case (see fileapi.h).
#pragma once

#include <string>

namespace headless {

bool matchesWildcard(const std::string& pattern, const std::string& name);

}  // namespace headless
