// The stand-in's one table of application folders, behind Interface::GetAppDirectory and the
// bitmap manager's GetDir and SetDir: folders 0 to 15, empty until set; any other number has the
// empty folder and cannot be set.
#pragma once

#include "hostapi.h"

namespace standin {
HOST_API const char* AppFolder(int which);
HOST_API void SetAppFolder(int which, const char* folder);
}  // namespace standin
