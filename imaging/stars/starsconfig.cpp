/*
 * Brings a settings block into range in place: integers are clamped, flags become 0 or 1, and the
 * names' last bytes are zeroed; version is left alone.
 */
#include "starsconfig.h"

#include <algorithm>
#include <cmath>

namespace {

void Bound(int32_t& value, int32_t low, int32_t high)
{
    value = std::clamp(value, low, high);
}

void Flag(int32_t& value)
{
    value = value != 0 ? 1 : 0;
}

}  // namespace

void BoundStarsConfig(StarsConfig& config)
{
    config.camera[sizeof(config.camera) - 1] = '\0';
    config.databaseName[sizeof(config.databaseName) - 1] = '\0';
    Bound(config.dimmest, 0, 255);
    Bound(config.brightest, 0, 255);
    Flag(config.logarithmic);
    // NaN needs its own test, since std::clamp would pass it through unchanged.
    config.size =
        std::isnan(config.size) ? StarsConfig{}.size : std::clamp(config.size, 0.001f, 100.0f);
    Flag(config.motionBlur);
    Bound(config.blurAmount, 0, 100);
    Bound(config.dimming, 0, 100);
    Flag(config.database);
    Bound(config.seed, 0, 99999);
    Bound(config.count, 1, 1000000);
    Flag(config.foreground);
}
