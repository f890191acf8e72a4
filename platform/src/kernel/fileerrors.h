// The platform's error codes for the file system's failures.
#pragma once

#include <sys/stat.h>

#include <string>

namespace headless {

// Sets the last error for errno error of a call on mappedPath: a missing name is
// ERROR_FILE_NOT_FOUND where its folder exists and ERROR_PATH_NOT_FOUND where it does not.
void setLastErrorFromErrno(int error, const std::string& mappedPath);

// A file without its owner's write bit, or one the process may not write, is read-only.
bool isReadOnly(const std::string& mappedPath, const struct stat& info);

}  // namespace headless
