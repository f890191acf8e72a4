// The system unit: GetMasterScale gives how many inches one system unit is, the divisor that
// turns built-in inch values into system units. The host sets it; it is 1.0 until then.
#pragma once

#include "hostapi.h"

constexpr int UnitsInches = 0;

// The stand-in knows inches only, so every unit type gives the same scale.
HOST_API double GetMasterScale(int type);
HOST_API void SetMasterScale(double scale);
