// Face sets into meshes: sharing and splitting, quads and their hidden diagonals, orientation,
// ear clipping (also of a very large non-convex polygon), texture vertices and invariants.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <sstream>
#include <vector>

#include "earclip.h"
#include "importfixture.h"

namespace {

// Build wraps a piece of VRML text into a whole file, imports it and returns the mesh of the first
// triangle object, or null if there is none. The cube strings are shared by many tests: eight
// points and six quads, so a whole cube gives 12 faces, and 8 vertices where corners are shared.
class FaceSet : public ImportFixture {
protected:
    Mesh* Build(const std::string& body, const std::string& version = "#VRML V1.0 ascii") {
        // A 1.0 body goes into a Separator that is opened and closed here. For 2.0 the caller
        // leaves a children list open, in version or in body, and the text added here closes the
        // list and its group.
        const bool vrml2 = version.find("V2.0") != std::string::npos;
        EXPECT_EQ(ImportText(version + (vrml2 ? " " : "\nSeparator { ") + body + (vrml2 ? " ] }\n" : " }\n")), 1);
        for (INode* node : ip->AllNodes())
            if (auto* tri = dynamic_cast<TriObject*>(node->GetNodeObject())) return &tri->mesh;
        return nullptr;
    }
    // The area is signed and taken in the XY plane: counter-clockwise faces add and clockwise ones
    // subtract, so a face turned over lowers the sum. It suits flat shapes of constant z.
    static double Area(const Mesh& mesh) {
        double area = 0;
        for (const Face& f : mesh.faces) {
            const Point3 a = mesh.verts[f.v[0]], b = mesh.verts[f.v[1]], c = mesh.verts[f.v[2]];
            area += 0.5 * ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
        }
        return area;
    }
    // Points 4 to 7 lie above points 0 to 3 at z = 1. This is a VRML 1.0 node; the 2.0 tests write
    // the same points into a Coordinate.
    const std::string cubePoints = "Coordinate3 { point [0 0 0, 1 0 0, 1 1 0, 0 1 0, 0 0 1, 1 0 1, 1 1 1, 0 1 1] }";
    // Each side is listed counter-clockwise as seen from outside: 0, 3, 2, 1 has its normal along
    // -Z. The fields have the same form in both versions, so the tests of either can use them.
    const std::string cubeFaces =
        "coordIndex [0, 3, 2, 1, -1, 4, 5, 6, 7, -1, 0, 1, 5, 4, -1, 1, 2, 6, 5, -1,"
        " 2, 3, 7, 6, -1, 3, 0, 4, 7, -1]";
};

TEST_F(FaceSet, CubeSharesVerticesAndHidesQuadDiagonals) {
    Mesh* mesh = Build(cubePoints + " IndexedFaceSet { " + cubeFaces + " }");
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->getNumVerts(), 8);
    ASSERT_EQ(mesh->getNumFaces(), 12);
    // A quad is cut so that the diagonal is the third edge of both halves, which leaves the
    // outline of the side visible.
    for (const Face& f : mesh->faces) {
        EXPECT_TRUE(f.getEdgeVis(0));
        EXPECT_TRUE(f.getEdgeVis(1));
        EXPECT_FALSE(f.getEdgeVis(2));
    }
    EXPECT_EQ(mesh->CountBadIndices(), 0);
    const Box3 box = mesh->getBoundingBox(Matrix3());
    EXPECT_EQ(box.pmin, Point3(0, 0, 0));
    EXPECT_EQ(box.pmax, Point3(1, 1, 1));
}

// Points 4 and 5 of the fold rise 0.3 over a run of 1, an angle of atan(0.3), about 0.29 radians.
// That lies between the two default crease angles, so the same shape must be smoothed in one
// version and not in the other.
TEST_F(FaceSet, SmoothingFollowsTheCreaseAngleOfEachVersion) {
    // At 0.5 radians (VRML 1.0 without ShapeHints) the cube's sides meet too sharply: each side
    // is a group of its own, both halves of a side in it.
    Mesh* mesh = Build(cubePoints + " IndexedFaceSet { " + cubeFaces + " }");
    ASSERT_NE(mesh, nullptr);
    // Quad s becomes faces 2s and 2s + 1, in the order of the index.
    for (int side = 0; side < 6; ++side) {
        EXPECT_NE(mesh->faces[2 * side].smGroup, 0u);
        EXPECT_EQ(mesh->faces[2 * side].smGroup, mesh->faces[2 * side + 1].smGroup);
    }
    // Faces 0 and 4 belong to sides 0 and 2, which meet along the edge from point 0 to point 1.
    // Sides 0 and 1 lie opposite each other and would prove less.
    EXPECT_EQ(mesh->faces[0].smGroup & mesh->faces[4].smGroup, 0u);
    // A gentle fold of 0.3 radians is smoothed at 0.5 and not at the VRML 2.0 default of 0.
    const std::string fold = "[0 0 0, 1 0 0, 1 1 0, 0 1 0, -1 1 0.3, -1 0 0.3]";
    Mesh* v1 =
        Build("Coordinate3 { point " + fold + " } IndexedFaceSet { coordIndex [0, 1, 2, 3, -1, 0, 3, 4, 5, -1] }");
    ASSERT_NE(v1, nullptr);
    // Faces 0 and 2 are the first halves of the two quads. Two faces are smoothed together when
    // their groups share a bit, so the test is on the common bits and not on equal values.
    EXPECT_NE(v1->faces[0].smGroup & v1->faces[2].smGroup, 0u);
    Mesh* v2 = Build(
        "Shape { geometry IndexedFaceSet { coord Coordinate { point " + fold + " } coordIndex [0 1 2 3 -1 0 3 4 5] } }",
        "#VRML V2.0 utf8\nGroup { children [");
    ASSERT_NE(v2, nullptr);
    EXPECT_EQ(v2->faces[0].smGroup & v2->faces[2].smGroup, 0u);
}

TEST_F(FaceSet, TextureIndexOfFullLengthSplitsEveryCorner) {
    Mesh* mesh = Build(cubePoints +
                       " Texture2 { filename \"t.bmp\" } TextureCoordinate2 { point [0 0, 1 0, 1 1, 0 1] }"
                       " IndexedFaceSet { " +
                       cubeFaces +
                       " textureCoordIndex [0, 1, 2, 3, -1, 0, 1, 2, 3, -1,"
                       " 0, 1, 2, 3, -1, 0, 1, 2, 3, -1, 0, 1, 2, 3, -1, 0, 1, 2, 3, -1] }");
    ASSERT_NE(mesh, nullptr);
    // One vertex for each of the 6 * 4 corners, even where point and texture index agree: point 0
    // has texture index 0 in the first side and in the third, and still gets a vertex in each.
    EXPECT_EQ(mesh->getNumVerts(), 24);
    EXPECT_EQ(mesh->getNumTVerts(), 24);
    EXPECT_EQ(mesh->getNumTVFaces(), 12);
    EXPECT_EQ(mesh->CountBadIndices(), 0);
}

TEST_F(FaceSet, ShortIndexOfALongListGetsAVertexPerCorner) {
    Mesh* mesh = Build(
        "Coordinate3 { point [0 0 0, 1 0 0, 0 1 0, 5 5 5, 6 6 6, 7 7 7] }"
        " IndexedFaceSet { coordIndex [0, 1, 2, -1] }");
    ASSERT_NE(mesh, nullptr);
    // Three corners are fewer than the six listed points, so the points that no face uses are left
    // out of the mesh.
    EXPECT_EQ(mesh->getNumVerts(), 3);
    EXPECT_EQ(mesh->getNumFaces(), 1);
}

// The hexagon is taken apart as the quads 0, 1, 2, 3 and 0, 3, 4, 5, each cut on a diagonal of its
// own.
TEST_F(FaceSet, ConvexHexagonIsTwoQuads) {
    Mesh* mesh = Build(
        "Coordinate3 { point [2 0 0, 1 1.7 0, -1 1.7 0, -2 0 0, -1 -1.7 0, 1 -1.7 0] }"
        " IndexedFaceSet { coordIndex [0, 1, 2, 3, 4, 5, -1] }");
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->getNumFaces(), 4);
    const uint32_t expected[4][3] = {{0, 1, 2}, {2, 3, 0}, {0, 3, 4}, {4, 5, 0}};
    for (int f = 0; f < 4; ++f) {
        EXPECT_EQ(mesh->faces[f].v[0], expected[f][0]);
        EXPECT_EQ(mesh->faces[f].v[1], expected[f][1]);
        EXPECT_EQ(mesh->faces[f].v[2], expected[f][2]);
        // The edge between the two quads, from 0 to 3, stays visible in faces 1 and 2. Comparing
        // the whole of flags also shows that no other bit is set.
        EXPECT_EQ(mesh->faces[f].flags, FaceEdgeA | FaceEdgeB);  // only the quad diagonals hidden
    }
}

// UNKNOWN_FACE_TYPE tells the importer that the polygon may be concave, so it is clipped instead
// of being cut as a convex one. Six corners give 6 - 2 = 4 triangles.
TEST_F(FaceSet, ConcaveLShapeIsClippedIntoItsOutline) {
    Mesh* mesh = Build(
        "Coordinate3 { point [0 0 0, 2 0 0, 2 1 0, 1 1 0, 1 2 0, 0 2 0] }"
        " ShapeHints { faceType UNKNOWN_FACE_TYPE }"
        " IndexedFaceSet { coordIndex [0, 1, 2, 3, 4, 5, -1] }");
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->getNumFaces(), 4);
    // The L is a 2 by 1 bar with a unit square on it. A triangle across the notch would change the
    // sum.
    EXPECT_NEAR(Area(*mesh), 3.0, 1e-9);
    for (const Face& f : mesh->faces) {
        EXPECT_NE(f.v[1], 3u);  // the reflex corner is never an ear
        // Clipped triangles keep all their edges visible, unlike the halves of a quad.
        EXPECT_EQ(f.flags & FaceEdgeAll, FaceEdgeAll);
    }
}

// Polygons that ear clipping cuts into fewer than their corners less two triangles leave no faces
// over, in the colour faces either: each face is one the clipping cut.
TEST_F(FaceSet, PolygonsCutShortLeaveNoFacesOver) {
    // Five corners on one line, four corners at one point, and a square with a corner pulled in to
    // its centre and listed three times. Each has corners that enclose no area, so there are fewer
    // triangles than corners less two.
    const std::vector<std::vector<CyVec3>> polygons = {
        {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}},
        {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {1, 1, 0}},
        {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {2, 2, 0}, {2, 2, 0}, {2, 2, 0}},
    };
    for (const std::vector<CyVec3>& corners : polygons) {
        std::ostringstream points, colours, indices;
        // The red part alternates between 0 and 1, so that neighbouring corners differ in colour
        // and the mesh gets colour faces as well.
        for (std::size_t i = 0; i < corners.size(); ++i) {
            points << corners[i].x << " " << corners[i].y << " " << corners[i].z << ", ";
            colours << (i % 2) << " 0 1, ";
            indices << i << ", ";
        }
        // The clipping is run directly on the same corners to get the expected number of faces.
        // The assertion after it makes sure that the polygon really is one of those cut short;
        // otherwise the row would test nothing.
        std::vector<std::array<int, 3>> triangles;
        ClipEars(corners, triangles);
        ASSERT_LT(triangles.size(), corners.size() - 2) << points.str();
        Mesh* mesh = Build("Coordinate3 { point [" + points.str() + "] } Material { diffuseColor [" + colours.str() +
                           "] } MaterialBinding { value PER_VERTEX } ShapeHints { faceType UNKNOWN_FACE_TYPE }"
                           " IndexedFaceSet { coordIndex [" +
                           indices.str() + "-1] }");
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->getNumFaces(), static_cast<int>(triangles.size())) << points.str();
        // Colour faces pair with faces by position, so both lists must be shortened together.
        EXPECT_EQ(mesh->vcFace.size(), mesh->faces.size()) << points.str();
        for (const Face& f : mesh->faces) EXPECT_EQ(f.flags & FaceEdgeAll, FaceEdgeAll) << points.str();
    }
}

// The edges 0-1 and 2-3 cross at (0.5, 0.5), so no cut follows the outline. Two faces with valid
// indices are all that is asked for.
TEST_F(FaceSet, SelfIntersectingQuadIsSplitOnItsDiagonal) {
    Mesh* mesh = Build(
        "Coordinate3 { point [0 0 0, 1 1 0, 1 0 0, 0 1 0] }"
        " ShapeHints { faceType UNKNOWN_FACE_TYPE }"
        " IndexedFaceSet { coordIndex [0, 1, 2, 3, -1] }");
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->getNumFaces(), 2);
    EXPECT_EQ(mesh->CountBadIndices(), 0);
}

TEST_F(FaceSet, SolidClockwiseReversesFaces) {
    Mesh* mesh = Build(
        "Coordinate3 { point [0 0 0, 1 0 0, 0 1 0] }"
        " ShapeHints { vertexOrdering CLOCKWISE shapeType SOLID }"
        " IndexedFaceSet { coordIndex [0, 1, 2, -1] }");
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->getNumFaces(), 1);
    // Corners 0, 1, 2 come out as 2, 1, 0, which turns the normal over.
    EXPECT_EQ(mesh->faces[0].v[0], 2u);
    EXPECT_EQ(mesh->faces[0].v[2], 0u);
}

TEST_F(FaceSet, DegenerateInputBuildsNothingOrStaysInRange) {
    // Without points there is no node at all, while the two cases after it still give a mesh.
    EXPECT_EQ(Build("IndexedFaceSet { coordIndex [0, 1, 2, -1] }"), nullptr);
    // Two corners enclose nothing, so the polygon adds no face, but the points are there and the
    // object is made.
    Mesh* twoCorners = Build("Coordinate3 { point [0 0 0, 1 0 0] } IndexedFaceSet { coordIndex [0, 1, -1] }");
    ASSERT_NE(twoCorners, nullptr);
    EXPECT_EQ(twoCorners->getNumFaces(), 0);
    // Index 7 is past the three points. How the face is treated is left open, as long as no index
    // in the mesh points outside its lists.
    Mesh* outside = Build("Coordinate3 { point [0 0 0, 1 0 0, 0 1 0] } IndexedFaceSet { coordIndex [0, 1, 7, -1] }");
    ASSERT_NE(outside, nullptr);
    EXPECT_EQ(outside->CountBadIndices(), 0);
}

// A face set builds its lists into its mesh and may give them up then, but not where it is shown
// again: through its own name, a named group above it, or a second child list holding it.
TEST_F(FaceSet, EveryShowingOfAFaceSetBuildsTheWholeMesh) {
    // Both strings leave something for the rows to finish: v1 has an open Separator that each row
    // closes, and v2 ends after the named points, which the rows fetch with USE P.
    const std::string v1 = "#VRML V1.0 ascii\nSeparator { " + cubePoints + " ";
    const std::string v2 =
        "#VRML V2.0 utf8\nDEF P Coordinate { point [0 0 0, 1 0 0, 1 1 0, 0 1 0, 0 0 1, 1 0 1,"
        " 1 1 1, 0 1 1] }\n";
    struct Row {
        std::string text;
        // The nodes expected with a mesh: one for the definition and one more for each USE, so a
        // named group used twice gives 3.
        int meshes;
    };
    std::vector<Row> rows = {
        {v1 + "DEF F IndexedFaceSet { " + cubeFaces + " } USE F }", 2},
        {v1 + "DEF G Separator { IndexedFaceSet { " + cubeFaces + " } } USE G USE G }", 3},
        {v1 + "Separator { IndexedFaceSet { " + cubeFaces + " } } }", 1},
        {v2 + "Shape { geometry DEF F IndexedFaceSet { coord USE P " + cubeFaces + " } } Shape { geometry USE F }", 2},
        {v2 + "DEF S Shape { geometry IndexedFaceSet { coord USE P " + cubeFaces +
             " } }"
             " Transform { children [ USE S ] } Transform { children [ USE S ] }",
         3},
        {v2 + "DEF T Transform { children [ Shape { geometry IndexedFaceSet { coord USE P " + cubeFaces +
             " } } ] } USE T",
         2},
        // Points read by several face sets of their scope, by face sets after an inner scope, and
        // by a face set of another scope through USE.
        {v1 + "IndexedFaceSet { " + cubeFaces + " } IndexedFaceSet { " + cubeFaces + " } }", 2},
        {"#VRML V1.0 ascii\nSeparator { Group { " + cubePoints + " } IndexedFaceSet { " + cubeFaces +
             " } Separator { IndexedFaceSet { " + cubeFaces + " } } IndexedFaceSet { " + cubeFaces + " } }",
         3},
        {"#VRML V1.0 ascii\nSeparator { Separator { DEF C " + cubePoints + " IndexedFaceSet { " + cubeFaces +
             " } } Separator { USE C IndexedFaceSet { " + cubeFaces + " } } }",
         2},
        // Named but shown once, the name taken again by the next: each builds once, whole.
        {v1 + "DEF F IndexedFaceSet { " + cubeFaces + " } DEF F IndexedFaceSet { " + cubeFaces + " } }", 2},
        {v1 + "DEF G Separator { IndexedFaceSet { " + cubeFaces + " } } DEF G Separator { IndexedFaceSet { " +
             cubeFaces + " } } USE G }",
         3},
        {v2 +
             "DEF T Transform { children [ Shape { geometry DEF F IndexedFaceSet { coord DEF C Coordinate { point "
             "[0 0 0, 1 0 0, 1 1 0, 0 1 0, 0 0 1, 1 0 1, 1 1 1, 0 1 1] } " +
             cubeFaces + " } } ] }",
         1},
    };
    // Coordinates that nothing else reaches move to the builder instead of being copied.
    const std::string own =
        "#VRML V2.0 utf8\nShape { geometry IndexedFaceSet { coord Coordinate { point [0 0 0,"
        " 1 0 0, 1 1 0, 0 1 0, 0 0 1, 1 0 1, 1 1 1, 0 1 1] } " +
        cubeFaces + " } }";
    rows.push_back({own, 1});
    // The second copy loses its header line, because a file may have just one. That leaves two
    // shapes in one file, each with coordinates of its own.
    rows.push_back({own + " " + own.substr(own.find('\n') + 1), 2});
    for (const auto& row : rows) {
        ASSERT_EQ(ImportText(row.text), 1) << row.text;
        int meshes = 0;
        for (INode* node : ip->AllNodes())
            if (auto* tri = dynamic_cast<TriObject*>(node->GetNodeObject())) {
                ++meshes;
                // Each showing is checked for the whole cube, not just the first. A list given up
                // too early would leave a later mesh with fewer faces or vertices, or with none.
                EXPECT_EQ(tri->mesh.getNumFaces(), 12) << row.text;
                EXPECT_EQ(tri->mesh.getNumVerts(), 8) << row.text;
            }
        EXPECT_EQ(meshes, row.meshes) << row.text;
    }
}

// A Coordinate3 whose last face set has read it may go, but every shape after it that reads the
// same node gets all its points: later face sets, line and point sets, in the group or deeper,
// through a name, in a group shown again, or after the face sets of another Coordinate3; and a
// separator built and let go leaves what later shapes name in it.
TEST_F(FaceSet, EveryShapeAfterAFaceSetReadsItsCoordinates) {
    // The set has no points of its own and reads those in force where it stands, so each row
    // depends on which Coordinate3 the traversal still holds at that place.
    const std::string set = "IndexedFaceSet { " + cubeFaces + " }";
    struct Row {
        std::string body;
        int meshes;
    };
    // The number is the count of showings. In the row with the points given twice, the first set
    // reads the first node and the two after it read the second, which makes 3.
    const Row rows[] = {
        {"Separator { " + cubePoints + " " + set + " " + set + " }", 2},
        {"Separator { " + cubePoints + " " + set + " Separator { " + set + " } }", 2},
        {"Separator { " + cubePoints + " " + set + " Group { " + set + " } }", 2},
        {"Separator { " + cubePoints + " Group { " + set + " } " + set + " }", 2},
        {"Separator { " + cubePoints + " " + set + " IndexedLineSet { coordIndex [0, 1, -1] } }", 2},
        {"Separator { " + cubePoints + " " + set + " PointSet { } }", 2},
        {"Separator { " + cubePoints + " " + set + " Info { } " + set + " }", 2},
        {"Separator { " + cubePoints + " " + set + " " + cubePoints + " " + set + " " + set + " }", 3},
        {"Separator { DEF G Group { " + cubePoints + " } " + set + " } Separator { USE G " + set + " }", 2},
        {"Separator { DEF C " + cubePoints + " " + set + " } Separator { USE C " + set + " }", 2},
        {"DEF S Separator { " + cubePoints + " " + set + " } USE S", 2},
        {"Separator { " + cubePoints + " DEF F " + set + " USE F }", 2},
        {"Separator { Separator { DEF C " + cubePoints + " " + set + " } } Separator { USE C " + set + " }", 2},
        {"Separator { DEF M Material { } " + cubePoints + " " + set + " } Separator { USE M " + cubePoints + " " + set +
             " }",
         2},
        {"DEF G Group { Separator { " + cubePoints + " " + set + " } } USE G", 2},
        {"Separator { " + cubePoints + " Separator { " + set + " } " + set + " }", 2},
    };
    for (const Row& row : rows) {
        // The outer Separator keeps the whole body under one top node, also where a row has two
        // groups side by side.
        ASSERT_EQ(ImportText("#VRML V1.0 ascii\nSeparator { " + row.body + " }\n"), 1) << row.body;
        int meshes = 0;
        for (INode* node : ip->AllNodes())
            if (auto* tri = dynamic_cast<TriObject*>(node->GetNodeObject())) {
                ++meshes;
                // The rows with a line set or a point set expect 2 meshes from a single face set,
                // so those shapes count here too. They have no fixed number of faces, and the
                // check is that there are some.
                EXPECT_GT(tri->mesh.getNumFaces(), 0) << row.body;
                EXPECT_EQ(tri->mesh.CountBadIndices(), 0) << row.body;
            }
        EXPECT_EQ(meshes, row.meshes) << row.body;
    }
}

namespace {

// n scattered points and polygons of 1 to 7 corners over them (beyond them now and then), without
// a last end: the index entries number about 5 n.
std::string ScatteredPoints(int n) {
    std::ostringstream text;
    // 101, 97 and 7 have no common factor, so the three remainders together repeat only after 101
    // * 97 * 7 = 68579 points. The 2000 used below are all different.
    for (int i = 0; i < n; ++i)
        text << (i * 37 % 101) * 0.1 << " " << (i * 53 % 97) * 0.1 << " " << (i % 7) * 0.3 << ",\n";
    return text.str();
}

std::string ScatteredPolygons(int n) {
    std::ostringstream text;
    // The seed is fixed, so each run gives the same text and a failure can be repeated.
    uint32_t seed = 7;
    for (int polygon = 0; polygon < n; ++polygon) {
        // The counts 1 to 7 average 4, and with the -1 that makes 5 entries a polygon. Those of
        // one or two corners can give no face.
        const int corners = 1 + polygon % 7;
        for (int c = 0; c < corners; ++c) {
            // The product wraps round at 32 bits, which is well defined for unsigned numbers.
            seed = seed * 1103515245u + 12345u;
            // The low bits of such a generator repeat after a few steps, so they are dropped.
            const uint32_t r = seed >> 8;
            // About one corner in 97 is out of range and about one in 50 lies anywhere in the
            // list; the others stay near the polygon. Polygon 10 at c = 2 with r % 5 = 3 gets 10 +
            // 26 + 3 = 39. 99999 is out of range only while n is smaller than that.
            text << (r % 97 == 0   ? 99999u
                     : r % 50 == 0 ? (r >> 8) % uint32_t(n)
                                   : (polygon + c * 13 + r % 5) % uint32_t(n))
                 << ", ";
        }
        // The last polygon is closed by the end of the list instead of a -1, so that case is
        // covered too.
        if (polygon + 1 < n) text << "-1,\n";
    }
    return text.str();
}

// A grid of n x n quads.
std::string GridPoints(int n) {
    // n quads a side need n + 1 points a side, so both loops include n. The heights vary with x *
    // y, which keeps the quads from lying in one plane.
    std::ostringstream text;
    for (int y = 0; y <= n; ++y)
        for (int x = 0; x <= n; ++x) text << x << " " << y << " " << (x * y % 5) * 0.2 << ",\n";
    return text.str();
}

std::string GridQuads(int n) {
    std::ostringstream text;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // A row has n + 1 points, so the point above a is a + n + 1. For n = 40 the quad at x
            // = 1, y = 1 starts at 42 and runs 42, 43, 84, 83, counter-clockwise seen from +Z.
            const int a = y * (n + 1) + x;
            text << a << ", " << a + 1 << ", " << a + n + 2 << ", " << a + n + 1 << ", -1,\n";
        }
    return text.str();
}

}  // namespace

// A long index list read once may be given up before the faces are built; the mesh is the one
// built while the list stays (the face set named, so that it could be shown again): grids and
// scattered polygons, reversed, cut by ear clipping, split by texture coordinates and colours.
TEST_F(FaceSet, ALongListReadOnceBuildsTheMeshOfAListKept) {
    // The grid has 1600 quads and 8000 index entries, the scattered list about 10000, so both
    // count as long.
    const std::string grid = GridQuads(40), scattered = ScatteredPolygons(2000);
    const std::string gridPoints = GridPoints(40), scatteredPoints = ScatteredPoints(2000);
    struct Row {
        bool vrml2;
        std::string before;  // VRML 1.0 nodes before the face set, or VRML 2.0 fields of it
        std::string fields;
    };
    const std::vector<Row> rows = {
        {false, "Coordinate3 { point [" + gridPoints + "] }", "coordIndex [" + grid + "]"},
        {false,
         "ShapeHints { vertexOrdering CLOCKWISE shapeType SOLID creaseAngle 0 } Coordinate3 { point [" + gridPoints +
             "] }",
         "coordIndex [" + grid + "]"},
        {false, "Coordinate3 { point [" + scatteredPoints + "] }", "coordIndex [" + scattered + "]"},
        {false, "ShapeHints { faceType UNKNOWN_FACE_TYPE } Coordinate3 { point [" + scatteredPoints + "] }",
         "coordIndex [" + scattered + "]"},
        {false,
         "Texture2 { filename \"t.bmp\" } TextureCoordinate2 { point [0 0, 1 0, 1 1, 0 1, 0.5 0.5] } Coordinate3 { "
         "point [" +
             scatteredPoints + "] }",
         "coordIndex [" + scattered + "] textureCoordIndex [" + scattered + "]"},
        {false,
         "Material { diffuseColor [1 0 0, 0 1 0, 0 0 1] } MaterialBinding { value PER_VERTEX } Coordinate3 { point [" +
             gridPoints + "] }",
         "coordIndex [" + grid + "]"},
        {true, "", "coord Coordinate { point [" + gridPoints + "] } coordIndex [" + grid + "]"},
        {true, "",
         "coord Coordinate { point [" + scatteredPoints + "] } coordIndex [" + scattered +
             "] ccw FALSE convex FALSE creaseAngle 1"},
        {true, "",
         "coord Coordinate { point [" + gridPoints + "] } coordIndex [" + grid +
             "] color Color { color [1 0 0, 0 1 0] } colorIndex [" + grid + "]"},
    };
    for (const Row& row : rows) {
        // The meshes are copied out, because the second import replaces the scene that holds the
        // first.
        Mesh meshes[2];
        // Pass 0 leaves the face set unnamed, so its list may go. Pass 1 names it F, so the list
        // has to stay. Nothing else in the text differs.
        for (int named = 0; named < 2; ++named) {
            const std::string set = std::string(named ? "DEF F " : "") + "IndexedFaceSet { " + row.fields + " }";
            const std::string text = row.vrml2 ? "#VRML V2.0 utf8\nShape { geometry " + set + " }\n"
                                               : "#VRML V1.0 ascii\nSeparator { " + row.before + " " + set + " }\n";
            ASSERT_EQ(ImportText(text), 1) << row.fields.substr(0, 80);
            for (INode* node : ip->AllNodes())
                if (auto* tri = dynamic_cast<TriObject*>(node->GetNodeObject())) meshes[named] = tri->mesh;
        }
        const Mesh &once = meshes[0], &kept = meshes[1];
        // Two empty meshes would be equal as well, so each must first have a fair number of faces.
        // The grid rows have 3200.
        EXPECT_GT(once.getNumFaces(), 1000) << row.fields.substr(0, 80);
        // The lists are compared entry by entry, so vertices and faces must also come in the same
        // order, not just describe the same shape.
        EXPECT_EQ(once.verts, kept.verts) << row.fields.substr(0, 80);
        EXPECT_EQ(once.faces, kept.faces) << row.fields.substr(0, 80);
        EXPECT_EQ(once.tVerts, kept.tVerts) << row.fields.substr(0, 80);
        EXPECT_EQ(once.tvFace, kept.tvFace) << row.fields.substr(0, 80);
        EXPECT_EQ(once.vertCol, kept.vertCol) << row.fields.substr(0, 80);
        EXPECT_EQ(once.vcFace, kept.vcFace) << row.fields.substr(0, 80);
    }
}

TEST_F(FaceSet, Vrml2FaceSetWithoutCoordinatesBuildsNothing) {
    // No field at all, an explicit NULL, and a node of the wrong type. None of them gives points,
    // so all three must end alike.
    for (const char* coord : {"", "coord NULL", "coord Normal { vector [0 0 1] }"}) {
        // Each value starts from a new scene, so an F found could only be its own.
        ImportSceneInterface(ip).StartNewScene();
        ASSERT_EQ(ImportText(std::string("#VRML V2.0 utf8\nShape { geometry DEF F IndexedFaceSet { ") + coord +
                             " coordIndex [0 1 2] } }\n"),
                  1)
            << coord;
        EXPECT_EQ(Node("F"), nullptr) << coord;
    }
}

TEST_F(FaceSet, DefaultTextureMappingSpansTheLargestExtents) {
    const struct {
        const char* version;
        const char* body;
    } cases[] = {
        {"#VRML V1.0 ascii",
         "Coordinate3 { point [0 0 0, 2 0 0, 2 1 0.5, 0 1 0.5] } Texture2 { filename \"t.bmp\" }"
         " IndexedFaceSet { coordIndex [0, 1, 2, 3, -1] }"},
        {"#VRML V2.0 utf8\n",
         "Transform { children [ Shape { appearance Appearance { texture ImageTexture { url \"t.bmp\" } }"
         " geometry IndexedFaceSet { coord Coordinate { point [0 0 0, 2 0 0, 2 1 0.5, 0 1 0.5] }"
         " coordIndex [0, 1, 2, 3, -1] } }"},
    };
    for (const auto& c : cases) {
        ImportSceneInterface(ip).StartNewScene();
        Mesh* mesh = Build(c.body, c.version);
        ASSERT_NE(mesh, nullptr) << c.version;
        ASSERT_EQ(mesh->getNumTVerts(), 4) << c.version;
        // The extents are 2, 1 and 0.5. The largest goes along the texture's first axis and the
        // next along its second, both divided by 2 so that the image is not stretched: point (2,
        // 1, 0.5) gives (1, 0.5).
        EXPECT_EQ(mesh->tVerts[2], Point3(1.0f, 0.5f, 0.0f)) << c.version;
    }
}

TEST(EarClipping, LargeStarPolygonIsCutCompletely) {
    // n must be even: the radius goes by odd and even corners, and an odd count would put two
    // outer corners side by side where the outline closes.
    constexpr int n = 20000;
    std::vector<CyVec3> corners;
    for (int i = 0; i < n; ++i) {
        // Outer corners at radius 2 and inner ones at radius 1 take turns, so every second corner
        // is reflex and can't be clipped until its neighbours are gone.
        const double a = 2 * M_PI * i / n, r = i % 2 ? 1.0 : 2.0;
        corners.emplace_back(r * std::cos(a), r * std::sin(a), 0.0);
    }
    std::vector<std::array<int, 3>> triangles;
    ClipEars(corners, triangles);
    ASSERT_EQ(triangles.size(), static_cast<size_t>(n - 2));
    double area = 0, expected = 0;
    for (const auto& t : triangles) {
        const CyVec3 &a = corners[t[0]], &b = corners[t[1]], &c = corners[t[2]];
        const double twice = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        // Twice the signed area. Above 0 means that the triangle keeps the direction of the
        // outline and has not shrunk to a line.
        EXPECT_GT(twice, 0.0);
        area += twice / 2;
    }
    // The area from the outline alone, by the shoelace formula, as a figure that doesn't depend on
    // the clipping. It comes to n * sin(2 pi / n), about 6.283.
    for (int i = 0; i < n; ++i) {
        const CyVec3 &a = corners[i], &b = corners[(i + 1) % n];
        expected += (a.x * b.y - b.x * a.y) / 2;
    }
    EXPECT_NEAR(area, expected, 1e-6 * expected);
}

}  // namespace

namespace {

struct VersionCase {
    bool vrml2;
    // Passed on to ImportText; when it is not 0, the node is expected to be turned to Z up.
    int kvt;
};

// Adds no members: it joins the import fixture with the parameter, so that one test body runs for
// each case.
class FaceSetInvariants : public ImportFixture, public ::testing::WithParamInterface<VersionCase> {};

// Convex polygons give corners minus two triangles each, and the mesh spans its coordinates,
// in both versions, with and without the turn to Z up.
TEST_P(FaceSetInvariants, TrianglesAndBoundsFollowThePolygons) {
    const VersionCase c = GetParam();
    // Points 0 to 4 make a pentagon and 5 to 8 a square apart from it. The 2.0 text leaves the
    // square without a final -1 and the 1.0 text closes it.
    const std::string points = "0 0 0, 2 0 0, 3 1 0, 1 2 1, -1 1 0, 5 5 5, 6 5 5, 6 6 5, 5 6 5";
    const std::string text =
        c.vrml2 ? "#VRML V2.0 utf8\nTransform { translation 1 2 3 children Shape { geometry DEF M IndexedFaceSet {\n"
                  "  coord Coordinate { point [" +
                      points + "] } coordIndex [0 1 2 3 4 -1 5 6 7 8] } } }\n"
                : "#VRML V1.0 ascii\nSeparator { Translation { translation 1 2 3 } Coordinate3 { point [" + points +
                      "] }\n  DEF M IndexedFaceSet { coordIndex [0, 1, 2, 3, 4, -1, 5, 6, 7, 8, -1] } }\n";
    ASSERT_EQ(ImportText(text, true, c.kvt), 1);
    Mesh* mesh = MeshOf("M");
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->getNumFaces(), (5 - 2) + (4 - 2));
    EXPECT_EQ(mesh->CountBadIndices(), 0);
    // The box is that of the mesh's own points, without the translation and the turn, so it is the
    // same in all four cases.
    const Box3 box = mesh->getBoundingBox(Matrix3());
    EXPECT_EQ(box.pmin, Point3(-1, 0, 0));
    EXPECT_EQ(box.pmax, Point3(6, 6, 5));
    const Point3 at = Node("M")->GetNodeTransform(0).GetTrans();
    // The turn takes (x, y, z) to (x, -z, y), so the translation (1, 2, 3) becomes (1, -3, 2). It
    // shows in the transform of the node and not in the mesh.
    const Point3 expected = c.kvt ? Point3(1, -3, 2) : Point3(1, 2, 3);
    EXPECT_NEAR(at.x, expected.x, 1e-5);
    EXPECT_NEAR(at.y, expected.y, 1e-5);
    EXPECT_NEAR(at.z, expected.z, 1e-5);
}

// Both versions, each without and with the turn.
INSTANTIATE_TEST_SUITE_P(Versions, FaceSetInvariants,
                         ::testing::Values(VersionCase{false, 0}, VersionCase{false, 1}, VersionCase{true, 0},
                                           VersionCase{true, 1}));

}  // namespace
