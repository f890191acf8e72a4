/*
 * Evaluates, measures and reverses a path of cubic segments. InterpCurve3D turns a whole-path
 * parameter into a segment and a local t for InterpBezier3D, which SplineLength samples as well.
 */
#include "bezier_path.h"

#include <algorithm>
#include <cmath>

Point3 BezierPath::InterpBezier3D(int segment, float t) const {
    const PathKnot& a = knots[segment];
    const PathKnot& b = knots[segment + 1];
    // A segment without handles is a line, run at even speed.
    if (a.out == a.point && b.in == b.point) return a.point + (b.point - a.point) * t;
    const float s = 1.0f - t;
    return a.point * (s * s * s) + a.out * (3.0f * s * s * t) + b.in * (3.0f * s * t * t) +
           b.point * (t * t * t);
}

Point3 BezierPath::InterpCurve3D(float u) const {
    if (knots.empty()) return {};
    const int n = Segments();
    // Written as a negated comparison so that a NaN also ends at the first knot.
    if (n == 0 || !(u > 0.0f)) return knots.front().point;
    if (u >= 1.0f) return knots.back().point;
    const float scaled = u * static_cast<float>(n);
    // With 3 segments, u = 0.5 scales to 1.5: segment 1 at t = 0.5. The min covers a product that
    // rounds up to n.
    const int segment = std::min(n - 1, static_cast<int>(scaled));
    return InterpBezier3D(segment, scaled - static_cast<float>(segment));
}

float BezierPath::SplineLength() const {
    // Sums 64 chords per segment, so a curved segment measures slightly short.
    constexpr int steps = 64;
    float length = 0.0f;
    for (int s = 0; s < Segments(); ++s) {
        Point3 previous = knots[s].point;
        for (int i = 1; i <= steps; ++i) {
            const Point3 p = InterpBezier3D(s, static_cast<float>(i) / steps);
            length += (p - previous).Length();
            previous = p;
        }
    }
    return length;
}

void BezierPath::Reverse() {
    std::reverse(knots.begin(), knots.end());
    for (PathKnot& k : knots) std::swap(k.in, k.out);
}
