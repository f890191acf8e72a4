/*
 * Rounds angles in radians to the nearest multiple of a step kept in degrees, while the switch in
 * the shared state is on.
 */
#include <cmath>

#include "interface.h"
#include "interfacestate.h"

float Interface::ApplyAngleSnap(float radians) {
    if (!state->angleSnapOn) return radians;
    const double step = state->angleSnapStep * M_PI / 180.0;
    // With a step of 5 degrees, 0.2 radians (11.46 degrees) is 2.29 steps and becomes 2 steps,
    // 0.1745 radians.
    return static_cast<float>(std::round(radians / step) * step);
}

int Interface::AngleSnapOn() {
    return state->angleSnapOn ? 1 : 0;
}

void Interface::SetAngleSnap(int on) {
    state->angleSnapOn = on != 0;
}

float Interface::AngleSnapStep() {
    return state->angleSnapStep;
}

void Interface::SetAngleSnapStep(float degrees) {
    // ApplyAngleSnap divides by the step, so zero, negative, NaN and infinite values leave the old
    // one in place.
    if (degrees > 0.0f && std::isfinite(degrees)) state->angleSnapStep = degrees;
}
