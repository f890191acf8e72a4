// The measuring pass over generated and primitive shapes: each adds its points to the scene's
// bounds and its share to the point count, which together size the thin solids of line sets.

#include <cmath>

#include "importfixture.h"

namespace {

class Measuring : public ImportFixture {};

TEST_F(Measuring, ShapesSizeTheLinesBesideThem) {
    const std::string v1 = "#VRML V1.0 ascii\nSeparator { Coordinate3 { point [0 0 0, 1 0 0] } IndexedLineSet { "
                           "coordIndex [0, 1] } ",
                      v2 = "#VRML V2.0 utf8\nShape { geometry IndexedLineSet { coord Coordinate { point [0 0 0, 1 0 "
                           "0] } coordIndex [0, 1] } }\nShape { geometry ";
    const struct {
        const char* label;
        std::string text;
        double diagonal;
        int points;
    } rows[] = {
        {"cube", v1 + "Cube { width 200 } }", std::sqrt(200.0 * 200 + 8), 6},
        {"cylinder", v1 + "Cylinder { radius 100 } }", std::sqrt(2 * 200.0 * 200 + 4), 17},
        {"cone", v1 + "Cone { bottomRadius 100 } }", std::sqrt(2 * 200.0 * 200 + 4), 16},
        {"sphere", v1 + "Sphere { radius 100 } }", std::sqrt(3 * 200.0 * 200), 26},
        {"box", v2 + "Box { size 200 2 2 } }", std::sqrt(200.0 * 200 + 8), 6},
        {"grid", v2 + "ElevationGrid { xDimension 3 zDimension 3 xSpacing 50 zSpacing 50 height [0 0 0 0 10 0] } }",
         std::sqrt(2 * 100.0 * 100 + 100), 4},
        {"extrusion", v2 + "Extrusion { spine [0 0 0, 0 100 0] } }", std::sqrt(100.0 * 100 + 8), 4},
        {"unusable sizes", v1 + "Sphere { radius 0 } Cube { width 0 } }", 1, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        ASSERT_EQ(ImportText(row.text + "\n"), 1);
        Mesh* mesh = nullptr;
        for (INode* node : ip->AllNodes())
            if (std::string(node->GetNodeName()).rfind("VILS", 0) == 0)
                mesh = &static_cast<TriObject*>(node->GetNodeObject())->mesh;
        ASSERT_NE(mesh, nullptr);
        ASSERT_EQ(mesh->getNumVerts(), 6);
        // Along X the prism's first corner stands r off the axis in +Z.
        const double r = row.points > 0 ? 0.002 * row.diagonal / std::sqrt(double(row.points)) : 0.002;
        EXPECT_NEAR(mesh->getBoundingBox(Matrix3()).pmax.z, r, 1e-4 * r);
    }
}

}  // namespace
