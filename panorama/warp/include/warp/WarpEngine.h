// The warp engine's face towards the viewer engine: renders a view of a panorama image into a view
// buffer, and converts points between the view's screen and the panorama's angles. Partial
// panoramas (an AngleRange in the image header, or a horizontal extent below 360 degrees) are
// presented to the drivers as full ones.
#pragma once

#include <cstdint>
#include <memory>

#include "warp/WarpDriver.h"
#include "warp/WarpRecords.h"
#include "wingdi.h"

namespace warp {

// Results of the front.
constexpr int32_t WarpDone = 0;
constexpr int32_t WarpDeclined = 1;  // RenderView: the driver declined; PanoramaToScreen: behind the viewer
constexpr int32_t WarpRefused = 2;

// A partial panorama's range in biXPelsPerMeter (pan) or biYPelsPerMeter (tilt): two signed 16-bit
// whole degrees, the smaller end in the low half; 0 is the full range.
struct AngleRange {
    int16_t low;
    int16_t high;

    static AngleRange FromHeaderField(LONG field);
    // |low - high| in degrees.
    int32_t Span() const;
};

// The panorama in which one pixel is one degree, for converting points between a view and angles.
WarpSource DegreePanorama();

class WarpEngine {
public:
    WarpEngine();
    ~WarpEngine();
    WarpEngine(const WarpEngine&) = delete;
    WarpEngine& operator=(const WarpEngine&) = delete;

    // Draws the panorama into the view buffer, which must have the panorama's bit count. Flags:
    // bit 0 average, bit 1 bilinear quality. Throws "Memory Allocation Failure" when a row table
    // cannot be allocated.
    int32_t RenderView(const BITMAPINFOHEADER* viewHeader, void* viewPixels,
                       const BITMAPINFOHEADER* panoramaHeader, void* panoramaPixels,
                       const ViewAngles* angles, int32_t flags) const;
    // x and y: in, the screen point; out, pan and tilt in degrees within (-180, 180] / scale.
    int32_t ScreenToPanorama(const BITMAPINFOHEADER* viewHeader, const ViewAngles* angles, double& x,
                             double& y) const;
    // pan and tilt: in, degrees; out, the screen point, left alone when it lies behind the viewer.
    int32_t PanoramaToScreen(const BITMAPINFOHEADER* viewHeader, const ViewAngles* angles, double& pan,
                             double& tilt) const;

    // The drivers behind the front, for the viewer's object warps and picture hit tests.
    const WarpDriver& Driver() const { return *driver_; }

private:
    std::unique_ptr<WarpDriver> driver_;
};

}  // namespace warp
