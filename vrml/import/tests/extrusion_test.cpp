// Extrusions into meshes: the cross-section in the frame of each spine point, sides and caps
// facing outward for a counter-clockwise cross-section, whichever way the spine runs, and
// degenerate spines, cross-sections and sizes that give no NaN and build nothing when too large.

#include <cmath>
#include <sstream>

#include "importfixture.h"
#include "meshchecks.h"

namespace {

// Build imports a file of one Shape holding an Extrusion and returns its mesh, or null with node
// cleared when nothing was built. The tests rely on the order inside the mesh: vertices ring by
// ring along the spine and then the caps, faces of the sides first, then of the begin cap, then of
// the end cap.
class Extrusion : public ImportFixture {
protected:
    Mesh* Build(const std::string& fields, const std::string& appearance = "") {
        EXPECT_EQ(ImportText("#VRML V2.0 utf8\nShape { " + appearance + " geometry Extrusion { " + fields + " } }\n"),
                  1);
        for (INode* node : ip->AllNodes())
            if (auto* tri = dynamic_cast<TriObject*>(node->GetNodeObject())) {
                this->node = node;
                return &tri->mesh;
            }
        node = nullptr;
        return nullptr;
    }
    INode* node = nullptr;
};

// The mean normal of faces [first, first + count).
Point3 MeanNormal(const Mesh& mesh, int first, int count) {
    Point3 sum(0, 0, 0);
    for (int f = first; f < first + count; ++f) sum = sum + mesh.getFaceNormal(f);
    // count must not be 0. The mean of unit normals has length 1 just when they all agree, so a
    // single face turned the wrong way shows.
    return sum / float(count);
}

TEST_F(Extrusion, TheDefaultIsAClosedSquarePrismWithCapsFacingOut) {
    Mesh* mesh = Build("");
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(std::string(node->GetNodeName()).rfind("VExtr", 0), 0u) << node->GetNodeName();
    // Five cross-section points on two rings make 10 side vertices, and each cap has 7 of its own,
    // 24 in all. The four sides give faces 0 to 7, then each cap adds four.
    ASSERT_EQ(mesh->getNumVerts(), 24);
    ASSERT_EQ(mesh->getNumFaces(), 16);
    const MeshReport report = CheckMesh(*mesh);
    EXPECT_TRUE(report.closed);
    // A 2 by 2 square along a spine of length 1.
    EXPECT_NEAR(report.volume, 4.0, 1e-4);
    const Point3 begin = MeanNormal(*mesh, 8, 4), end = MeanNormal(*mesh, 12, 4);
    EXPECT_NEAR(begin.y, -1, 1e-5);
    EXPECT_NEAR(end.y, 1, 1e-5);
    // Only the rims of the caps show.
    for (int f = 8; f < 16; ++f) {
        int shown = 0;
        for (int k = 0; k < 3; ++k) shown += mesh->faces[f].getEdgeVis(k);
        EXPECT_EQ(shown, 1) << f;
    }
    EXPECT_EQ(dynamic_cast<StdMat*>(node->GetNodeMaterial())->MaterialOption(), 0);
}

TEST_F(Extrusion, SpinesEveryWayGiveOutwardSolids) {
    // An octagon listed in the same direction as the default square, its first point repeated at
    // the end to close it.
    const std::string circle =
        "crossSection [1 0, 0.7071 -0.7071, 0 -1, -0.7071 -0.7071, -1 0, -0.7071 0.7071, 0 1, 0.7071 0.7071, 1 0]";
    // The volumes are cross-section area times spine length: the default square has area 4, so a
    // spine of length 3 gives 12. The octagon of radius 1 has area 8 * 0.5 * sin(45 degrees),
    // about 2.828.
    const struct {
        const char* label;
        std::string fields;
        double volume;  // 0: positive, not checked further; negative: an open shape
    } rows[] = {
        {"up", "spine [0 0 0, 0 2 0]", 8},
        {"down", "spine [0 0 0, 0 -2 0]", 8},
        {"along +X", "spine [0 0 0, 3 0 0]", 12},
        {"along -Z", "spine [1 1 1, 1 1 -2]", 12},
        {"straight in three points", "spine [0 0 0, 0 1 0, 0 3 0]", 12},
        {"bent", "spine [0 0 0, 0 2 0, 2 2 0]", 0},
        {"bent downwards", "spine [0 0 0, 0 -2 0, 2 -3 1, 2 -5 1]", 0},
        {"scaled alternately", "spine [0 0 0, 0 1 0, 0 2 0, 0 3 0] scale [1 1, 2 2]", 0},
        {"turned", "spine [0 0 0, 0 1 0] orientation [0 1 0 0.5]", 4},
        {"round", "spine [0 0 0, 0 1 0] " + circle, 2.828},
        {"open cross-section", "spine [0 0 0, 0 1 0] crossSection [1 1, 1 -1, -1 -1, -1 1]", -1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        Mesh* mesh = Build(row.fields);
        ASSERT_NE(mesh, nullptr);
        const MeshReport report = CheckMesh(*mesh);
        EXPECT_TRUE(report.finite);
        EXPECT_EQ(report.badIndices, 0);
        EXPECT_EQ(report.degenerate, 0);
        EXPECT_TRUE(report.oriented);
        // An open cross-section leaves one side open between its ends.
        EXPECT_EQ(report.closed, row.volume >= 0);
        if (row.volume >= 0) {
            // The volume is signed: the clockwise test below gets -4 from the default prism, so a
            // positive one means that the faces look outward.
            EXPECT_GT(report.volume, 0);
        }
        if (row.volume > 0) {
            // The tolerance grows with the volume and leaves room for the rounded 0.7071 and
            // 2.828.
            EXPECT_NEAR(report.volume, row.volume, 1e-3 * row.volume);
        }
    }
}

TEST_F(Extrusion, TheFrameFollowsTheSpine) {
    // Along +X the cross-section lies in the plane x = 0 at the first spine point, its +Y along +X.
    Mesh* mesh = Build("spine [0 0 0, 3 0 0]");
    ASSERT_NE(mesh, nullptr);
    // Each ring has five vertices, so ring s starts at 5 * s and the second one at 5.
    for (int k = 0; k < 5; ++k) {
        EXPECT_NEAR(mesh->verts[k].x, 0, 1e-6) << k;
        EXPECT_NEAR(mesh->verts[5 + k].x, 3, 1e-6) << k;
    }
    // Two scales on four spine points alternate.
    mesh = Build("spine [0 0 0, 0 1 0, 0 2 0, 0 3 0] scale [1 1, 2 3] beginCap FALSE endCap FALSE");
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->getNumVerts(), 20);
    // The first cross-section point is (1, 1), so its offsets from the spine are the scale itself:
    // 1 and 1 on even rings, 2 and 3 on odd ones. The absolute value leaves open which way the
    // axes of the frame point.
    for (int s = 0; s < 4; ++s) {
        EXPECT_NEAR(std::fabs(mesh->verts[5 * s].x), s % 2 ? 2 : 1, 1e-5) << s;
        EXPECT_NEAR(std::fabs(mesh->verts[5 * s].z), s % 2 ? 3 : 1, 1e-5) << s;
    }
    // A closed spine gives the same frame at both ends: the first and last rings meet.
    mesh = Build("spine [1 0 0, 0 0 1, -1 0 0, 0 0 -1, 1 0 0] beginCap FALSE endCap FALSE");
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->getNumVerts(), 25);
    // With both caps off the 25 vertices are the five rings alone, and the last ring starts at 20.
    for (int k = 0; k < 5; ++k) {
        EXPECT_NEAR(mesh->verts[k].x, mesh->verts[20 + k].x, 1e-5) << k;
        EXPECT_NEAR(mesh->verts[k].y, mesh->verts[20 + k].y, 1e-5) << k;
        EXPECT_NEAR(mesh->verts[k].z, mesh->verts[20 + k].z, 1e-5) << k;
    }
    EXPECT_TRUE(CheckMesh(*mesh).oriented);
}

// Far from the origin, the caps' spare vertices stay on the shape, so that its box does too.
TEST_F(Extrusion, TheMeshsBoxStaysRoundTheShape) {
    for (const char* cross : {"[1 1, 1 -1, -1 -1, -1 1, 1 1]", "[1 1, 1 -1, -1 -1, -1 1]"}) {
        SCOPED_TRACE(cross);
        Mesh* mesh = Build("spine [10 10 10, 10 12 10] crossSection " + std::string(cross));
        ASSERT_NE(mesh, nullptr);
        const Box3 box = mesh->getBoundingBox(Matrix3());
        // The square reaches 1 to each side of the spine at x = z = 10. A spare vertex left at the
        // origin would pull pmin down to 0.
        EXPECT_EQ(box.pmin, Point3(9, 10, 9));
        EXPECT_EQ(box.pmax, Point3(11, 12, 11));
    }
}

// Here ccw FALSE reverses the faces although the shape is not solid, unlike in an elevation grid.
// The volume of the same prism turns from 4 to -4.
TEST_F(Extrusion, ClockwiseReversesSidesAndCapsAndMakesItTwoSidedWhenNotSolid) {
    Mesh* mesh = Build("ccw FALSE solid FALSE");
    ASSERT_NE(mesh, nullptr);
    const MeshReport report = CheckMesh(*mesh);
    EXPECT_TRUE(report.closed);
    EXPECT_NEAR(report.volume, -4.0, 1e-4);
    // Reversing a face moves its edges to other places in it, so the visible flag has to move
    // along for the rim to stay the one edge shown.
    for (int f = 8; f < 16; ++f) {
        int shown = 0;
        for (int k = 0; k < 3; ++k) shown += mesh->faces[f].getEdgeVis(k);
        EXPECT_EQ(shown, 1) << f;
    }
    EXPECT_EQ(dynamic_cast<StdMat*>(node->GetNodeMaterial())->MaterialOption(), 1);
}

TEST_F(Extrusion, TextureVerticesRunAlongTheSidesAndSpanTheCaps) {
    Mesh* mesh = Build("crossSection [0 0, 4 0, 4 2, 0 2, 0 0]",
                       "appearance Appearance { texture ImageTexture { url \"bark.png\" } }");
    ASSERT_NE(mesh, nullptr);
    // Two rings of 5 and then 7 for each cap, so the begin cap starts at 10.
    ASSERT_EQ(mesh->getNumTVerts(), 24);
    ASSERT_EQ(mesh->getNumTVFaces(), 16);
    // Entry 7 is point 2 of the second ring: two of four steps, and 6 of the 12 units, round the
    // cross-section, at the far end of the spine.
    EXPECT_EQ(mesh->tVerts[7], Point3(0.5f, 1, 0));
    // The caps map by the longer side: (4, 2) is (1, 0.5); the centre is the point (0, 0).
    EXPECT_EQ(mesh->tVerts[10 + 2], Point3(1, 0.5f, 0));
    EXPECT_EQ(mesh->tVerts[10 + 6], Point3(0, 0, 0));
    EXPECT_EQ(mesh->CountBadIndices(), 0);
}

// The last row asks for 2100 points on 2000 rings, 4.2 million side vertices, and is the one row
// refused with a message. Too few points to make a side build nothing quietly.
TEST_F(Extrusion, DegenerateOrHugeInputsGiveNoNaNOrNothing) {
    std::ostringstream huge;
    huge << "crossSection [";
    // The comma left after the last point does no harm, since VRML reads commas as white space.
    for (int k = 0; k < 2100; ++k) huge << k << " 0, ";
    huge << "] spine [";
    for (int s = 0; s < 2000; ++s) huge << "0 " << s << " 0, ";
    huge << "]";
    const struct {
        const char* label;
        std::string fields;
        bool built, logged;
    } rows[] = {
        {"ends that meet", "spine [0 0 0, 0 1 0, 0 0 0]", true, false},
        {"all spine points at one place", "spine [1 1 1, 1 1 1, 1 1 1]", true, false},
        {"cross-section of one point", "crossSection [1 1, 1 1, 1 1]", true, false},
        {"one spine point", "spine [0 0 0]", false, false},
        {"one cross-section point", "crossSection [1 1]", false, false},
        {"too many vertices", huge.str(), false, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        standin::TheSystemLog()->Clear();
        // The texture makes the importer work out texture coordinates too, which the checks below
        // need.
        Mesh* mesh = Build(row.fields, "appearance Appearance { texture ImageTexture { url \"bark.png\" } }");
        EXPECT_EQ(mesh != nullptr, row.built);
        if (mesh) {
            EXPECT_TRUE(CheckMesh(*mesh).finite);
            EXPECT_EQ(mesh->CountBadIndices(), 0);
            // A spine or cross-section of no length would give NaN here if a distance were divided
            // by the total without a check.
            for (const Point3& t : mesh->tVerts) EXPECT_TRUE(std::isfinite(t.x) && std::isfinite(t.y));
        }
        bool logged = false;
        for (const LogSysEntry& e : LogEntries()) logged |= e.text.find("vertices was left out") != std::string::npos;
        EXPECT_EQ(logged, row.logged);
    }
}

}  // namespace
