/*
 * Draws flat-coloured triangles into an image one line at a time. Add takes a triangle to camera
 * space, clips it, projects it and hands the resulting pieces to AddProjected, which stores them
 * in fixed point with a plane for inverse depth. Fill then walks the lines from top to bottom,
 * lets FillLine resolve visibility in buffers for a single line, and passes each line to the sink.
 * Add everything before Fill, and keep the camera's size unchanged between them, because stored
 * line ranges are clamped to its height.
 */
#include "scanlinerasteriser.h"

#include <algorithm>
#include <cmath>

namespace {

// Screen positions are held in 1/256 pixel, so a pixel centre lies 128 units in: x = 2.5 is stored
// as 640.
constexpr int kSubpixelBits = 8;
constexpr float kSubpixels = 1 << kSubpixelBits;
constexpr int64_t kHalfPixel = 1 << (kSubpixelBits - 1);
// Pixels beyond each side of the image where the side planes clip.
constexpr float kGuardBand = 4096.0f;
// A clipped triangle has at most one corner more per plane.
constexpr int kMaxCorners = 3 + 5;

// Inside a plane when a*x + b*y + c*z + d <= 0 (camera space).
struct Plane {
    float a, b, c, d;
    float At(const Point3& p) const { return a * p.x + b * p.y + c * p.z + d; }
};

// Keeps the part of the polygon inside the plane. A new corner is always found from the inside
// corner towards the outside one, so two triangles sharing an edge get the same point.
int ClipPolygon(const Point3* in, int count, const Plane& plane, Point3* out) {
    int n = 0;
    for (int i = 0; i < count; ++i) {
        const Point3& a = in[i];
        const Point3& b = in[(i + 1) % count];
        float la = plane.At(a);
        float lb = plane.At(b);
        // A corner exactly on the plane counts as inside. The crossing may then repeat it, and
        // AddProjected drops the zero-area piece that results.
        if (la <= 0.0f) out[n++] = a;
        if ((la <= 0.0f) != (lb <= 0.0f)) {
            const Point3& inside = la <= 0.0f ? a : b;
            const Point3& outside = la <= 0.0f ? b : a;
            float li = la <= 0.0f ? la : lb;
            float lo = la <= 0.0f ? lb : la;
            // Here li <= 0 and lo > 0, so the divisor is never zero; li = -1 and lo = 3 give a
            // quarter of the way out.
            out[n++] = inside + (outside - inside) * (li / (li - lo));
        }
    }
    return n;
}

// Twice the signed area of a, b and p; positive means p lies to the right of a to b as seen on
// screen, where y runs down. The products need 64 bits because guard-band coordinates alone reach
// about a million units.
int64_t Edge(int64_t ax, int64_t ay, int64_t bx, int64_t by, int64_t px, int64_t py) {
    return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

}  // namespace

void ScanlineRasteriser::Add(const ShadedTriangle& triangle) {
    Point3 polygon[kMaxCorners];
    Point3 clipped[kMaxCorners];
    for (int i = 0; i < 3; ++i) polygon[i] = camera.ToCamera(triangle.p[i]);
    float focal = camera.Focal();
    float focalY = camera.FocalY();
    float halfW = 0.5f * static_cast<float>(camera.Width()) + kGuardBand;
    float halfH = 0.5f * static_cast<float>(camera.Height()) + kGuardBand;
    // The near plane keeps depth positive, so ToScreen can divide by it. The side planes bound the
    // projected position: for a width of 800, halfW is 4496 and x stays within -4096 to 4896.
    const Plane planes[] = {
        {0, 0, -1, camera.NearPlane()}, {focal, 0, -halfW, 0},   {-focal, 0, -halfW, 0},
        {0, focalY, -halfH, 0},         {0, -focalY, -halfH, 0},
    };
    int count = 3;
    for (const Plane& plane : planes) {
        count = ClipPolygon(polygon, count, plane, clipped);
        if (count < 3) return;
        std::copy(clipped, clipped + count, polygon);
    }
    for (int i = 0; i < count; ++i) polygon[i] = camera.ToScreen(polygon[i]);
    // Clipping a triangle leaves a convex polygon, so a fan from corner 0 covers it; 5 corners
    // give 3 triangles.
    for (int i = 1; i + 1 < count; ++i) AddProjected(polygon[0], polygon[i], polygon[i + 1], triangle.colour);
}

void ScanlineRasteriser::AddProjected(const Point3& a, const Point3& b, const Point3& c, const Color& colour) {
    ScreenTriangle tri;
    const Point3* corners[3] = {&a, &b, &c};
    for (int i = 0; i < 3; ++i) {
        tri.x[i] = static_cast<int32_t>(std::lround(corners[i]->x * kSubpixels));
        tri.y[i] = static_cast<int32_t>(std::lround(corners[i]->y * kSubpixels));
    }
    int64_t area = Edge(tri.x[0], tri.y[0], tri.x[1], tri.y[1], tri.x[2], tri.y[2]);
    if (area == 0) return;
    // Both windings are drawn: swapping two corners makes the area positive, which the inside test
    // and the edge rule below rely on.
    if (area < 0) {
        std::swap(tri.x[1], tri.x[2]);
        std::swap(tri.y[1], tri.y[2]);
        std::swap(corners[1], corners[2]);
        area = -area;
    }
    for (int i = 0; i < 3; ++i) {
        int j = (i + 1) % 3;
        int32_t dx = tri.x[j] - tri.x[i];
        int32_t dy = tri.y[j] - tri.y[i];
        // With this winding a top edge runs right and a left edge runs up. Only those own pixel
        // centres lying exactly on them, so triangles sharing an edge neither both draw such a
        // pixel nor both skip it.
        tri.topLeft[i] = (dy == 0 && dx > 0) || dy < 0;
    }
    int32_t minY = std::min({tri.y[0], tri.y[1], tri.y[2]});
    int32_t maxY = std::max({tri.y[0], tri.y[1], tri.y[2]});
    tri.firstLine = std::max(0, static_cast<int>(std::ceil((minY - kHalfPixel) / kSubpixels)));
    tri.lastLine = std::min(camera.Height() - 1, static_cast<int>(std::floor((maxY - kHalfPixel) / kSubpixels)));
    if (tri.firstLine > tri.lastLine) return;
    int32_t minX = std::min({tri.x[0], tri.x[1], tri.x[2]});
    int32_t maxX = std::max({tri.x[0], tri.x[1], tri.x[2]});
    if (maxX < kHalfPixel || minX > camera.Width() * (1 << kSubpixelBits)) return;

    // 1/depth is linear across the screen: its plane through the three corners, per pixel.
    double x0 = corners[0]->x, y0 = corners[0]->y, i0 = 1.0 / corners[0]->z;
    double x1 = corners[1]->x - x0, y1 = corners[1]->y - y0, i1 = 1.0 / corners[1]->z - i0;
    double x2 = corners[2]->x - x0, y2 = corners[2]->y - y0, i2 = 1.0 / corners[2]->z - i0;
    double det = x1 * y2 - x2 * y1;
    // Checked separately from area, because this uses the unrounded corners.
    if (det == 0.0) return;
    double dx = (i1 * y2 - i2 * y1) / det;
    double dy = (x1 * i2 - x2 * i1) / det;
    tri.depthDx = static_cast<float>(dx);
    tri.depthDy = static_cast<float>(dy);
    // The inverse depth extrapolated to screen position (0, 0), from which FillLine steps to pixel
    // centres.
    tri.depth0 = static_cast<float>(i0 - dx * x0 - dy * y0);
    tri.colour = colour;
    triangles.push_back(tri);
}

void ScanlineRasteriser::FillLine(const ScreenTriangle& tri, int y, std::vector<float>& depth,
                                  std::vector<Color>& colours, std::vector<uint8_t>& covered) const {
    int64_t py = (static_cast<int64_t>(y) << kSubpixelBits) + kHalfPixel;
    // The span each edge allows on this line, widened by a pixel; the exact test decides.
    double lo = 0.0;
    double hi = camera.Width() - 1;
    for (int i = 0; i < 3; ++i) {
        int j = (i + 1) % 3;
        int64_t ax = tri.x[i], ay = tri.y[i];
        int64_t dx = tri.x[j] - ax, dy = tri.y[j] - ay;
        if (dy == 0) {
            // For a horizontal edge the edge function is the same across the line, so it accepts
            // or rejects the whole line.
            int64_t e = dx * (py - ay);
            if (e < 0 || (e == 0 && !tri.topLeft[i])) return;
            continue;
        }
        double cross = static_cast<double>(ax) + static_cast<double>(dx) * static_cast<double>(py - ay) / dy;
        double pixel = (cross - kHalfPixel) / kSubpixels;
        // With positive winding, edges running down bound the right side and edges running up
        // bound the left.
        if (dy > 0)
            hi = std::min(hi, std::floor(pixel) + 1);
        else
            lo = std::max(lo, std::ceil(pixel) - 1);
    }
    int first = static_cast<int>(lo);
    int last = static_cast<int>(hi);
    float lineDepth = tri.depth0 + tri.depthDy * (static_cast<float>(y) + 0.5f);
    for (int x = first; x <= last; ++x) {
        int64_t px = (static_cast<int64_t>(x) << kSubpixelBits) + kHalfPixel;
        bool inside = true;
        for (int i = 0; i < 3 && inside; ++i) {
            int j = (i + 1) % 3;
            int64_t e = Edge(tri.x[i], tri.y[i], tri.x[j], tri.y[j], px, py);
            inside = e > 0 || (e == 0 && tri.topLeft[i]);
        }
        if (!inside) continue;
        float d = lineDepth + tri.depthDx * (static_cast<float>(x) + 0.5f);
        // These are inverse depths, so larger is nearer. The buffer starts at 0, infinitely far
        // away, and at equal depth the triangle filled first stays.
        if (d <= depth[x]) continue;
        depth[x] = d;
        colours[x] = tri.colour;
        covered[x] = 1;
    }
}

bool ScanlineRasteriser::Fill(const LineSink& sink) const {
    int width = camera.Width();
    int height = camera.Height();
    // Triangles by their first line (a counting sort), then a list of those on the current line.
    std::vector<int> starts(height + 1, 0);
    for (const ScreenTriangle& tri : triangles) ++starts[tri.firstLine + 1];
    for (int y = 0; y < height; ++y) starts[y + 1] += starts[y];
    std::vector<int> order(triangles.size());
    std::vector<int> next(starts.begin(), starts.end() - 1);
    for (int i = 0; i < static_cast<int>(triangles.size()); ++i) order[next[triangles[i].firstLine]++] = i;

    std::vector<int> active;
    std::vector<float> depth(width);
    std::vector<Color> colours(width);
    std::vector<uint8_t> covered(width);
    for (int y = 0; y < height; ++y) {
        for (int k = starts[y]; k < starts[y + 1]; ++k) active.push_back(order[k]);
        std::fill(depth.begin(), depth.end(), 0.0f);
        std::fill(colours.begin(), colours.end(), Color());
        std::fill(covered.begin(), covered.end(), 0);
        for (size_t k = 0; k < active.size();) {
            const ScreenTriangle& tri = triangles[active[k]];
            if (tri.lastLine < y) {
                // The last entry fills the gap and k stays put, so the moved triangle is examined
                // too.
                active[k] = active.back();
                active.pop_back();
                continue;
            }
            FillLine(tri, y, depth, colours, covered);
            ++k;
        }
        // Lines without triangles are delivered as well, and a false return stops the fill. The
        // buffers are reused for the next line.
        if (!sink(y, colours, covered)) return false;
    }
    return true;
}
