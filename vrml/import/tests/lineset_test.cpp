// Line sets into meshes: a thin prism per segment reaching past its points, material numbers by
// part or by polyline, and indices past the coordinate list standing for the first coordinate.

#include "importfixture.h"

namespace {

// Imports small scene texts that hold line sets and inspects the mesh that comes out. Each test
// runs its texts through Build, which imports one, hands back the mesh of the first TriObject in
// the scene and leaves that node's name in a shared member. Tests that need the node itself look
// it up by that name, so Build has to run first. The expectations rest on a fixed layout: six
// vertices and eight faces per segment, the three corners at a segment's start before the three at
// its end.
class LineSet : public ImportFixture {
protected:
    // Uses EXPECT_EQ because gtest's ASSERT macros only work in functions returning void. Returns
    // nullptr when the import succeeds but leaves no mesh, which the size-limit test relies on.
    Mesh* Build(const std::string& text) {
        EXPECT_EQ(ImportText(text), 1);
        for (INode* node : ip->AllNodes())
            if (auto* tri = dynamic_cast<TriObject*>(node->GetNodeObject())) {
                name = node->GetNodeName();
                return &tri->mesh;
            }
        return nullptr;
    }
    // Keeps its previous value when Build finds no mesh, so read it only after a non-null result.
    std::string name;
};

// One segment along X, then one along Y; with three points, 3 is the first index past the list.
const std::string corner = "Coordinate3 { point [0 0 0, 1 0 0, 1 1 0] }";

TEST_F(LineSet, APolylineGivesAPrismPerSegmentPastItsPoints) {
    const struct {
        const char* text;
        int segments;
    } rows[] = {
        {"#VRML V1.0 ascii\nSeparator { Coordinate3 { point [0 0 0, 1 0 0, 1 1 0] } IndexedLineSet { coordIndex [0, 1, "
         "2, -1] } }\n",
         2},
        {"#VRML V2.0 utf8\nShape { geometry IndexedLineSet { coord Coordinate { point [0 0 0, 1 0 0, 1 1 0] } "
         "coordIndex [0, 1, 2] } }\n",
         2},
        {"#VRML V1.0 ascii\nSeparator { Coordinate3 { point [0 0 0, 1 0 0, 1 1 0] } IndexedLineSet { coordIndex [0, 0, "
         "-1, 1] } }\n",
         0},
        {"#VRML V1.0 ascii\nSeparator { Coordinate3 { point [0 0 0, 1 0 0, 1 1 0] } IndexedLineSet { coordIndex [2, 9, "
         "-5, 1, -1] } }\n",
         1},
    };
    // In the third row 0, 0 has no length and the lone 1 has no partner, so nothing is built. In
    // the fourth, 9 stands for point 0 and gives the segment 2 to 0; -5 ends the polyline as -1
    // does. Were -5 read as point 0 too, 0 to 1 would be a second segment.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        Mesh* mesh = Build(row.text);
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(name.rfind("VILS", 0), 0u) << name;
        ASSERT_EQ(mesh->getNumVerts(), 6 * row.segments);
        ASSERT_EQ(mesh->getNumFaces(), 8 * row.segments);
        EXPECT_EQ(mesh->CountBadIndices(), 0);
        // The box checks below fit only the corner's shape: the empty mesh has no extent, and the
        // single segment runs diagonally.
        if (row.segments != 2) continue;
        // The corner's segments reach past both of their points by the same small amount.
        const Box3 box = mesh->getBoundingBox(Matrix3());
        // Read off the mesh at the first point, x = 0, and then demanded at the other ends, so the
        // test fixes no exact size.
        const float r = -box.pmin.x;
        EXPECT_GT(r, 0);
        EXPECT_LT(r, 0.01f);
        EXPECT_NEAR(box.pmax.x, 1 + r, 1e-5);
        EXPECT_NEAR(box.pmax.y, 1 + r, 1e-5);
        EXPECT_NEAR(box.pmin.y, -r, 1e-5);
    }
}

// The list gives two segments in the first polyline and one in the second. PER_PART counts them 0,
// 1 and starts over at 0; PER_FACE gives 0, 0, 1; OVERALL gives one number to all three.
TEST_F(LineSet, PartsNumberSegmentsInEachPolylineAndFacesNumberPolylines) {
    const struct {
        const char* binding;
        bool firstTwoEqual, firstAndThirdEqual;
    } rows[] = {{"PER_PART", false, true}, {"PER_FACE", true, false}, {"OVERALL", true, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.binding);
        Mesh* mesh = Build(std::string("#VRML V1.0 ascii\nSeparator { ") + corner +
                           " Material { diffuseColor [1 0 0, 0 1 0, 0 0 1] } MaterialBinding { value " + row.binding +
                           " } IndexedLineSet { coordIndex [0, 1, 2, -1, 0, 2, -1] } }\n");
        ASSERT_NE(mesh, nullptr);
        ASSERT_EQ(mesh->getNumFaces(), 24);
        // With eight faces per prism, these are the first faces of the three segments. Only
        // equality is compared, so the actual ids may change.
        const int a = mesh->faces[0].getMatID(), b = mesh->faces[8].getMatID(), c = mesh->faces[16].getMatID();
        EXPECT_EQ(a == b, row.firstTwoEqual);
        EXPECT_EQ(a == c, row.firstAndThirdEqual);
    }
}

}  // namespace

namespace {

// The colour of each prism corner, three at the start of its segment and three at its end.
std::vector<Point3> CornerColours(const Mesh& mesh) {
    std::vector<Point3> colours;
    for (int v = 0; v < mesh.getNumVertCol(); ++v) colours.push_back(mesh.vertCol[v]);
    return colours;
}

const Point3 red(1, 0, 0), green(0, 1, 0), blue(0, 0, 1);

// An indexed list names a colour for each coordIndex entry: [2, 2, 0] colours the ends blue, blue,
// then blue, red. A number outside the colour list, such as 9 or -3 with two colours, falls back
// to the first colour. A list shorter than the coordinates, or a single colour, yields no vertex
// colours at all.
TEST_F(LineSet, VertexColoursFollowTheirPointsOrTheirIndexList) {
    const struct {
        const char* label;
        std::string text;
        std::vector<Point3> ends;  // the colours at the segments' ends, two per segment; none: no vertex colours
    } rows[] = {
        {"VRML 1.0 per vertex",
         "#VRML V1.0 ascii\nSeparator { " + corner +
             " Material { diffuseColor [1 0 0, 0 1 0, 0 0 1] } MaterialBinding { value PER_VERTEX }"
             " IndexedLineSet { coordIndex [0, 1, 2, -1] } }\n",
         {red, green, green, blue}},
        {"VRML 1.0 indexed",
         "#VRML V1.0 ascii\nSeparator { " + corner +
             " Material { diffuseColor [1 0 0, 0 1 0, 0 0 1] } MaterialBinding { value PER_VERTEX_INDEXED }"
             " IndexedLineSet { coordIndex [0, 1, 2, -1] materialIndex [2, 2, 0, -1] } }\n",
         {blue, blue, blue, red}},
        {"VRML 1.0 indexed list too short",
         "#VRML V1.0 ascii\nSeparator { " + corner +
             " Material { diffuseColor [1 0 0, 0 1 0, 0 0 1] } MaterialBinding { value PER_VERTEX_INDEXED }"
             " IndexedLineSet { coordIndex [0, 1, 2, -1] materialIndex [2, 2] } }\n",
         {}},
        {"VRML 1.0 colour numbers past the list",
         "#VRML V1.0 ascii\nSeparator { " + corner +
             " Material { diffuseColor [1 0 0, 0 1 0] } MaterialBinding { value PER_VERTEX_INDEXED }"
             " IndexedLineSet { coordIndex [0, 1, 2, -1] materialIndex [1, 9, -3, -1] } }\n",
         {green, red, red, red}},
        {"VRML 1.0 one colour",
         "#VRML V1.0 ascii\nSeparator { " + corner +
             " Material { diffuseColor [1 0 0] } MaterialBinding { value PER_VERTEX }"
             " IndexedLineSet { coordIndex [0, 1, 2, -1] } }\n",
         {}},
        {"VRML 2.0 per vertex",
         "#VRML V2.0 utf8\nShape { geometry IndexedLineSet { coord Coordinate { point [0 0 0, 1 0 0, 1 1 0] }"
         " color Color { color [1 0 0, 0 1 0, 0 0 1] } coordIndex [0, 1, 2] } }\n",
         {red, green, green, blue}},
        {"VRML 2.0 indexed",
         "#VRML V2.0 utf8\nShape { geometry IndexedLineSet { coord Coordinate { point [0 0 0, 1 0 0, 1 1 0] }"
         " color Color { color [1 0 0, 0 1 0, 0 0 1] } coordIndex [0, 1, 2, -1] colorIndex [1, 0, 2, -1] } }\n",
         {green, red, red, blue}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        Mesh* mesh = Build(row.text);
        ASSERT_NE(mesh, nullptr);
        ASSERT_EQ(mesh->getNumFaces(), 16);
        EXPECT_EQ(mesh->CountBadIndices(), 0);
        const std::vector<Point3> colours = CornerColours(*mesh);
        INode* node = ip->GetINodeByName(name.c_str());
        ASSERT_NE(node, nullptr);
        if (row.ends.empty()) {
            EXPECT_TRUE(colours.empty());
            EXPECT_EQ(mesh->getNumVertCol(), 0);
            continue;
        }
        ASSERT_EQ(colours.size(), 12u);
        ASSERT_EQ(mesh->vcFace.size(), 16u);
        // Colour faces must use the same indices as the geometry, or colour v below would not
        // belong to vertex v.
        for (int f = 0; f < 16; ++f)
            for (int k = 0; k < 3; ++k) EXPECT_EQ(mesh->vcFace[f].t[k], mesh->faces[f].v[k]);
        for (int v = 0; v < 12; ++v) {
            // Three corners share each end: vertices 6 to 8 give 2, the start of the second
            // segment, which is green in the first row.
            const Point3& want = row.ends[v / 3];
            EXPECT_NEAR(colours[v].x, want.x, 1e-5) << v;
            EXPECT_NEAR(colours[v].y, want.y, 1e-5) << v;
            EXPECT_NEAR(colours[v].z, want.z, 1e-5) << v;
        }
        EXPECT_EQ(node->VertexColorsShown(), 1);
    }
}

// Unlike colours, a short texture index list does not drop the data. With [1, 7] and two texture
// points, the first end takes point 1, 7 falls back to point 0, and the third end, which has no
// entry, takes point 0 as well.
TEST_F(LineSet, TextureVerticesComeFromTheTextureCoordinatesWithinTheirLists) {
    const std::string before = "#VRML V1.0 ascii\nSeparator { " + corner + " Texture2 { filename \"wood.png\" } ";
    const struct {
        const char* label;
        std::string fields;
        std::vector<std::pair<float, float>> ends;  // two per segment; none: no texture vertices
    } rows[] = {
        {"indexed",
         "TextureCoordinate2 { point [0 0, 1 0, 1 1] } IndexedLineSet { coordIndex [0, 1, 2, -1] textureCoordIndex "
         "[0, 1, 2, -1] }",
         {{0, 0}, {1, 0}, {1, 0}, {1, 1}}},
        {"numbers outside the lists",
         "TextureCoordinate2 { point [0.5 0.5, 1 0] } IndexedLineSet { coordIndex [0, 1, 2, -1] textureCoordIndex "
         "[1, 7] }",
         {{1, 0}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}}},
        {"moved by the texture transformation",
         "Texture2Transform { translation 0.25 0 } TextureCoordinate2 { point [0 0, 1 0, 1 1] } IndexedLineSet { "
         "coordIndex [0, 1, 2, -1] textureCoordIndex [0, 1, 2, -1] }",
         {{0.25f, 0}, {1.25f, 0}, {1.25f, 0}, {1.25f, 1}}},
        {"no texture coordinates", "IndexedLineSet { coordIndex [0, 1, 2, -1] textureCoordIndex [0, 1, 2, -1] }", {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        Mesh* mesh = Build(before + row.fields + " }\n");
        ASSERT_NE(mesh, nullptr);
        ASSERT_EQ(mesh->getNumFaces(), 16);
        EXPECT_EQ(mesh->CountBadIndices(), 0);
        if (row.ends.empty()) {
            EXPECT_EQ(mesh->getNumTVerts(), 0);
            continue;
        }
        ASSERT_EQ(mesh->getNumTVerts(), 12);
        ASSERT_EQ(mesh->getNumTVFaces(), 16);
        for (int v = 0; v < 12; ++v) {
            EXPECT_NEAR(mesh->tVerts[v].x, row.ends[v / 3].first, 1e-5) << v;
            EXPECT_NEAR(mesh->tVerts[v].y, row.ends[v / 3].second, 1e-5) << v;
        }
    }
}

// The transformation goes to the node; the mesh keeps the shape's own coordinates.
TEST_F(LineSet, LinesAndPointsKeepTheirCoordinatesUnderTheNodesTransform) {
    for (const char* shape : {"IndexedLineSet { coordIndex [0, 1] }", "PointSet { }"}) {
        SCOPED_TRACE(shape);
        Mesh* mesh = Build(
            "#VRML V1.0 ascii\nSeparator { Translation { translation 5 0 0 } Scale { scaleFactor 2 2 2 } "
            "Coordinate3 { point [0 0 0, 1 0 0] } " +
            std::string(shape) + " }\n");
        ASSERT_NE(mesh, nullptr);
        const Box3 box = mesh->getBoundingBox(Matrix3());
        // Baked into the mesh, the transform would have put these x values near 5 and 7.
        EXPECT_LT(box.pmin.x, 0.05f);
        EXPECT_GT(box.pmax.x, 0.95f);
        EXPECT_LT(box.pmax.x, 1.05f);
        const Matrix3 tm = ip->GetINodeByName(name.c_str())->GetNodeTM(0);
        const Point3 one = Point3(1, 0, 0) * tm, origin = Point3(0, 0, 0) * tm;
        // The matrix takes x = 0 to 5 and x = 1 to 5 + 2 * 1 = 7. The scale must not reach the
        // translation, which would put the origin at 10.
        EXPECT_NEAR(Length(one - origin), 2, 1e-5);
        EXPECT_NEAR(Length(origin), 5, 1e-5);
    }
}

// A set of more thin solids than a shape may hold is left out with a logged error.
TEST_F(LineSet, SetsTooLargeAreLeftOutWithAnError) {
    std::string indices, points;
    // Alternating indices keep neighbours different, so one polyline makes 699,999 segments, or
    // 4,199,994 vertices at six each. The 1,050,000 points below make 4,200,000 at four each.
    for (int i = 0; i < 700000; ++i) indices += i % 2 ? "1," : "0,";
    for (int i = 0; i < 1050000; ++i) points += "0 0 0,";
    const struct {
        const char* label;
        std::string text;
    } rows[] = {
        {"line set",
         "#VRML V1.0 ascii\nSeparator { " + corner + " IndexedLineSet { coordIndex [" + indices + "] } }\n"},
        {"point set", "#VRML V1.0 ascii\nSeparator { Coordinate3 { point [" + points + "] } PointSet { } }\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        // Without this, the line set's error would still be in the log and satisfy the check for
        // the point set.
        standin::TheSystemLog()->Clear();
        EXPECT_EQ(Build(row.text), nullptr);
        bool logged = false;
        for (const LogSysEntry& e : LogEntries()) logged |= e.text.find("vertices was left out") != std::string::npos;
        EXPECT_TRUE(logged);
    }
}

}  // namespace
