/*
 * Checks bitmap headers and view angles and turns them into the camera and source descriptions
 * that WarpDriver works with. RenderView draws a view, while ScreenToPanorama and PanoramaToScreen
 * convert single points. All three go through ScaleView first, which stretches the caller's angle
 * units so that a full turn is 360 degrees. WarpRefused means the input failed a check here,
 * WarpDeclined that the driver returned 0.
 */
#include "warp/WarpEngine.h"

#include <cmath>
#include <cstdlib>

namespace warp {

namespace {

// The scale 360 / extent and the focal length of a view, or false when the scaled field of view
// lies outside (0.1, 179.9) degrees.
struct ViewScale {
    double scale;
    double focalLength;
};

bool ScaleView(const BITMAPINFOHEADER& view, const ViewAngles& angles, ViewScale& out) {
    // An extent of 0 stands for 360. With extent 180 and a field of view of 45, the scale is 2 and
    // the field 90 degrees.
    const double extent = angles.extent == 0.0 ? 360.0 : angles.extent;
    const double scale = 360.0 / extent;
    const double field = scale * angles.fieldOfView;
    // Written as a negated range test so that a NaN is refused too.
    if (!(field > 0.1 && field < 179.9)) {
        return false;
    }
    const double pi = 2.0 * std::acos(0.0);
    // The tangent takes half the scaled field in radians, since scale * fieldOfView / 2 * pi / 180
    // equals fieldOfView * pi / extent. A field of 90 degrees on a width of 640 gives a focal
    // length of 320.
    out = {scale, view.biWidth / (2.0 * std::tan(angles.fieldOfView * pi / extent))};
    return true;
}

// The point conversions work in a panorama where one pixel is one degree.
WarpSource DegreePanorama() {
    // The pixel pointer is null, so this source serves angle arithmetic only; WarpView would
    // return 0 for it.
    return {360, 180, PixelFormat16, nullptr, 0, 0, 360, 180, 0, 0, 0};
}

WarpCamera PointCamera(const BITMAPINFOHEADER& view, const ViewAngles& angles, const ViewScale& v) {
    return {view.biWidth,
            static_cast<int32_t>(std::labs(view.biHeight)),
            PixelFormat16,
            nullptr,
            v.focalLength,
            -v.scale * angles.pan,
            v.scale * angles.tilt,
            v.scale * angles.roll};
}

// Height may be negative, for a top-down bitmap, but not zero; width must be positive.
bool SizeHeld(int64_t width, int64_t height) {
    return width >= 1 && width <= MaxImageExtent && height != 0 && std::llabs(height) <= MaxImageExtent;
}

// Full size of the virtual panorama along one axis: the image's size scaled by full / span. A span
// of 0 (both ends equal) is taken as the full range, like the value 0.
int64_t FullSize(int64_t size, LONG field, int64_t fullDegrees) {
    const int32_t span = AngleRange::FromHeaderField(field).Span();
    // An image 1000 wide that spans 180 of 360 degrees gives 2000. The sign of size is kept, so a
    // top-down height stays negative. The product is formed in 64 bits.
    return field == 0 || span == 0 ? size : size * fullDegrees / span;
}

}  // namespace

// Bit counts other than 16 are returned as they are, so the format constants must equal them. For
// 16 bits the compression field tells the two layouts apart.
int32_t PixelFormatOf(const BITMAPINFOHEADER& header) {
    if (header.biBitCount == 16) {
        return header.biCompression == BI_BITFIELDS ? PixelFormat16 : PixelFormat15;
    }
    return header.biBitCount;
}

AngleRange AngleRange::FromHeaderField(LONG field) {
    const uint32_t bits = static_cast<uint32_t>(field);
    // The low word is one end of the range and the high word the other, both signed: 0x005AFFA6
    // gives -90 and 90, a span of 180.
    return {static_cast<int16_t>(bits & 0xFFFF), static_cast<int16_t>(bits >> 16)};
}

int32_t AngleRange::Span() const {
    return std::abs(int32_t{low} - int32_t{high});
}

WarpEngine::WarpEngine() : driver_(std::make_unique<WarpDriver>()) {}

WarpEngine::~WarpEngine() = default;

int32_t WarpEngine::RenderView(const BITMAPINFOHEADER* viewHeader, void* viewPixels,
                               const BITMAPINFOHEADER* panoramaHeader, void* panoramaPixels,
                               const ViewAngles* angles, int32_t flags) const {
    if (viewHeader == nullptr || viewPixels == nullptr || panoramaHeader == nullptr ||
        panoramaPixels == nullptr || angles == nullptr) {
        return WarpRefused;
    }
    const BITMAPINFOHEADER& pano = *panoramaHeader;
    const BITMAPINFOHEADER& view = *viewHeader;
    if (pano.biCompression != BI_RGB && pano.biCompression != BI_BITFIELDS) {
        return WarpRefused;
    }
    if (pano.biBitCount != 8 && pano.biBitCount != 16 && pano.biBitCount != 24 && pano.biBitCount != 32) {
        return WarpRefused;
    }
    ViewScale v;
    if (!ScaleView(view, *angles, v)) {
        return WarpRefused;
    }
    // The view buffer is written with the panorama's pixels, so it must hold pixels of that size;
    // neither picture may be empty or too large to address.
    if (view.biBitCount != pano.biBitCount || !SizeHeld(view.biWidth, view.biHeight) ||
        !SizeHeld(pano.biWidth, pano.biHeight)) {
        return WarpRefused;
    }
    const int64_t fullWidth = FullSize(pano.biWidth, pano.biXPelsPerMeter, 360);
    const int64_t fullHeight = FullSize(pano.biHeight, pano.biYPelsPerMeter, 180);
    // Has to come before the casts to int32_t below, as the scaled sizes can be far larger than
    // the image.
    if (!SizeHeld(fullWidth, fullHeight) || fullWidth > MaxVirtualExtent || std::llabs(fullHeight) > MaxVirtualExtent) {
        return WarpRefused;
    }
    // The band lies centred in the virtual panorama, whatever the orientation of its rows.
    const int64_t offsetX = (fullWidth - pano.biWidth) / 2;
    const int64_t offsetY = (std::llabs(fullHeight) - std::labs(pano.biHeight)) / 2;
    // Tilt and roll change sign for a top-down panorama; pan does not depend on row order.
    const double k = pano.biHeight < 0 ? -1.0 : 1.0;

    const WarpCamera camera{view.biWidth,        view.biHeight,          PixelFormatOf(pano),
                            viewPixels,          v.focalLength,          -v.scale * angles->pan,
                            v.scale * angles->tilt * k, v.scale * angles->roll * k};
    const WarpSource source{static_cast<int32_t>(fullWidth),
                            static_cast<int32_t>(fullHeight),
                            PixelFormatOf(pano),
                            panoramaPixels,
                            static_cast<int32_t>(offsetX),
                            static_cast<int32_t>(offsetY),
                            pano.biWidth,
                            pano.biHeight,
                            0,
                            0,
                            0};
    // Keeps the low eight bits of the caller's flags except the bit of value 4, then sets
    // WarpRowShift whatever the caller passed.
    const int32_t drawn = driver_->WarpView(camera, source, (flags & 0xFB) | WarpRowShift);
    return drawn != 0 ? WarpDone : WarpDeclined;
}

int32_t WarpEngine::ScreenToPanorama(const BITMAPINFOHEADER* viewHeader, const ViewAngles* angles,
                                     double& x, double& y) const {
    ViewScale v;
    if (viewHeader == nullptr || angles == nullptr || !ScaleView(*viewHeader, *angles, v)) {
        return WarpRefused;
    }
    const WarpCamera camera = PointCamera(*viewHeader, *angles, v);
    driver_->ScreenPointToAngles(camera, DegreePanorama(), x, y, x, y);
    for (double* value : {&x, &y}) {
        // Negates the angle, wraps it into the range above -180 up to 180, and returns it to the
        // caller's units. A value of 190 becomes -190, then 170, and 85 at scale 2. The a == a
        // test ends the loop for a NaN, which would never pass the comparison.
        double a = -*value;
        while (a > 180.0) a -= 360.0;
        while (!(a > -180.0) && a == a) a += 360.0;
        *value = a / v.scale;
    }
    return WarpDone;
}

int32_t WarpEngine::PanoramaToScreen(const BITMAPINFOHEADER* viewHeader, const ViewAngles* angles,
                                     double& pan, double& tilt) const {
    ViewScale v;
    if (viewHeader == nullptr || angles == nullptr || !ScaleView(*viewHeader, *angles, v)) {
        return WarpRefused;
    }
    const WarpCamera camera = PointCamera(*viewHeader, *angles, v);
    double x = 0, y = 0;
    // The signs mirror the negation in ScreenToPanorama. Results go to locals first, so pan and
    // tilt keep their input values unless the call succeeds.
    if (driver_->AnglesToScreenPoint(camera, DegreePanorama(), -v.scale * pan, -v.scale * tilt, x, y) == 0) {
        return WarpDeclined;
    }
    pan = x;
    tilt = y;
    return WarpDone;
}

}  // namespace warp
