// Draws stars into an image: each pixel a star touches gets white added, with saturation, in
// front of everything (foreground) or only as far as the pixel is not opaque (background). Stars
// are anti-aliased discs, boxes of sub-pixel size, or streaks of boxes along their motion.
//
// Column 0 and line 0 get no stars. A channel never goes down: a star adds up to the 0xFF00 of
// its white, and a channel already above that keeps its value. Pixels are read and written in
// the stored space, so that pixels no star touches stay as they were. Streaks and boxes that
// reach beyond the image are clipped to it before they are walked.
#pragma once

#include "bitmap.h"

struct StarStroke {
    float size = 1.5f;        // pixels
    float blurStart = 0.25f;  // where a streak starts between the two positions, 0 to 1
    int dimming = 40;         // percent
};

class StarPainter {
public:
    StarPainter(Bitmap& image, float aspect, bool foreground);

    // 1 odd lines only, 2 even lines only, 3 every line.
    void SetFieldMode(int mode) { fieldMode = mode; }
    void BlendPixel(int x, int y, int intensity);
    void Box(float cx, float cy, float w, float h, int intensity);
    // An ellipse of half-width r and half-height r times the aspect.
    void Disc(float cx, float cy, float r, int intensity);
    // From the previous position (x0, y0) towards the current one (x1, y1).
    void Streak(float x0, float y0, float x1, float y1, const StarStroke& stroke, int intensity);

private:
    void ShallowStreak(float xl, float yl, float xr, float yr, float size, int intensity);
    void SteepStreak(float xt, float yt, float xb, float yb, float size, int intensity);

    Bitmap& image;
    int width;
    int height;
    float aspect;
    bool foreground;
    int fieldMode = 3;
};
