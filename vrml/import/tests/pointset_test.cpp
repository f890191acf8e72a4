// Point sets into meshes: a closed tetrahedron per point from the first point asked for, within
// the coordinate list, each with the material of its colour entry.

#include <set>

#include "importfixture.h"

namespace {

class PointSet : public ImportFixture {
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

const std::string tenPoints =
    "Coordinate3 { point [0 0 0, 1 0 0, 2 0 0, 3 0 0, 4 0 0, 5 0 0, 6 0 0, 7 0 0, 8 0 0, 9 0 0] }";

TEST_F(PointSet, FirstPointAndCountChooseTheCoordinates) {
    const struct {
        const char* fields;
        int first, count;
    } rows[] = {
        {"startIndex 2 numPoints 3", 2, 3},  {"startIndex 2 numPoints -1", 2, 8}, {"startIndex 0 numPoints 100", 0, 10},
        {"startIndex -3 numPoints 2", 0, 2}, {"startIndex 20 numPoints 3", 0, 0}, {"", 0, 10},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.fields);
        Mesh* mesh = Build("#VRML V1.0 ascii\nSeparator { " + tenPoints + " PointSet { " + row.fields + " } }\n");
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(name.rfind("VPtS", 0), 0u) << name;
        ASSERT_EQ(mesh->getNumVerts(), 4 * row.count);
        ASSERT_EQ(mesh->getNumFaces(), 4 * row.count);
        EXPECT_EQ(mesh->CountBadIndices(), 0);
        // The first corner of each tetrahedron stands straight above its point.
        for (int k = 0; k < row.count; ++k) {
            EXPECT_FLOAT_EQ(mesh->verts[4 * k].x, float(row.first + k));
            EXPECT_GT(mesh->verts[4 * k].y, 0);
        }
    }
}

TEST_F(PointSet, EachColourEntryGivesItsPointsMaterial) {
    Mesh* mesh = Build(
        "#VRML V2.0 utf8\nShape { geometry PointSet { coord Coordinate { point [0 0 0, 1 0 0, 2 0 0] }"
        " color Color { color [1 0 0, 0 1 0, 0 0 1] } } }\n");
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->getNumFaces(), 12);
    std::set<int> ids;
    for (int k = 0; k < 3; ++k) {
        for (int f = 1; f < 4; ++f) EXPECT_EQ(mesh->faces[4 * k + f].getMatID(), mesh->faces[4 * k].getMatID());
        ids.insert(mesh->faces[4 * k].getMatID());
    }
    EXPECT_EQ(ids.size(), 3u);
}

// Without a Material there is no surface to find: every face takes the first material id.
TEST_F(PointSet, WithoutAMaterialEveryFaceTakesTheFirstId) {
    for (const char* binding : {"OVERALL", "PER_PART"}) {
        SCOPED_TRACE(binding);
        Mesh* mesh = Build("#VRML V1.0 ascii\nSeparator { MaterialBinding { value " + std::string(binding) + " } " +
                           tenPoints + " PointSet { numPoints 2 } }\n");
        ASSERT_NE(mesh, nullptr);
        ASSERT_EQ(mesh->getNumFaces(), 8);
        for (const Face& f : mesh->faces) EXPECT_EQ(f.getMatID(), 0);
    }
}

}  // namespace
