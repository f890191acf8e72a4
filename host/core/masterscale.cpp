#include "masterscale.h"

namespace {
double masterScale = 1.0;
}

double GetMasterScale(int) { return masterScale; }

// A scale of 0 or below would make every scaled value infinite or negative; it is ignored.
void SetMasterScale(double scale) {
    if (scale > 0.0)
        masterScale = scale;
}
