/*
 * Builds the icon mesh from 28 points and a table of 26 quads, two triangles to a quad. The table
 * refers to points by index, so the order of the point list and the numbers in the table have to
 * change together. Points 0 to 7 are the cube's corners, and each later group of four closes one
 * arm or the frustum.
 */
#include "inlineicon.h"

#include <iterator>

namespace {

// The first two flags belong to edges a-b and b-c, the last two to c-d and d-a. The diagonal has
// no flag and stays hidden.
struct Quad {
    uint32_t v[4];
    uint32_t vis[4];
};

// Each quad makes faces (a, b, c) and (c, d, a); the flags are the visible edges of each.
constexpr Quad kQuads[] = {
    // +Z arm
    {{23, 22, 21, 20}, {1, 1, 1, 1}},
    {{7, 22, 23, 4}, {1, 0, 0, 1}},
    {{3, 21, 22, 7}, {1, 0, 0, 1}},
    {{0, 20, 21, 3}, {1, 0, 0, 0}},
    {{4, 23, 20, 0}, {1, 0, 0, 1}},
    // -Y arm
    {{8, 9, 10, 11}, {1, 1, 1, 1}},
    {{4, 8, 11, 7}, {1, 0, 0, 0}},
    {{7, 11, 10, 6}, {1, 0, 0, 1}},
    {{6, 10, 9, 5}, {1, 0, 1, 1}},
    {{5, 9, 8, 4}, {1, 0, 0, 1}},
    // -X arm
    {{12, 13, 14, 15}, {1, 1, 1, 1}},
    {{0, 12, 15, 4}, {1, 0, 0, 0}},
    {{4, 15, 14, 5}, {1, 0, 0, 0}},
    {{5, 14, 13, 1}, {1, 0, 0, 1}},
    {{1, 13, 12, 0}, {1, 0, 0, 0}},
    // the closed +Y face
    {{3, 2, 1, 0}, {0, 1, 0, 0}},
    // +X arm
    {{19, 18, 17, 16}, {1, 1, 1, 1}},
    {{7, 19, 16, 3}, {1, 0, 0, 0}},
    {{3, 16, 17, 2}, {1, 0, 0, 0}},
    {{2, 17, 18, 6}, {1, 0, 0, 1}},
    {{6, 18, 19, 7}, {1, 0, 0, 0}},
    // -Z frustum
    {{24, 25, 26, 27}, {1, 1, 1, 1}},
    {{5, 27, 26, 6}, {1, 0, 0, 0}},
    {{6, 26, 25, 2}, {1, 0, 0, 0}},
    {{2, 25, 24, 1}, {1, 0, 0, 0}},
    {{1, 24, 27, 5}, {1, 0, 0, 0}},
};

}  // namespace

void BuildInlineIcon(Mesh& mesh, float s) {
    // Half the cube's width: size 3 puts the cube's corners at about 1 and the arm ends at 3.
    const float t = s * 0.33333334f;
    const Point3 points[] = {
        {-t, t, t},   {-t, t, -t}, {t, t, -t},   {t, t, t},   {-t, -t, t}, {-t, -t, -t}, {t, -t, -t},
        {t, -t, t},   {-t, -s, t}, {-t, -s, -t}, {t, -s, -t}, {t, -s, t},  {-s, t, t},   {-s, t, -t},
        {-s, -t, -t}, {-s, -t, t}, {s, t, t},    {s, t, -t},  {s, -t, -t}, {s, -t, t},   {-t, t, s},
        {t, t, s},    {t, -t, s},  {-t, -t, s},  {-s, s, -s}, {s, s, -s},  {s, -s, -s},  {-s, -s, -s},
    };
    mesh.setNumVerts(static_cast<int>(std::size(points)));
    for (int i = 0; i < mesh.getNumVerts(); ++i) mesh.setVert(i, points[i]);
    mesh.setNumFaces(static_cast<int>(2 * std::size(kQuads)));
    int f = 0;
    for (const Quad& q : kQuads) {
        mesh.faces[f].setVerts(q.v[0], q.v[1], q.v[2]);
        mesh.faces[f].setEdgeVisFlags(q.vis[0], q.vis[1], 0);
        mesh.faces[f++].setSmGroup(0);
        mesh.faces[f].setVerts(q.v[2], q.v[3], q.v[0]);
        mesh.faces[f].setEdgeVisFlags(q.vis[2], q.vis[3], 0);
        mesh.faces[f++].setSmGroup(0);
    }
    // Must follow the vertices, since the helper's bounds are read from this mesh.
    mesh.buildBoundingBox();
}
