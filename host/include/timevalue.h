// Animation time: a signed 32-bit count of ticks.
#pragma once

#include <cstdint>

typedef int32_t TimeValue;

constexpr TimeValue TicksPerSecond = 4800;
constexpr TimeValue TimeNegInfinity = INT32_MIN;
constexpr TimeValue TimePosInfinity = INT32_MAX;
