// The starfield's settings, saved as a 560-byte little-endian block. A block read from a scene is
// outside input: its names are cut to 255 characters and terminated, and every value is brought
// into the range its dialog control allows (a size that is not a number takes the default).
#pragma once

#include <cstdint>

struct StarsConfig {
    int32_t version = 100;
    char camera[256] = {};
    int32_t dimmest = 0;      // 0 to 255
    int32_t brightest = 255;  // 0 to 255
    int32_t logarithmic = 0;
    float size = 1.5f;  // pixels, 0.001 to 100
    int32_t motionBlur = 1;
    int32_t blurAmount = 75;  // percent
    int32_t dimming = 40;     // percent
    int32_t database = 0;     // 0 random stars, 1 the database file
    int32_t seed = 12345;     // 0 to 99999
    int32_t count = 15000;    // 1 to 1000000
    char databaseName[256] = "earth.stb";
    int32_t foreground = 0;  // 0 only where the image is not opaque
};
static_assert(sizeof(StarsConfig) == 560, "the block's layout");

// Brings a block's fields into their ranges (see above).
void BoundStarsConfig(StarsConfig& config);
