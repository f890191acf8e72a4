/*
 * Adds star light to a bitmap through one routine that blends a single pixel. Boxes and discs work
 * out how much of each pixel they cover and pass on the scaled intensity. A streak becomes one box
 * when it is a point or runs along an axis, and otherwise a row of boxes one pixel apart along its
 * longer axis. Boxes and discs walk only cells of the image, while the field test happens at the
 * pixel. Each box blends on its own, so overlapping boxes add up.
 */
#include "starpainter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "assert1.h"

namespace {

constexpr uint32_t White = 0xFF00;

float Frac(float v)
{
    return v - std::trunc(v);
}

// trunc(v), for v first brought within lo to hi: far ends stand for any place beyond the image.
int64_t TruncWithin(double v, double lo, double hi)
{
    return static_cast<int64_t>(std::trunc(std::clamp(v, lo, hi)));
}

// The weight of cell c of a run that starts at a and ends at b (cells ia and ib).
float CellWeight(int64_t c, float a, float b, int64_t ia, int64_t ib)
{
    // A run from 2.25 to 2.75 lies in cell 2 and weighs 0.5, while one from 2.25 to 4.5 weighs
    // 0.75, 1 and 0.5 in cells 2 to 4.
    if (ia == ib) {
        return Frac(b) - Frac(a);
    }
    if (c == ia) {
        return 1.0f - Frac(a);
    }
    return c == ib ? Frac(b) : 1.0f;
}

// The inside fraction of the edge from inside corner i to outside corner o.
float InsideFraction(float di, float dout)
{
    // With di negative and dout not, the divisor is positive and the result lies above 0 and up to
    // 1: -0.3 and 0.1 give 0.3 / 0.4 = 0.75.
    return -di / (dout - di);
}

// How much of a pixel the disc covers, from the signed distances of its four corners in order
// around the pixel (negative inside).
float Coverage(const float d[4])
{
    int inside = 0;
    for (int i = 0; i < 4; ++i) {
        inside += d[i] < 0.0f ? 1 : 0;
    }
    auto in = [&](int i) { return d[(i + 4) % 4] < 0.0f; };
    auto at = [&](int i) { return d[(i + 4) % 4]; };
    float coverage = 0.0f;
    for (int i = 0; i < 4; ++i) {
        if (inside == 1 && in(i)) {
            return 0.5f *
                   std::max(InsideFraction(at(i), at(i - 1)), InsideFraction(at(i), at(i + 1)));
        }
        // Two neighbouring corners leave a trapezoid, whose area is the mean of its two cut sides:
        // 0.5 and 0.7 give 0.6.
        if (inside == 2 && in(i) && in(i + 1)) {
            return 0.5f * (InsideFraction(at(i), at(i - 1)) + InsideFraction(at(i + 1), at(i + 2)));
        }
        if (inside == 3 && !in(i)) {
            // The larger of the two fractions towards the outside corner counts: 0.2 and 0.6 give
            // 0.5 * (1 + 0.6) = 0.8.
            return 0.5f * (1.0f + std::max(InsideFraction(at(i - 1), at(i)),
                                           InsideFraction(at(i + 1), at(i))));
        }
        // Two opposite corners: each corner's own part.
        if (inside == 2 && in(i)) {
            // For neighbours 3 and 0, corner 0 also adds its part here, but the return for the
            // pair at i = 3 discards the sum.
            coverage +=
                0.5f * std::max(InsideFraction(at(i), at(i - 1)), InsideFraction(at(i), at(i + 1)));
        }
    }
    return coverage;
}

}  // namespace

// The size is read once here and the bitmap is kept by reference, so the image must outlive the
// painter and keep its dimensions.
StarPainter::StarPainter(Bitmap& image, float aspect, bool foreground)
    : image(image), width(image.Width()), height(image.Height()), aspect(aspect),
      foreground(foreground)
{
}

void StarPainter::BlendPixel(int x, int y, int intensity)
{
    // Lines are counted from 0 here: mode 1 keeps even y and mode 2 odd y.
    if ((fieldMode == 1 && (y & 1) != 0) || (fieldMode == 2 && (y & 1) == 0)) {
        return;
    }
    if (x < 1 || x >= width || y < 1 || y >= height) {
        return;
    }
    BMM_Color_64 pixel{};
    if (image.GetPixels(x, y, 1, &pixel) != 1) {
        assert1(444, "stars");
        return;
    }
    const uint32_t c = static_cast<uint32_t>(std::clamp(intensity, 0, 255));
    uint32_t add = 0;
    if (foreground || pixel.a == 0) {
        add = c * White / 255u;
    } else {
        const uint32_t m = pixel.a >> 8;
        if (m == 255) {
            return;
        }
        // The largest product, 65280 * 255 * 255 = 4244832000, still fits 32 bits. At half alpha,
        // m = 128, full intensity adds 65280 * 127 * 255 / 65025 = 32512.
        add = White * (255u - m) * c / 65025u;
    }
    for (uint16_t* channel : {&pixel.r, &pixel.g, &pixel.b}) {
        const uint32_t old = *channel;
        *channel = static_cast<uint16_t>(std::max(old, std::min(old + add, White)));
    }
    image.PutPixels(x, y, 1, &pixel);
}

void StarPainter::Box(float cx, float cy, float w, float h, int intensity)
{
    const float x0 = cx - w / 2.0f;
    const float x1 = x0 + w;
    const float y0 = cy - h / 2.0f;
    const float y1 = y0 + h;
    // Ends are held within two cells of the image, which bounds the loops and keeps a far end's
    // cell distinct from the visible ones, so that those in between get weight 1. A box from 9.75
    // to 11.25 weighs 0.25, 1 and 0.25 in columns 9 to 11.
    const int64_t ix0 = TruncWithin(x0, -2.0, width + 2.0);
    const int64_t ix1 = TruncWithin(x1, -2.0, width + 2.0);
    const int64_t iy0 = TruncWithin(y0, -2.0, height + 2.0);
    const int64_t iy1 = TruncWithin(y1, -2.0, height + 2.0);
    const float level = static_cast<float>(intensity);
    for (int64_t row = std::max<int64_t>(iy0, 0); row <= std::min<int64_t>(iy1, height - 1);
         ++row) {
        const float rowWeight = CellWeight(row, y0, y1, iy0, iy1);
        for (int64_t column = std::max<int64_t>(ix0, 0);
             column <= std::min<int64_t>(ix1, width - 1); ++column) {
            const float weight = CellWeight(column, x0, x1, ix0, ix1) * rowWeight;
            BlendPixel(static_cast<int>(column), static_cast<int>(row),
                       static_cast<int>(weight * level));
        }
    }
}

void StarPainter::Disc(float cx, float cy, float r, int intensity)
{
    const float halfHeight = r * aspect;
    const int64_t firstColumn = std::max<int64_t>(TruncWithin(cx - r, -2.0, width + 2.0), 0);
    const int64_t lastColumn = std::min<int64_t>(TruncWithin(cx + r, -2.0, width + 2.0), width - 1);
    const int64_t firstRow = std::max<int64_t>(TruncWithin(cy - halfHeight, -2.0, height + 2.0), 0);
    const int64_t lastRow =
        std::min<int64_t>(TruncWithin(cy + halfHeight, -2.0, height + 2.0), height - 1);
    const float r2 = r * r;
    static const int cornerX[4] = {0, 1, 1, 0};
    static const int cornerY[4] = {0, 0, 1, 1};
    for (int64_t row = firstRow; row <= lastRow; ++row) {
        for (int64_t column = firstColumn; column <= lastColumn; ++column) {
            float squared[4];
            int inside = 0;
            for (int i = 0; i < 4; ++i) {
                const float dx = static_cast<float>(column + cornerX[i]) - cx;
                // Dividing by the aspect turns the ellipse into a circle of radius r, so one
                // radius serves both axes.
                const float dy = (static_cast<float>(row + cornerY[i]) - cy) / aspect;
                squared[i] = dx * dx + dy * dy;
                inside += squared[i] < r2 ? 1 : 0;
            }
            if (inside == 0) {
                continue;
            }
            int level = intensity;
            if (inside < 4) {
                float d[4];
                for (int i = 0; i < 4; ++i) {
                    d[i] = std::sqrt(squared[i]) - r;
                }
                level = static_cast<int>(static_cast<float>(intensity) * Coverage(d));
            }
            BlendPixel(static_cast<int>(column), static_cast<int>(row), level);
        }
    }
}

void StarPainter::Streak(float x0, float y0, float x1, float y1, const StarStroke& stroke,
                         int intensity)
{
    const float s = stroke.size;
    if (stroke.dimming != 0) {
        const float length = std::hypot(x1 - x0, y1 - y0);
        // The full distance between the positions counts, not the part left after blurStart. With
        // size 1.5, dimming 40 and length 10, intensity 255 becomes 255 * 1.5 / (1.5 + 4), cut to
        // 69.
        intensity = static_cast<int>(static_cast<float>(intensity) * s /
                                     (s + length * static_cast<float>(stroke.dimming) * 0.01f));
    }
    const float xs = x0 + (x1 - x0) * stroke.blurStart;
    const float ys = y0 + (y1 - y0) * stroke.blurStart;
    // A streak without length must leave here, since SteepStreak would divide 0 by 0.
    if (xs == x1 && ys == y1) {
        Box(xs, ys, s, s, intensity);
        return;
    }
    if (xs == x1) {
        Box(xs, (y1 + ys) / 2.0f, s, std::fabs(y1 - ys) + s, intensity);
        return;
    }
    if (ys == y1) {
        Box((x1 + xs) / 2.0f, ys, std::fabs(x1 - xs) + s, s, intensity);
        return;
    }
    // Stepping along the longer axis keeps the slope within -1 to 1, so neighbouring boxes shift
    // by at most a pixel. The ends are swapped where needed because both routines walk towards
    // larger coordinates.
    if (std::fabs(y1 - ys) < std::fabs(x1 - xs)) {
        if (xs < x1) {
            ShallowStreak(xs, ys, x1, y1, s, intensity);
        } else {
            ShallowStreak(x1, y1, xs, ys, s, intensity);
        }
    } else if (ys < y1) {
        SteepStreak(xs, ys, x1, y1, s, intensity);
    } else {
        SteepStreak(x1, y1, xs, ys, s, intensity);
    }
}

void StarPainter::ShallowStreak(float xl, float yl, float xr, float yr, float size, int intensity)
{
    const float half = size / 2.0f;
    const float slope = (yr - yl) / (xr - xl);
    const float level = static_cast<float>(intensity);
    const float k = xl - half;
    // With xl = 10, xr = 20 and size 1.5, k is 9.25 and m is 9, so the first box gets 0.75 of the
    // level. Then q is 20 and n is 10, giving full boxes at 10 to 19 and a last one at 0.75.
    const int64_t m = TruncWithin(k + 0.5f, -4.0, width + 4.0);
    // Taken at m after its clamping, so a streak that starts far outside the image still keeps to
    // its line.
    const float firstY = yl - (xl - static_cast<float>(m)) * slope;
    Box(static_cast<float>(m), firstY, 1.0f, size, static_cast<int>(level * (1.0f - Frac(k))));
    const int64_t q = TruncWithin(xr + half, -4.0, width + 4.0);
    const float lastX = static_cast<float>(q) + 0.5f;
    Box(lastX, yr + (lastX - xr) * slope, 1.0f, size, static_cast<int>(level * Frac(xr + half)));
    // Only the columns of the image: a streak from far off it is walked from its edge.
    const int64_t n = q - TruncWithin(k, -4.0, width + 4.0) - 1;
    for (int64_t i = std::max<int64_t>(1, -2 - m); i <= std::min<int64_t>(n, width + 1 - m); ++i) {
        Box(static_cast<float>(m + i), firstY + static_cast<float>(i) * slope, 1.0f, size,
            intensity);
    }
}

void StarPainter::SteepStreak(float xt, float yt, float xb, float yb, float size, int intensity)
{
    const float half = size / 2.0f;
    const float slope = (xb - xt) / (yb - yt);
    const float level = static_cast<float>(intensity);
    const float k = yt - half;
    const int64_t o = TruncWithin(k + 0.5f, -4.0, height + 4.0);
    const float firstX = xt - (yt - static_cast<float>(o)) * slope;
    Box(firstX, static_cast<float>(o), size, 1.0f, static_cast<int>(level * (1.0f - Frac(k))));
    // Unlike in ShallowStreak, the last position is rounded and the box is centred on it: yb = 20
    // with size 1.5 gives 21.25, so v is 21.
    const int64_t v = TruncWithin(yb + half + 0.5f, -4.0, height + 4.0);
    Box(xb + (static_cast<float>(v) - yb) * slope, static_cast<float>(v), size, 1.0f,
        static_cast<int>(level * Frac(yb + half)));
    const int64_t n = std::llabs(TruncWithin(yb + half, -4.0, height + 4.0) -
                                 TruncWithin(k, -4.0, height + 4.0) - 1);
    for (int64_t i = std::max<int64_t>(1, -2 - o); i <= std::min<int64_t>(n, height + 1 - o); ++i) {
        Box(firstX + static_cast<float>(i) * slope, static_cast<float>(o + i), size, 1.0f,
            intensity);
    }
}
