// Elevation grids into meshes: a vertex per grid point numbered down the columns, two faces per
// square with the diagonal hidden, the winding the shape hints ask for, colours and texture
// coordinates, and hostile sizes and lists that build nothing or read within bounds.

#include "importfixture.h"
#include "meshchecks.h"

namespace {

// Build imports a file of one Shape holding an ElevationGrid and returns the mesh of the first
// triangle object in the scene, keeping its node for the tests that read its name, material or
// colour flag. A second Build in one test counts on the import having replaced the scene, since
// the search stops at the first mesh it meets.
class ElevationGrid : public ImportFixture {
protected:
    Mesh* Build(const std::string& fields, const std::string& appearance = "") {
        EXPECT_EQ(
            ImportText("#VRML V2.0 utf8\nShape { " + appearance + " geometry ElevationGrid { " + fields + " } }\n"), 1);
        for (INode* node : ip->AllNodes())
            if (auto* tri = dynamic_cast<TriObject*>(node->GetNodeObject())) {
                // The loop variable hides the member of the same name, so the member needs this->.
                this->node = node;
                return &tri->mesh;
            }
        // Here node is the member again; clearing it keeps a test from reading the node of an
        // earlier Build when nothing was built.
        node = nullptr;
        return nullptr;
    }
    INode* node = nullptr;
};

// Heights run along x first and vertices along z first: point (x, z) is list entry x + 2z but
// vertex 2x + z, so entries 1 and 2 change places.
const std::string square = "xDimension 2 zDimension 2 xSpacing 2 zSpacing 3 height [0, 1, 2, 3]";
const std::string texture = "appearance Appearance { texture ImageTexture { url \"ground.png\" } }";

TEST_F(ElevationGrid, ASquareGivesTwoFacesWithTheDiagonalHidden) {
    Mesh* mesh = Build(square);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(std::string(node->GetNodeName()).rfind("VElev", 0), 0u) << node->GetNodeName();
    ASSERT_EQ(mesh->getNumVerts(), 4);
    ASSERT_EQ(mesh->getNumFaces(), 2);
    // Vertex 1 is grid point (0, 1), with the height of list entry 2.
    EXPECT_EQ(mesh->verts[1], Point3(0, 2, 3));
    EXPECT_EQ(mesh->verts[2], Point3(2, 1, 0));
    // In both faces the third edge, from corner 2 back to corner 0, is the diagonal between
    // vertices 0 and 3, so that is the edge to be hidden. Face 0, 1, 3 has its normal along (-3,
    // 6, -4), which points up.
    const DWORD corners[2][3] = {{0, 1, 3}, {3, 2, 0}};
    for (int f = 0; f < 2; ++f) {
        for (int k = 0; k < 3; ++k) EXPECT_EQ(mesh->faces[f].v[k], corners[f][k]) << f;
        EXPECT_TRUE(mesh->faces[f].getEdgeVis(0));
        EXPECT_TRUE(mesh->faces[f].getEdgeVis(1));
        EXPECT_FALSE(mesh->faces[f].getEdgeVis(2));
        EXPECT_GT(mesh->getFaceNormal(f).y, 0);
    }
}

TEST_F(ElevationGrid, SolidAndOrderingChooseTheWindingAndTheTwoSidedFlag) {
    const struct {
        const char* fields;
        // Whether the faces look towards +Y. With ccw FALSE they turn down in a solid grid; with
        // solid FALSE they stay up whatever ccw says, and the material is two-sided instead.
        bool up;
        int twoSided;
    } rows[] = {
        {"", true, 0},
        {"solid TRUE ccw FALSE", false, 0},
        {"solid FALSE", true, 1},
        {"solid FALSE ccw FALSE", true, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.fields);
        // No heights are given, so the grid lies flat and each normal is straight up or down. 3 by
        // 2 points make two squares, hence four faces.
        Mesh* mesh = Build("xDimension 3 zDimension 2 " + std::string(row.fields));
        ASSERT_NE(mesh, nullptr);
        ASSERT_EQ(mesh->getNumFaces(), 4);
        for (int f = 0; f < 4; ++f) EXPECT_EQ(mesh->getFaceNormal(f).y > 0, row.up) << f;
        const MeshReport report = CheckMesh(*mesh);
        EXPECT_TRUE(report.oriented);
        auto* material = dynamic_cast<StdMat*>(node->GetNodeMaterial());
        ASSERT_NE(material, nullptr);
        EXPECT_EQ(material->MaterialOption(), row.twoSided);
    }
}

// The default coordinates run from 1 down to 0 along z, so vertex 0 gets (0, 1). Listed ones are
// taken unturned, by list entry: vertex 1 reads entry 2, vertex 2 reads entry 1, and vertex 3
// reads entry 3, which is past the three points and gives the first again.
TEST_F(ElevationGrid, TextureCoordinatesSpanTheGridOrComeFromTheList) {
    const struct {
        const char* label;
        std::string fields;
        std::vector<std::pair<float, float>> uv;  // by vertex
    } rows[] = {
        {"default", square, {{0, 1}, {0, 0}, {1, 1}, {1, 0}}},
        {"listed, repeated past the list",
         square + " texCoord TextureCoordinate { point [0.5 0.5, 0.25 0.75, 1 1] }",
         {{0.5f, 0.5f}, {1, 1}, {0.25f, 0.75f}, {0.5f, 0.5f}}},
        {"a list without points",
         square + " texCoord TextureCoordinate { point [] }",
         {{0, 1}, {0, 0}, {1, 1}, {1, 0}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        Mesh* mesh = Build(row.fields, texture);
        ASSERT_NE(mesh, nullptr);
        ASSERT_EQ(mesh->getNumTVerts(), 4);
        ASSERT_EQ(mesh->getNumTVFaces(), 2);
        for (int v = 0; v < 4; ++v) {
            EXPECT_FLOAT_EQ(mesh->tVerts[v].x, row.uv[v].first) << v;
            EXPECT_FLOAT_EQ(mesh->tVerts[v].y, row.uv[v].second) << v;
        }
        EXPECT_EQ(mesh->CountBadIndices(), 0);
    }
}

TEST_F(ElevationGrid, ColoursGoToPointsOrToSquares) {
    const std::string colours = " color Color { color [1 0 0, 0 1 0, 0 0 1, 1 1 0] }";
    Mesh* mesh = Build(square + colours);
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->getNumVertCol(), 4);
    EXPECT_EQ(node->VertexColorsShown(), 1);
    // Grid point (1, 0) is vertex 2 and list entry 1.
    EXPECT_EQ(mesh->vertCol[2], Point3(0, 1, 0));
    EXPECT_EQ(mesh->vertCol[1], Point3(0, 0, 1));

    // Two squares with a colour each: the colour is carried by the material ID that both faces of
    // a square share, and no vertex colours are made.
    mesh = Build("xDimension 3 zDimension 2 colorPerVertex FALSE" + colours);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->getNumVertCol(), 0);
    ASSERT_EQ(mesh->getNumFaces(), 4);
    EXPECT_EQ(mesh->faces[0].getMatID(), mesh->faces[1].getMatID());
    EXPECT_NE(mesh->faces[0].getMatID(), mesh->faces[2].getMatID());
    EXPECT_NE(dynamic_cast<MultiMtl*>(node->GetNodeMaterial()), nullptr);
}

// 65536 x 65537 is 2^32 + 65536, which a 32-bit product would cut down to a modest 65536. Sizes
// that leave no square build nothing as well, but without a message.
TEST_F(ElevationGrid, HostileSizesAndListsBuildNothingOrReadWithinBounds) {
    const struct {
        const char* label;
        std::string fields;
        int vertices;  // 0: nothing built
        bool logged;
    } rows[] = {
        {"too many points", "xDimension 100000 zDimension 100000 height [1, 2, 3, 4]", 0, true},
        {"a product past an int", "xDimension 65536 zDimension 65537", 0, true},
        {"negative dimension", "xDimension -4 zDimension 3", 0, false},
        {"one row", "xDimension 5 zDimension 1", 0, false},
        {"short height list", "xDimension 3 zDimension 3 height [5]", 9, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        // Otherwise the message of an earlier row would count for this one.
        standin::TheSystemLog()->Clear();
        Mesh* mesh = Build(row.fields);
        if (row.vertices == 0) {
            EXPECT_EQ(mesh, nullptr);
        } else {
            ASSERT_NE(mesh, nullptr);
            ASSERT_EQ(mesh->getNumVerts(), row.vertices);
            EXPECT_EQ(mesh->verts[0].y, 5);
            // Heights past the end of the list are 0; the list is not repeated as texture
            // coordinates are.
            for (int v = 1; v < row.vertices; ++v) EXPECT_EQ(mesh->verts[v].y, 0) << v;
        }
        bool logged = false;
        for (const LogSysEntry& e : LogEntries()) logged |= e.text.find("vertices was left out") != std::string::npos;
        EXPECT_EQ(logged, row.logged);
    }
}

}  // namespace
