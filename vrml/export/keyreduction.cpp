/*
 * Thins sampled tracks in place, with one shared routine and a different test of change for plain
 * values and for rotations. The longer of the two vectors is first cut to the length of the other.
 */
#include "keyreduction.h"

#include <cmath>

namespace {

template <size_t N>
bool Differs(const std::array<float, N>& a, const std::array<float, N>& b, float epsilon) {
    for (size_t c = 0; c < N; ++c)
        if (!(std::fabs(a[c] - b[c]) < epsilon)) return true;
    return false;
}

template <size_t N, class Changes>
int Reduce(std::vector<TimeValue>& times, std::vector<std::array<float, N>>& values, float epsilon, Changes changes) {
    const size_t count = std::min(times.size(), values.size());
    times.resize(count);
    values.resize(count);
    if (count <= 2) return static_cast<int>(count);
    std::vector<bool> kept(count, true);
    // A change also brings back the sample before it, so a run's last sample survives. For A A A
    // B, samples 1 and 2 are dropped, then B restores 2, leaving 0, 2 and 3.
    for (size_t i = 1; i < count; ++i) {
        if (changes(values[i], values[i - 1]))
            kept[i - 1] = true;
        else
            kept[i] = false;
    }
    size_t left = 0;
    for (size_t i = 0; i < count; ++i) {
        if (!kept[i]) continue;
        times[left] = times[i];
        values[left] = values[i];
        ++left;
    }
    times.resize(left);
    values.resize(left);
    // The vectors still hold a sample here, so callers must go by the returned count.
    if (left == 1) return 0;
    if (left == 2 && !Differs(values[0], values[1], epsilon)) return 0;
    return static_cast<int>(left);
}

}  // namespace

int ReduceKeys(std::vector<TimeValue>& times, std::vector<Sample3>& values, float epsilon) {
    return Reduce(times, values, epsilon,
                  [epsilon](const Sample3& now, const Sample3& before) { return Differs(now, before, epsilon); });
}

int ReduceRotationKeys(std::vector<TimeValue>& times, std::vector<Sample4>& values, float epsilon) {
    return Reduce(times, values, epsilon,
                  [epsilon](const Sample4& now, const Sample4&) { return !(std::fabs(now[3]) < epsilon); });
}
