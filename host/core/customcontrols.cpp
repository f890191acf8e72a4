// The controls themselves register with the platform's window classes when they are built;
// initialisation only has to be counted, which is what a host can check.
#include "customcontrols.h"

namespace {
int initCount = 0;
}

void InitCustomControls(HINSTANCE) { ++initCount; }

int CustomControlsInitCount() { return initCount; }
