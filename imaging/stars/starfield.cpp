/*
 * Produces a render's stars and finds where a camera sees them. Directions come from a seeded
 * generator or from a database list, which needs placing on the sky sphere before projection
 * because the depth test assumes that radius. The camera's pose is reduced to a rotation and a
 * field of view, and projection gives each star image coordinates and a visibility at the star's
 * own index.
 */
#include "starfield.h"

#include <algorithm>
#include <cmath>

#include "cameraobject.h"
#include "inode.h"
#include "interval.h"

namespace {

constexpr float MinFov = 0.001745329f;
constexpr float MaxFov = 3.139847f;
constexpr float NearestDepth = -100.0f;

class StarGenerator {
public:
    explicit StarGenerator(uint32_t seed) : state(seed) {}
    int Step()
    {
        // Unsigned arithmetic wraps at 32 bits by definition, which keeps the sequence repeatable.
        // Bits 16 to 27 give a value from 0 to 4095.
        state = state * 1103515245u + 12345u;
        return static_cast<int>((state >> 16) & 0xFFF);
    }

private:
    uint32_t state;
};

}  // namespace

std::vector<StarRecord> RandomStars(uint32_t seed, int count)
{
    StarGenerator generator(seed);
    std::vector<StarRecord> stars(static_cast<size_t>(std::max(count, 0)));
    for (StarRecord& star : stars) {
        const int x = generator.Step() - 2048;
        const int y = generator.Step() - 2048;
        const int z = generator.Step() - 2048;
        // This draw is thrown away but still advances the sequence; without it a seed would give
        // other stars.
        generator.Step();
        const float r = static_cast<float>(generator.Step());
        const Point3 direction =
            Normalize(Point3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z))) *
            SkyRadius;
        star.x = direction.x;
        star.y = direction.y;
        star.z = direction.z;
        // Squaring favours dim stars: r = 0 gives 10, r = 2048 about 7.5 and r = 4095 gives 0.
        star.magnitude = 10.0f - (r / 4095.0f) * (r * 10.0f / 4095.0f);
    }
    return stars;
}

void PlaceOnSky(std::vector<StarRecord>& stars)
{
    for (StarRecord& star : stars) {
        const Point3 direction = Normalize(Point3(star.x, star.y, star.z)) * SkyRadius;
        star.x = direction.x;
        star.y = direction.y;
        star.z = direction.z;
    }
}

uint8_t StarBrightness(float magnitude, const StarsConfig& config)
{
    const float m = std::clamp(magnitude, 0.0f, 10.0f);
    // Magnitude 0 gives 255 on the logarithmic scale, as 10 to the power 2.407 is about 255.3. On
    // the linear one, magnitude 5 between 0 and 255 gives 127.
    const int level =
        config.logarithmic
            ? static_cast<int>(std::pow(10.0f - m, 2.407f))
            : static_cast<int>((10.0f - m) * static_cast<float>(config.brightest - config.dimmest) *
                               0.1f) +
                  config.dimmest;
    return static_cast<uint8_t>(level & 0xFF);
}

bool EvalCameraView(INode* camera, TimeValue t, CameraView& view)
{
    auto* object = camera ? dynamic_cast<CameraObject*>(camera->EvalWorldState(t).obj) : nullptr;
    if (!object) {
        return false;
    }
    Interval valid = ForeverInterval;
    Matrix3 tm = camera->GetNodeTM(t, &valid);
    for (int row = 0; row < 3; ++row) {
        // Rows of unit length take the node's scale out, so that it cannot stretch the sky.
        tm.SetRow(row, Normalize(tm.GetRow(row)));
    }
    tm.NoTrans();
    view.view = Inverse(tm);
    CameraState state;
    object->EvalCameraState(t, valid, &state);
    view.fov = std::isnan(state.fov) ? CameraState{}.fov : std::clamp(state.fov, MinFov, MaxFov);
    return true;
}

void ProjectStars(const std::vector<StarRecord>& stars, const CameraView& view, int width,
                  int height, float aspect, std::vector<ProjectedStar>& projected)
{
    projected.assign(stars.size(), ProjectedStar{});
    const double halfWidth = 0.5 * width;
    const double k = std::tan((M_PI - view.fov) / 2.0);
    for (size_t i = 0; i < stars.size(); ++i) {
        const Point3 p = Point3(stars[i].x, stars[i].y, stars[i].z) * view.view;
        // Written as a negated comparison so that a NaN depth also counts as behind the camera.
        if (!(p.z < NearestDepth)) {
            continue;
        }
        // Depth is negative in front of the camera, hence the minus. With a 90 degree field k is
        // 1, so at width 640 a star at x = 250, z = -500 lands at 320 + 0.5 * 320 = 480.
        const double x = halfWidth - (p.x / p.z) * halfWidth * k;
        const double y = 0.5 * height + (p.y / p.z) * aspect * halfWidth * k;
        const double column = std::trunc(x);
        const double line = std::trunc(y);
        projected[i] = {static_cast<float>(x), static_cast<float>(y),
                        column >= 0 && column < width && line >= 0 && line < height ? 1 : 0};
    }
}
