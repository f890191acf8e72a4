/*
 * Converts single points between screen pixels, pan and tilt angles in degrees, and the cell of a
 * placed object. The screen-to-angle direction rotates a ray through the pixel and takes its
 * angles; the reverse direction goes through ProjectAngles, which both the camera and the object
 * mapping share. A return of 0 means that the direction lies behind the projection plane and the
 * outputs were not written.
 */
#include <cmath>

#include "warp/WarpDriver.h"

namespace warp {

namespace {

// The point conversions keep the degree factors of a 3.14159265359 pi.
constexpr double Radians = 0.017453292519944444;
constexpr double Degrees = 57.29577951307855;

AffineMatrix CameraRotation(const WarpCamera& camera) {
    return AffineMatrix::Rotation(camera.pan * Radians, camera.tilt * Radians, camera.roll * Radians);
}

// The divisor is a double, so an odd size keeps its half pixel: a width of 641 gives 320.5.
double HalfWidth(const WarpCamera& camera) { return static_cast<uint32_t>(camera.width) / 2.0; }
double HalfHeight(const WarpCamera& camera) { return camera.height / 2.0; }

}  // namespace

int32_t ProjectAngles(const AffineMatrix& r, double f, double longitude, double latitude, double& x, double& y) {
    const double dx = std::cos(latitude) * std::sin(longitude), dy = std::sin(latitude),
                 dz = std::cos(latitude) * std::cos(longitude);
    // The sums run over the first index of At, which applies the transpose of r. For a rotation
    // that is the inverse, so a world direction is brought into the camera's or object's own axes.
    const double X = r.At(0, 0) * dx + r.At(1, 0) * dy + r.At(2, 0) * dz;
    const double Y = r.At(0, 1) * dx + r.At(1, 1) * dy + r.At(2, 1) * dz;
    const double Z = r.At(0, 2) * dx + r.At(1, 2) * dy + r.At(2, 2) * dz;
    if (Z < 0) {
        return 0;
    }
    x = f * X / Z;
    y = f * Y / Z;
    return 1;
}

int32_t WarpDriver::ScreenPointToAngles(const WarpCamera& camera, const WarpSource&, double x, double y,
                                        double& pan, double& tilt) const {
    // The ray is measured from the view centre, so the centre pixel gives (0, 0, focalLength)
    // before rotation.
    const Vector3 d = CameraRotation(camera).TransformPoint(
        {x - HalfWidth(camera), y - HalfHeight(camera), camera.focalLength});
    pan = std::atan2(d.x, d.z) * Degrees;
    tilt = std::atan2(d.y, std::sqrt(d.z * d.z + d.x * d.x)) * Degrees;
    return 1;
}

int32_t WarpDriver::AnglesToScreenPoint(const WarpCamera& camera, const WarpSource&, double pan, double tilt,
                                        double& x, double& y) const {
    double px = 0, py = 0;
    if (ProjectAngles(CameraRotation(camera), camera.focalLength, pan * Radians, tilt * Radians, px, py) == 0) {
        return 0;
    }
    x = px + HalfWidth(camera);
    y = py + HalfHeight(camera);
    return 1;
}

int32_t WarpDriver::MapPointBetweenViews(const WarpCamera& camera, const PlacedObject& object, double x,
                                         double y, double& u, double& v) const {
    double pan = 0, tilt = 0;
    // The result can be ignored because this call returns 1 for any input.
    ScreenPointToAngles(camera, WarpSource{}, x, y, pan, tilt);
    const AffineMatrix o =
        AffineMatrix::Rotation(object.pan * Radians, object.tilt * Radians, object.roll * Radians);
    double px = 0, py = 0;
    if (ProjectAngles(o, object.distance, pan * Radians, tilt * Radians, px, py) == 0) {
        return 0;
    }
    // The projection is centred on zero, so px = 0 lands at cellWidth / 2 after scaling from
    // object units to cell units.
    u = px * (object.cellWidth / object.objectWidth) + object.cellWidth / 2;
    v = py * (object.cellHeight / object.objectHeight) + object.cellHeight / 2;
    return 1;
}

}  // namespace warp
