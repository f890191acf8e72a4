// Line sets into meshes: a thin prism per segment reaching past its points, material numbers by
// part or by polyline, and indices past the coordinate list standing for the first coordinate.

#include "importfixture.h"

namespace {

class LineSet : public ImportFixture {
protected:
    Mesh* Build(const std::string& text) {
        EXPECT_EQ(ImportText(text), 1);
        for (INode* node : ip->AllNodes())
            if (auto* tri = dynamic_cast<TriObject*>(node->GetNodeObject())) {
                name = node->GetNodeName();
                return &tri->mesh;
            }
        return nullptr;
    }
    std::string name;
};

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
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        Mesh* mesh = Build(row.text);
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(name.rfind("VILS", 0), 0u) << name;
        ASSERT_EQ(mesh->getNumVerts(), 6 * row.segments);
        ASSERT_EQ(mesh->getNumFaces(), 8 * row.segments);
        EXPECT_EQ(mesh->CountBadIndices(), 0);
        if (row.segments != 2) continue;
        // The corner's segments reach past both of their points by the same small amount.
        const Box3 box = mesh->getBoundingBox(Matrix3());
        const float r = -box.pmin.x;
        EXPECT_GT(r, 0);
        EXPECT_LT(r, 0.01f);
        EXPECT_NEAR(box.pmax.x, 1 + r, 1e-5);
        EXPECT_NEAR(box.pmax.y, 1 + r, 1e-5);
        EXPECT_NEAR(box.pmin.y, -r, 1e-5);
    }
}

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
        const int a = mesh->faces[0].getMatID(), b = mesh->faces[8].getMatID(), c = mesh->faces[16].getMatID();
        EXPECT_EQ(a == b, row.firstTwoEqual);
        EXPECT_EQ(a == c, row.firstAndThirdEqual);
    }
}

}  // namespace
