// Angles as the viewer engine takes them from files, scripts and callers: finite values only,
// wrapped in constant time.
#pragma once

#include <cmath>

// The angle in (-180, 180]; the value must be finite.
inline double WrapAngle(double degrees) {
    double wrapped = std::fmod(degrees, 360.0);
    if (wrapped > 180.0)
        wrapped -= 360.0;
    else if (wrapped <= -180.0)
        wrapped += 360.0;
    return wrapped;
}

// The angle in [0, 360); the value must be finite.
inline double WrapAngleUp(double degrees) {
    const double wrapped = WrapAngle(degrees);
    return wrapped < 0.0 ? wrapped + 360.0 : wrapped;
}

inline bool AllFinite(std::initializer_list<double> values) {
    for (double value : values)
        if (!std::isfinite(value)) return false;
    return true;
}
