/*
 * Cuts nested plane outlines into triangles that name points by their position in the caller's
 * concatenated lists. FillOutlines numbers the points, sorts the outlines into solids and holes by
 * nesting depth, and turns solids counter-clockwise and holes clockwise. Bridge then splices each
 * hole into its solid, leaving one polygon for CutEars. The turn tests are made in double
 * precision and count on that orientation.
 */
#include "capfill.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

struct Vertex {
    float x, y;
    // Stays with the point through reversal and bridging, so the two copies of a bridge end are
    // recognised as the same point.
    int index;  // into the concatenated outlines
};

using Polygon = std::vector<Vertex>;

// Shoelace sum, positive for a counter-clockwise outline: the square (0,0), (1,0), (1,1), (0,1)
// gives 1.
double SignedArea(const Polygon& p) {
    double area = 0;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
        area += static_cast<double>(p[j].x) * p[i].y - static_cast<double>(p[i].x) * p[j].y;
    return area / 2;
}

// Twice the signed area of the triangle a, b, c: positive when c lies left of the line from a to
// b, zero when the three are in line.
double Cross(const Vertex& a, const Vertex& b, const Vertex& c) {
    return (static_cast<double>(b.x) - a.x) * (static_cast<double>(c.y) - a.y) -
           (static_cast<double>(b.y) - a.y) * (static_cast<double>(c.x) - a.x);
}

bool Inside(const Polygon& p, float x, float y) {
    bool in = false;
    // Counts the edges crossed by a ray towards +x. Comparing with > at both ends counts a corner
    // shared by two edges consistently and skips horizontal edges, so the division never meets a
    // zero height.
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
        if ((p[i].y > y) != (p[j].y > y) && x < (p[j].x - p[i].x) * (y - p[i].y) / (p[j].y - p[i].y) + p[i].x) in = !in;
    return in;
}

// Strictly inside: sampled straight edges put points on the sides of many ears.
bool InTriangle(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& p) {
    return Cross(a, b, p) > 0 && Cross(b, c, p) > 0 && Cross(c, a, p) > 0;
}

// On the open segment from a to c.
bool OnDiagonal(const Vertex& a, const Vertex& c, const Vertex& q) {
    if (Cross(a, c, q) != 0) return false;
    // Both values are scaled by the segment's length: for a = (0,0), c = (4,0) and q = (1,0), t is
    // 4 and length 16. The ends give 0 and 16 and are excluded.
    double t = (static_cast<double>(q.x) - a.x) * (c.x - a.x) + (static_cast<double>(q.y) - a.y) * (c.y - a.y);
    double length = (static_cast<double>(c.x) - a.x) * (c.x - a.x) + (static_cast<double>(c.y) - a.y) * (c.y - a.y);
    return t > 0 && t < length;
}

bool SegmentsCross(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d) {
    return (Cross(a, b, c) > 0) != (Cross(a, b, d) > 0) && (Cross(c, d, a) > 0) != (Cross(c, d, b) > 0);
}

// True when the segment from a to b crosses an edge of p that ends at neither of them.
bool CrossesEdge(const Polygon& p, const Vertex& a, const Vertex& b) {
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
        // Edges that meet the segment at an end would otherwise count as crossings; comparing
        // indices covers bridge copies as well.
        if (p[i].index == a.index || p[j].index == a.index || p[i].index == b.index || p[j].index == b.index) continue;
        if (SegmentsCross(a, b, p[j], p[i])) return true;
    }
    return false;
}

// Joins the hole into the outline by a bridge from the hole's rightmost point to the outline's
// nearest corner that the bridge reaches without crossing an edge of any outline.
void Bridge(Polygon& outline, const Polygon& hole, const std::vector<Polygon>& all) {
    size_t m = 0;
    for (size_t i = 1; i < hole.size(); ++i)
        if (hole[i].x > hole[m].x) m = i;
    const Vertex& from = hole[m];
    size_t best = outline.size();
    double bestDistance = std::numeric_limits<double>::max();
    for (size_t i = 0; i < outline.size(); ++i) {
        double dx = outline[i].x - from.x, dy = outline[i].y - from.y;
        double distance = dx * dx + dy * dy;
        // The growing outline is tested besides the original ones because it also contains the
        // bridges made so far, which a new one must not cross.
        if (distance >= bestDistance || CrossesEdge(outline, from, outline[i])) continue;
        bool clear = true;
        for (const Polygon& p : all) clear = clear && !CrossesEdge(p, from, outline[i]);
        if (clear) {
            bestDistance = distance;
            best = i;
        }
    }
    // With no reachable corner the outline stays as it was.
    if (best == outline.size()) return;
    Polygon joined(outline.begin(), outline.begin() + static_cast<std::ptrdiff_t>(best) + 1);
    // One step more than the hole has points, to return to the bridge's start. Outline 0 1 2 3 and
    // hole 4 5 6 7, joined from 2 to 5, become 0 1 2 5 6 7 4 5 2 3.
    for (size_t k = 0; k <= hole.size(); ++k) joined.push_back(hole[(m + k) % hole.size()]);
    joined.push_back(outline[best]);
    joined.insert(joined.end(), outline.begin() + static_cast<std::ptrdiff_t>(best) + 1, outline.end());
    outline = std::move(joined);
}

// Each cut removes one corner, so a polygon of 10 corners that is cut completely gives 8
// triangles. The polygon is taken by value because it is used up.
void CutEars(Polygon p, std::vector<std::array<int, 3>>& triangles) {
    while (p.size() > 3) {
        size_t n = p.size();
        bool cut = false;
        for (size_t i = 0; i < n && !cut; ++i) {
            const Vertex& a = p[(i + n - 1) % n];
            const Vertex& b = p[i];
            const Vertex& c = p[(i + 1) % n];
            // Reflex and straight corners are no ears; this also gives InTriangle the
            // counter-clockwise triangle it needs.
            if (Cross(a, b, c) <= 0) continue;
            // No other corner inside the ear or on its diagonal, and no side across the diagonal.
            bool empty = !CrossesEdge(p, a, c);
            for (size_t k = 0; k < n && empty; ++k) {
                const Vertex& q = p[k];
                if (q.index == a.index || q.index == b.index || q.index == c.index) continue;
                empty = !InTriangle(a, b, c, q) && !OnDiagonal(a, c, q);
            }
            if (!empty) continue;
            // Must come before the erase, which invalidates a, b and c; the search then starts
            // over on the shorter polygon.
            triangles.push_back({a.index, b.index, c.index});
            p.erase(p.begin() + static_cast<std::ptrdiff_t>(i));
            cut = true;
        }
        if (!cut) return;  // what is left is degenerate
    }
    if (p.size() == 3 && Cross(p[0], p[1], p[2]) > 0) triangles.push_back({p[0].index, p[1].index, p[2].index});
}

}  // namespace

std::vector<std::array<int, 3>> FillOutlines(const std::vector<std::vector<Point3>>& outlines) {
    std::vector<Polygon> polygons;
    int next = 0;
    for (const std::vector<Point3>& outline : outlines) {
        Polygon p;
        // Points of outlines dropped below are numbered too, so the indices still fit the caller's
        // lists: after an outline of two points, the next starts at 2.
        for (const Point3& q : outline) p.push_back(Vertex{q.x, q.y, next++});
        if (p.size() >= 3 && SignedArea(p) != 0) polygons.push_back(std::move(p));
    }
    // Depth: how many outlines hold one; an even depth is solid, its holes the odd ones one deeper.
    std::vector<int> depth(polygons.size(), 0), parent(polygons.size(), -1);
    for (size_t i = 0; i < polygons.size(); ++i)
        for (size_t j = 0; j < polygons.size(); ++j)
            if (i != j && Inside(polygons[j], polygons[i][0].x, polygons[i][0].y)) {
                // The first point stands for the whole outline, which presumes that outlines do
                // not cross. The parent is the smallest outline around it, hence the innermost.
                ++depth[i];
                if (parent[i] < 0 || std::fabs(SignedArea(polygons[j])) < std::fabs(SignedArea(polygons[parent[i]])))
                    parent[i] = static_cast<int>(j);
            }
    std::vector<std::array<int, 3>> triangles;
    for (size_t i = 0; i < polygons.size(); ++i) {
        // With a ring and an island in its hole, the depths are 0, 1 and 2: the island is no hole
        // of the ring but is filled in a pass of its own.
        if (depth[i] % 2) continue;
        Polygon solid = polygons[i];
        if (SignedArea(solid) < 0) std::reverse(solid.begin(), solid.end());
        std::vector<Polygon> holes;
        for (size_t h = 0; h < polygons.size(); ++h)
            if (parent[h] == static_cast<int>(i) && depth[h] % 2) {
                holes.push_back(polygons[h]);
                if (SignedArea(holes.back()) > 0) std::reverse(holes.back().begin(), holes.back().end());
            }
        // Rightmost hole first: once joined, its corners can serve as bridge ends for the holes
        // further left.
        std::sort(holes.begin(), holes.end(), [](const Polygon& a, const Polygon& b) {
            auto right = [](const Polygon& p) {
                return std::max_element(p.begin(), p.end(), [](const Vertex& u, const Vertex& v) { return u.x < v.x; })
                    ->x;
            };
            return right(a) > right(b);
        });
        for (const Polygon& hole : holes) Bridge(solid, hole, polygons);
        CutEars(solid, triangles);
    }
    return triangles;
}
