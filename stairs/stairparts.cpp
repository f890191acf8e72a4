#include "stairparts.h"

#include "makex.h"

void BuildUnknownStepTypeBox(Mesh& mesh, std::vector<PartRange>& table, const Point3& lo, const Point3& hi, int flip) {
    mesh.setNumVerts(8);
    mesh.setNumFaces(12);
    for (int i = 0; i < 8; ++i)
        mesh.verts[i] = Point3((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
    const int smooth[6] = {0, 1, 2, 3, 4, 5};
    MakeBox(8, mesh.faces.data(), 0, smooth, 0, flip);
    table.push_back({{&mesh, 8, 0, 0, 0}, {8, 0, 12}});
}
