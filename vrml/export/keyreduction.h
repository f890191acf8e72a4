// Sampled tracks reduced to the keys a reader needs: a run of equal samples keeps its first and
// its last sample (a run at the very end only its first), and a track that never moves keeps
// none. Samples are compared per component by absolute difference; rotation samples hold the
// increment since the sample before (axis, then angle) and count as a change when the angle is
// not below epsilon.
#pragma once

#include <array>
#include <vector>

#include "timevalue.h"

using Sample3 = std::array<float, 3>;
using Sample4 = std::array<float, 4>;

// The number of samples left (0: nothing to write); the vectors keep those, in order.
int ReduceKeys(std::vector<TimeValue>& times, std::vector<Sample3>& values, float epsilon);
int ReduceRotationKeys(std::vector<TimeValue>& times, std::vector<Sample4>& values, float epsilon);
