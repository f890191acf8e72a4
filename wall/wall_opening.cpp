/*
 * Keeps a part's list of openings in step with the inserted objects and turns that list into box
 * cuts. AddOpening tests and sizes a box against bounds such as BodyBounds gives, and CutOpenings
 * later hands the stored boxes with their transforms to the mesh cutter. The ids tie openings to
 * inserted objects, so removal can renumber them.
 */
#include "wall_opening.h"

#include <algorithm>
#include <cmath>

#include "plan_geometry.h"

bool DropOpening(std::vector<WallOpening>& openings, int id) {
    const auto dropped =
        std::remove_if(openings.begin(), openings.end(), [id](const WallOpening& o) { return o.id == id; });
    // Taken before the erase, which invalidates the iterator.
    const bool any = dropped != openings.end();
    openings.erase(dropped, openings.end());
    return any;
}

bool RemoveOpening(std::vector<WallOpening>& openings, int id, bool always) {
    const bool any = DropOpening(openings, id);
    // With ids 0, 2 and 3, removing 2 turns 3 into 2.
    if (id >= 0 || always) {
        for (WallOpening& o : openings)
            if (o.id > id) --o.id;
    }
    return any;
}

bool AddOpening(std::vector<WallOpening>& openings, int id, const Box3& box, const Matrix3& tm, const Box3& body,
                float w, float thinDepth) {
    if (body.IsEmpty() || box.pmin == box.pmax) return false;
    if (!BoxesOverlap(box * tm, body)) return false;
    const Point3 lo = box.pmin, hi = box.pmax;
    const float dx = std::max(hi.x - lo.x, 0.05f);
    const float dy = std::max(hi.y - lo.y, 0.05f);
    const float dz = hi.z - lo.z;
    const float depth = dz < thinDepth ? thinDepth : dz <= 1000.0f * w ? dz + 0.1f : 1000.0f * w;
    // With w 5 and thinDepth at most 10, a box 10 deep gets depth 10.1 and shift -6.25, so it runs
    // from z -6.25 to 3.85. One 20 deep keeps its own lower z.
    const float shift = dz < 2.5f * w ? -1.25f * w : dz <= 1000.0f * w ? 0.0f : -500.0f * w;
    if (std::fabs(dx) <= 0.00001f || std::fabs(dy) <= 0.00001f || std::fabs(depth) <= 0.00001f) return false;
    WallOpening opening(id);
    Point3 lower = lo;
    if (std::fabs(shift) >= 0.001f) lower.z = 0.0f;
    lower.z += shift;
    opening.box = Box3(lower, lower + Point3(dx, dy, depth));
    opening.tm = tm;
    openings.push_back(opening);
    return true;
}

bool CutOpenings(Mesh& mesh, const std::vector<WallOpening>& openings) {
    std::vector<BoxCut> cuts;
    for (const WallOpening& o : openings) cuts.push_back({o.box, o.tm});
    return CutBoxOpenings(mesh, cuts) == 0;
}

Box3 BodyBounds(IGeomImp* body, const std::vector<std::unique_ptr<IGeomImp>>& pieces) {
    Box3 bounds;
    Mesh part;
    if (body) {
        body->ToMesh(0, part, 0, 1);
        for (const Point3& v : part.verts) bounds += v;
    }
    for (const auto& piece : pieces) {
        piece->ToMesh(0, part, 0, 1);
        for (const Point3& v : part.verts) bounds += v;
    }
    return bounds;
}
