#include <gtest/gtest.h>

#include "mesh.h"

namespace {

// One triangle facing along the normal given, its corners at (-1, -1), (1, -1), (-1, 1) of the
// two other axes, 1 out along its own axis.
Mesh FacingTriangle(int axis, float sign) {
    Mesh m;
    const int u = (axis + 1) % 3, v = (axis + 2) % 3;
    const float corners[3][2] = {{-1, -1}, {1, -1}, {-1, 1}};
    for (const auto& c : corners) {
        Point3 p;
        p[axis] = sign;
        p[u] = c[0];
        p[v] = c[1];
        m.verts.push_back(p);
    }
    m.setNumFaces(1);
    if (sign > 0)
        m.faces[0].setVerts(0, 1, 2);
    else
        m.faces[0].setVerts(0, 2, 1);
    return m;
}

}  // namespace

// Seen from outside, every side of the box shows its picture the right way round: going along
// the picture's u turns counter-clockwise about the outward normal to its v.
TEST(UVWMap, BoxMappingShowsEverySideUnmirrored) {
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {1.0f, -1.0f}) {
            SCOPED_TRACE(testing::Message() << "axis " << axis << " sign " << sign);
            Mesh m = FacingTriangle(axis, sign);
            ASSERT_TRUE(m.ApplyUVWMap(MAP_BOX, 1, 1, 1, 0, 0, 0, 1, Matrix3(), 0));
            ASSERT_EQ(m.getNumTVFaces(), 1);
            ASSERT_EQ(m.getNumTVerts(), 3);
            EXPECT_EQ(m.CountBadIndices(), 0);
            const TVFace& t = m.tvFace[0];
            const Point3 a = m.tVerts[t.t[0]], b = m.tVerts[t.t[1]], c = m.tVerts[t.t[2]];
            const float uvArea = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
            EXPECT_GT(uvArea, 0.0f);
            for (int k = 0; k < 3; ++k) {
                const UVVert& uv = m.tVerts[t.t[k]];
                EXPECT_GE(uv.x, 0.0f);
                EXPECT_LE(uv.x, 1.0f);
                EXPECT_GE(uv.y, 0.0f);
                EXPECT_LE(uv.y, 1.0f);
                EXPECT_FLOAT_EQ(uv.z, sign > 0 ? 1.0f : 0.0f) << "w along the projection";
            }
        }
    }
}

TEST(UVWMap, TilingFlipsAndTheGizmoScaleTheCoordinates) {
    const struct {
        const char* name;
        int type;
        float utile, vtile;
        int uflip, vflip;
        Matrix3 tm;
        Point3 at;  // the texture vertex of the corner at (1, -1, 1) of a triangle facing +z
    } cases[] = {
        {"planar", MAP_PLANAR, 1, 1, 0, 0, Matrix3(), {1, 0, 1}},
        {"tiled", MAP_BOX, 2, 3, 0, 0, Matrix3(), {2, 0, 1}},
        {"flipped", MAP_BOX, 1, 1, 1, 1, Matrix3(), {0, 1, 1}},
        {"half scale", MAP_BOX, 1, 1, 0, 0, ScaleMatrix(Point3(0.5f, 0.5f, 0.5f)), {0.75f, 0.25f, 0.75f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh m = FacingTriangle(2, 1.0f);
        ASSERT_TRUE(m.ApplyUVWMap(c.type, c.utile, c.vtile, 1, c.uflip, c.vflip, 0, 1, c.tm));
        const UVVert uv = m.tVerts[m.tvFace[0].t[1]];
        EXPECT_FLOAT_EQ(uv.x, c.at.x);
        EXPECT_FLOAT_EQ(uv.y, c.at.y);
        EXPECT_FLOAT_EQ(uv.z, c.at.z);
    }
}

TEST(UVWMap, TypesNotBuiltLeaveTheMeshAlone) {
    for (int type : {MAP_CYLINDRICAL, MAP_SPHERICAL, MAP_BALL, 7}) {
        Mesh m = FacingTriangle(2, 1.0f);
        EXPECT_FALSE(m.ApplyUVWMap(type, 1, 1, 1, 0, 0, 0, 1, Matrix3()));
        EXPECT_EQ(m.getNumTVFaces(), 0);
    }
}
