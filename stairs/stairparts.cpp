/*
 * Clamps texture coordinates that left the float range, and builds the plain box used for an
 * unknown step type.
 */
#include "stairparts.h"

#include <cmath>
#include <limits>

#include "makex.h"

void HoldTextureInRange(Mesh& mesh) {
    constexpr float most = std::numeric_limits<float>::max();
    for (UVVert& t : mesh.tVerts)
        for (float* c : {&t.x, &t.y, &t.z})
            if (std::isinf(*c))
                *c = *c > 0 ? most : -most;
            else if (std::isnan(*c))
                *c = 0.0f;
}

void BuildUnknownStepTypeBox(Mesh& mesh, std::vector<PartRange>& table, const Point3& lo, const Point3& hi) {
    mesh.setNumVerts(8);
    mesh.setNumFaces(12);
    // The bits of i choose the corner: i = 5 gives hi.x, lo.y, hi.z.
    for (int i = 0; i < 8; ++i)
        mesh.verts[i] = Point3((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
    const int smooth[6] = {0, 1, 2, 3, 4, 5};
    MakeBox(8, mesh.faces.data(), 0, smooth, 0, 0);
    // The box has no texture vertices, hence the middle 0.
    table.push_back({{&mesh, 8, 0, 0, 0}, {8, 0, 12}});
}
