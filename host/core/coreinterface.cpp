/*
 * Holds one process-wide interface pointer, null until one is installed.
 */
#include "coreinterface.h"

namespace {
IObjParam* installed = nullptr;
}

IObjParam* GetCOREInterface() {
    return installed;
}

void InstallCOREInterface(IObjParam* ip) {
    installed = ip;
}
