// SplitPathFile: a file name split into its folder and its file at the last folder separator
// ('\', '/' or a drive's ':'). Either output may be null.
//
// Stand-in choices: the folder keeps no trailing separator, except a root ("c:\", "/") that
// would be empty without it; a name without a separator has an empty folder.
#pragma once

#include "cstr.h"
#include "hostapi.h"

HOST_API void SplitPathFile(const CStr& name, CStr* path, CStr* file);
