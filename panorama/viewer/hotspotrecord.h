// A hot spot: an outline in pan and tilt degrees with an action text, and the two containment tests
// that hit tests use. Records with fewer than 3 points are not kept (an outline needs three), so
// the bounding box always comes from real points.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class CGlideraEngine;

struct HotSpotRecord {
    using Point = std::pair<double, double>;  // pan, tilt

    // False, leaving the record as it was, for fewer than 3 points or a value that is not finite.
    bool SetPoints(const std::vector<Point>& outline);

    int16_t pointCount = 0;
    std::vector<Point> points;
    double panMinimum = 0, tiltMinimum = 0, panMaximum = 0, tiltMaximum = 0;
    int32_t streamFrame = 0;
    int32_t id = 0;
    std::string actionText;
    int16_t active = 1;
    CGlideraEngine* engine = nullptr;
};

void SetHotSpotEngine(HotSpotRecord& record, CGlideraEngine* engine);
int SetHotSpotActive(HotSpotRecord& record, int16_t flag);
int SetHotSpotAction(HotSpotRecord& record, const char* text);
// Copies at most length - 1 characters and always ends the copy; nothing for a length of 0.
int GetHotSpotAction(const HotSpotRecord& record, char* buffer, int length);
int BoxContains(const HotSpotRecord& record, double pan, double tilt);
int PolygonWinding(const HotSpotRecord& record, double pan, double tilt);

// Component-wise smallest and largest of pairs; (0, 0) for none.
HotSpotRecord::Point MinOfAnglePairs(const std::vector<HotSpotRecord::Point>& pairs);
HotSpotRecord::Point MaxOfAnglePairs(const std::vector<HotSpotRecord::Point>& pairs);
