// The one interface of the process, installed by the stand-in application when it loads, so that
// GetCOREInterface answers it in the libraries below the application and in every module.
#pragma once

#include "hostapi.h"
#include "interface.h"

HOST_API void InstallCOREInterface(IObjParam* ip);
