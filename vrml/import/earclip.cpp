/*
 * Splits one polygon in space into triangles by cutting off ears, the sharpest first, and appends
 * them as triples of corner indices. The corners are flattened along the main axis of the
 * polygon's normal and linked into a ring. Corners that do not turn with the polygon go into a
 * grid, so that testing an ear looks only at nearby ones. Each cut relinks the two neighbours and
 * queues them anew, while their old queue entries are recognised by a stamp and skipped.
 */
#include "earclip.h"

#include <algorithm>
#include <cmath>
#include <queue>

namespace {

struct Point2d {
    double u, v;
};

// Twice the signed area of the triangle: (0,0), (1,0), (0,1) give 1, the reverse order gives -1,
// and three points on a line give 0.
double Orient(const Point2d& a, const Point2d& b, const Point2d& c)
{
    return (b.u - a.u) * (c.v - a.v) - (b.v - a.v) * (c.u - a.u);
}

class EarClipper {
public:
    EarClipper(const std::vector<CyVec3>& corners, std::vector<std::array<int, 3>>& out)
        : points(corners), triangles(out), n(static_cast<int>(corners.size()))
    {
    }

    void Run()
    {
        if (n < 3)
            return;
        // A lone triangle skips the plane test, so it is passed on even when its corners lie on
        // one line.
        if (n == 3) {
            triangles.push_back({0, 1, 2});
            return;
        }
        if (!Project())
            return;
        previous.resize(n);
        next.resize(n);
        alive.assign(n, 1);
        stamp.assign(n, 0);
        inGrid.assign(n, 0);
        turn.resize(n);
        for (int i = 0; i < n; ++i) {
            previous[i] = (i + n - 1) % n;
            next[i] = (i + 1) % n;
        }
        // All turns must be known before BuildGrid, which files corners by them, and the grid must
        // stand before the first Consider, which searches it.
        for (int i = 0; i < n; ++i)
            turn[i] = Turn(i);
        BuildGrid();
        for (int i = 0; i < n; ++i)
            Consider(i);
        int remaining = n;
        while (remaining > 3 && !ears.empty()) {
            const Candidate top = ears.top();
            ears.pop();
            const int i = top.corner;
            // The queue cannot drop entries from its middle, so outdated ones are discarded here:
            // the corner was cut, or its neighbours changed after it was queued.
            if (!alive[i] || top.stamp != stamp[i])
                continue;
            const int a = previous[i], c = next[i];
            triangles.push_back({a, i, c});
            alive[i] = 0;
            next[a] = c;
            previous[c] = a;
            --remaining;
            // Only these two corners have new neighbours. Cutting corner 1 of 5 leaves the ring 0,
            // 2, 3, 4 and renews corners 0 and 2.
            for (int k : {a, c}) {
                ++stamp[k];
                turn[k] = Turn(k);
                if (turn[k] <= 0.0 && !inGrid[k])
                    AddToGrid(k);
                Consider(k);
            }
        }
        if (remaining == 3) {
            int first = 0;
            while (!alive[first])
                ++first;
            triangles.push_back({first, next[first], next[next[first]]});
        }
    }

private:
    struct Candidate {
        double cosine;
        int corner;
        int stamp;
        int rank;
        // The sharpest corner first; among equals the earliest in the walk, which starts with the
        // second corner and ends with the first.
        bool operator<(const Candidate& o) const
        {
            return cosine != o.cosine ? cosine < o.cosine : rank > o.rank;
        }
    };

    // 0 when the polygon has no plane (all corners on one line or one point).
    bool Project()
    {
        CyVec3 normal;
        // Summing over the edges also works for concave or slightly bent outlines. A unit square
        // in the xy plane, walked counterclockwise, gives z = 2, twice its area.
        for (int i = 0; i < n; ++i) {
            const CyVec3& p = points[i];
            const CyVec3& q = points[(i + 1) % n];
            normal.x += (p.y - q.y) * (p.z + q.z);
            normal.y += (p.z - q.z) * (p.x + q.x);
            normal.z += (p.x - q.x) * (p.y + q.y);
        }
        const double ax = std::fabs(normal.x), ay = std::fabs(normal.y), az = std::fabs(normal.z);
        // Written as a negation so that NaN fails as well as zero.
        if (!(ax + ay + az > 0.0) || !std::isfinite(ax + ay + az))
            return false;
        flat.resize(n);
        for (int i = 0; i < n; ++i) {
            const CyVec3& p = points[i];
            // Dropping the largest axis of the normal keeps the flat outline from collapsing. For
            // a negative component the two coordinates swap, so the outline always runs
            // counterclockwise and a positive turn means a convex corner.
            if (az >= ax && az >= ay)
                flat[i] = normal.z > 0 ? Point2d{p.x, p.y} : Point2d{p.y, p.x};
            else if (ax >= ay)
                flat[i] = normal.x > 0 ? Point2d{p.y, p.z} : Point2d{p.z, p.y};
            else
                flat[i] = normal.y > 0 ? Point2d{p.z, p.x} : Point2d{p.x, p.z};
        }
        return true;
    }

    // Above 0 when the corner turns the way the polygon does.
    double Turn(int i) const
    {
        return Orient(flat[previous[i]], flat[i], flat[next[i]]);
    }

    void BuildGrid()
    {
        low = high = flat[0];
        for (const Point2d& p : flat) {
            low.u = std::min(low.u, p.u);
            low.v = std::min(low.v, p.v);
            high.u = std::max(high.u, p.u);
            high.v = std::max(high.v, p.v);
        }
        // About one cell per corner: 100 corners give 10 by 10 cells. Only straight and reflex
        // corners are filed, because an ear that holds any corner inside also holds a reflex one.
        side = std::max(1, static_cast<int>(std::sqrt(static_cast<double>(n))));
        cellU = (high.u - low.u) / side;
        cellV = (high.v - low.v) / side;
        cells.assign(static_cast<size_t>(side) * side, {});
        for (int i = 0; i < n; ++i)
            if (turn[i] <= 0.0)
                AddToGrid(i);
    }

    int CellOf(double value, double origin, double size) const
    {
        if (!(size > 0.0))
            return 0;
        const double c = (value - origin) / size;
        // The largest coordinate lands on side itself, such as 10 of 10, and is pulled back into
        // the last cell.
        return c < 0.0 ? 0 : c >= side ? side - 1 : static_cast<int>(c);
    }

    void AddToGrid(int i)
    {
        inGrid[i] = 1;
        cells[static_cast<size_t>(CellOf(flat[i].v, low.v, cellV)) * side + CellOf(flat[i].u, low.u, cellU)].push_back(i);
    }

    // Strictly inside: a corner on an edge or on a corner of the triangle does not block it.
    bool Inside(const Point2d& p, const Point2d& a, const Point2d& b, const Point2d& c) const
    {
        return Orient(a, b, p) > 0.0 && Orient(b, c, p) > 0.0 && Orient(c, a, p) > 0.0;
    }

    bool IsEar(int i) const
    {
        if (!(turn[i] > 0.0))
            return false;
        const int ia = previous[i], ic = next[i];
        const Point2d &a = flat[ia], &b = flat[i], &c = flat[ic];
        const int u0 = CellOf(std::min({a.u, b.u, c.u}), low.u, cellU);
        const int u1 = CellOf(std::max({a.u, b.u, c.u}), low.u, cellU);
        const int v0 = CellOf(std::min({a.v, b.v, c.v}), low.v, cellV);
        const int v1 = CellOf(std::max({a.v, b.v, c.v}), low.v, cellV);
        for (int v = v0; v <= v1; ++v)
            for (int u = u0; u <= u1; ++u)
                for (int k : cells[static_cast<size_t>(v) * side + u])
                    if (alive[k] && k != i && k != ia && k != ic && turn[k] <= 0.0 && Inside(flat[k], a, b, c))
                        return false;
        return true;
    }

    void Consider(int i)
    {
        if (!IsEar(i))
            return;
        // The angle is taken from the corners in space, not the flat ones, which are
        // foreshortened. With both edges at unit length the product is the cosine: 0.5 at 60
        // degrees, -0.5 at 120, so a larger value is sharper.
        CyVec3 e1 = points[previous[i]].Minus(points[i]);
        CyVec3 e2 = points[next[i]].Minus(points[i]);
        e1.Normalize();
        e2.Normalize();
        ears.push({e1.Dot(e2), i, stamp[i], i == 0 ? n : i});
    }

    const std::vector<CyVec3>& points;
    std::vector<std::array<int, 3>>& triangles;
    int n;
    std::vector<Point2d> flat;
    std::vector<int> previous, next, alive, stamp, inGrid;
    std::vector<double> turn;
    std::priority_queue<Candidate> ears;
    Point2d low{}, high{};
    int side = 1;
    double cellU = 0.0, cellV = 0.0;
    std::vector<std::vector<int>> cells;
};

}  // namespace

void ClipEars(const std::vector<CyVec3>& corners, std::vector<std::array<int, 3>>& triangles)
{
    EarClipper(corners, triangles).Run();
}
