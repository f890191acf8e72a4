// The graphics window's draw calls as tests and the shell read them: recording starts on demand
// and keeps every call drawn since, in world space.
#pragma once

#include <vector>

#include "graphicswindow.h"
#include "hostapi.h"
#include "point3.h"

struct HOST_API DrawCall {
    enum Kind { Marker, Polyline, Triangle } kind;
    std::vector<Point3> points;  // world space
    Point3 color;
    int closed = 0;
    int marker = 0;
};

namespace standin {

// Forgets what the window recorded and records from now on.
HOST_API void StartRecording(GraphicsWindow* gw);
HOST_API const std::vector<DrawCall>& DrawCalls(const GraphicsWindow* gw);

}  // namespace standin
