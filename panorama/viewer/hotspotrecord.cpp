/*
 * Keeps a hot spot's outline together with its bounding box and tests directions against either.
 * SetPoints derives the box from the points, and both tests read the box's largest pan to choose
 * the range of the pan they are given, so points and box must change together. BoxContains is the
 * cheap, coarse test; PolygonWinding follows the outline itself, and a result other than 0 means
 * inside.
 */
#include "hotspotrecord.h"

#include <algorithm>
#include <cstring>

#include "viewangles.h"

namespace {

// A box reaching past 180 degrees holds its pans in [0, 360).
double WrapForBox(const HotSpotRecord& record, double pan) {
    // An outline from 170 to 190 crosses the seam at 180: a pan of -175 has to become 185 to be
    // found in it.
    return record.panMaximum > 180.0 ? WrapAngleUp(pan) : WrapAngle(pan);
}

}  // namespace

bool HotSpotRecord::SetPoints(const std::vector<Point>& outline) {
    // The upper bound keeps the count within the 16-bit pointCount. Every check comes before the
    // first assignment, so a refused outline changes nothing.
    if (outline.size() < 3 || outline.size() > INT16_MAX) return false;
    for (const Point& point : outline)
        if (!AllFinite({point.first, point.second})) return false;
    points = outline;
    pointCount = static_cast<int16_t>(outline.size());
    const Point low = MinOfAnglePairs(points);
    const Point high = MaxOfAnglePairs(points);
    panMinimum = low.first;
    tiltMinimum = low.second;
    panMaximum = high.first;
    tiltMaximum = high.second;
    return true;
}

void SetHotSpotEngine(HotSpotRecord& record, CGlideraEngine* engine) {
    record.engine = engine;
}

int SetHotSpotActive(HotSpotRecord& record, int16_t flag) {
    record.active = flag;
    return 0;
}

int SetHotSpotAction(HotSpotRecord& record, const char* text) {
    record.actionText = text ? text : "";
    return 0;
}

int GetHotSpotAction(const HotSpotRecord& record, char* buffer, int length) {
    if (!buffer || length <= 0) return 0;
    const std::size_t copied = std::min(record.actionText.size(), static_cast<std::size_t>(length - 1));
    std::memcpy(buffer, record.actionText.data(), copied);
    buffer[copied] = '\0';
    return 0;
}

int BoxContains(const HotSpotRecord& record, double pan, double tilt) {
    if (!AllFinite({pan, tilt})) return 0;
    pan = WrapForBox(record, pan);
    return record.panMinimum <= pan && pan <= record.panMaximum && record.tiltMinimum <= tilt &&
           tilt <= record.tiltMaximum;
}

int PolygonWinding(const HotSpotRecord& record, double pan, double tilt) {
    if (record.points.empty() || !AllFinite({pan, tilt})) return 0;
    pan = WrapForBox(record, pan);
    int winding = 0;
    const std::size_t count = record.points.size();
    for (std::size_t i = 0; i < count; ++i) {
        const auto [p1, t1] = record.points[i];
        const auto [p2, t2] = record.points[(i + 1) % count];
        if (tilt < t1 && tilt < t2) continue;
        if (tilt > t1 && tilt > t2) continue;
        // The pan at which the edge meets this tilt: from (0, 0) to (10, 10) at tilt 5 it is 5, so
        // a pan of 3 goes on to be counted and 7 does not. A level edge would divide by zero; its
        // 0.0 is harmless, as neither test below accepts it.
        const double crossing = t2 == t1 ? 0.0 : p1 + (tilt - t1) * (p2 - p1) / (t2 - t1);
        if (pan >= crossing) continue;
        // Half-open ranges count a corner shared by two rising edges once, not twice.
        if (t1 <= tilt && tilt < t2)
            ++winding;
        else if (t2 <= tilt && tilt < t1)
            --winding;
    }
    return winding;
}

HotSpotRecord::Point MinOfAnglePairs(const std::vector<HotSpotRecord::Point>& pairs) {
    if (pairs.empty()) return {0.0, 0.0};
    HotSpotRecord::Point low = pairs.front();
    for (const auto& pair : pairs) {
        low.first = std::min(low.first, pair.first);
        low.second = std::min(low.second, pair.second);
    }
    return low;
}

HotSpotRecord::Point MaxOfAnglePairs(const std::vector<HotSpotRecord::Point>& pairs) {
    if (pairs.empty()) return {0.0, 0.0};
    HotSpotRecord::Point high = pairs.front();
    for (const auto& pair : pairs) {
        high.first = std::max(high.first, pair.first);
        high.second = std::max(high.second, pair.second);
    }
    return high;
}
