/*
 * Computes where each view pixel's ray lands in the panorama, with no subdivision or
 * interpolation, as a yardstick for the engine. The panorama header is first expanded to a virtual
 * full sphere, and each rotated ray is then converted to longitude, latitude and a position in
 * that sphere.
 */
#include "RayCastReference.h"

#include <cmath>
#include <cstdlib>

#include "warp/VectorMath.h"

namespace warp::test {

VirtualPanorama PlaceBand(const BITMAPINFOHEADER& p) {
    auto span = [](LONG field) {
        // Each half is read as a signed 16-bit number of degrees, so negative limits survive the
        // packing.
        const auto low = static_cast<int16_t>(field & 0xFFFF), high = static_cast<int16_t>((field >> 16) & 0xFFFF);
        return std::abs(low - high);
    };
    const int w = p.biWidth, h = std::abs(p.biHeight);
    // A missing or zero span means a full turn. A width of 240 spanning -60 to 60 gives 240 * 360
    // / 120 = 720.
    const int fw = p.biXPelsPerMeter == 0 || span(p.biXPelsPerMeter) == 0 ? w : w * 360 / span(p.biXPelsPerMeter);
    const int fh = p.biYPelsPerMeter == 0 || span(p.biYPelsPerMeter) == 0 ? h : h * 180 / span(p.biYPelsPerMeter);
    // The band is centred whatever its limits are, since only their difference is used: (720 -
    // 240) / 2 = 240.
    return {fw, fh, (fw - w) / 2, (fh - h) / 2};
}

std::vector<RayHit> RayCastView(const BITMAPINFOHEADER& view, const BITMAPINFOHEADER& panorama,
                                const ViewAngles& a) {
    const double pi = std::acos(-1.0);
    const double extent = a.extent == 0 ? 360.0 : a.extent, s = 360.0 / extent;
    const double k = panorama.biHeight < 0 ? -1.0 : 1.0;
    // With extent 360, a 90 degree field and a width of 160, this is 160 / (2 * tan 45) = 80.
    const double focal = view.biWidth / (2.0 * std::tan(a.fieldOfView * pi / extent));
    const double deg = pi / 180.0;
    const AffineMatrix rotation =
        AffineMatrix::Rotation(-s * a.pan * deg, s * a.tilt * k * deg, s * a.roll * k * deg);
    const VirtualPanorama band = PlaceBand(panorama);
    const int width = view.biWidth, height = std::abs(view.biHeight);
    std::vector<RayHit> hits;
    for (int j = 0; j < height; ++j) {
        for (int i = 0; i < width; ++i) {
            const Vector3 d = rotation.TransformPoint({double(i - width / 2), double(j - height / 2), focal});
            const double lon = std::atan2(d.x, d.z), lat = std::atan2(d.y, std::hypot(d.x, d.z));
            const double u = band.fullWidth * (lon + pi) / (2 * pi);
            // The last term shears the rows, adding 0 at the left edge and a full row at the
            // right. The result isn't clamped to the stored band, so callers must do that.
            const double v = band.fullHeight * (lat + pi / 2) / pi + u / band.fullWidth;
            hits.push_back({u, v, lat});
        }
    }
    return hits;
}

}  // namespace warp::test
