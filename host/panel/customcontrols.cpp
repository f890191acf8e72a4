// Initialisation registers the custom control classes (once) and is counted, which is what a
// host can check.
#include "customcontrols.h"

#include "controldrivers.h"
#include "custcont.h"

namespace {
int initCount = 0;
}

void InitCustomControls(HINSTANCE) {
    ++initCount;
    RegisterCustomControlClasses();
}

int CustomControlsInitCount() {
    return initCount;
}
