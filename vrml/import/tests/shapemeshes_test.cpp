// Every mesh the generated and primitive shapes make, in both versions and with "Create
// Primitives" off: finite vertices, indices within their arrays, faces that agree on their
// winding, closed where the shape is closed and then enclosing a positive volume.

#include "importfixture.h"
#include "meshchecks.h"

namespace {

class ShapeMeshes : public ImportFixture {};

TEST_F(ShapeMeshes, EveryShapeMeshIsSoundAndOutward) {
    // Each prefix leaves its outer brace open, so every row's text must close it, which is why the
    // rows end in one brace more than their shape needs.
    const std::string v1 = "#VRML V1.0 ascii\nSeparator { ", v2 = "#VRML V2.0 utf8\nShape { geometry ";
    // Five points shared by the VRML 1.0 line and point rows. PointSet with startIndex 1 starts at
    // the second point and so leaves four.
    const std::string lines = "Coordinate3 { point [0 0 0, 1 0 0, 1 1 0, 0 1 1, 0 0 5] } ";
    const struct {
        const char* label;
        std::string text;
        // Whether the mesh must have no open edge. The two grids are open sheets, so they expect
        // false.
        bool closed;
    } rows[] = {
        {"line set", v1 + lines + "IndexedLineSet { coordIndex [0, 1, 2, 3, -1, 4, 0] } }", true},
        {"line set with a repeated point", v1 + lines + "IndexedLineSet { coordIndex [0, 0, 1, 1, 4] } }", true},
        {"coloured line set",
         v2 + "IndexedLineSet { coord Coordinate { point [0 0 0, 0 3 0, 2 2 2] } color Color { color [1 0 0, 0 1 "
              "0] } coordIndex [0, 1, 2, 0] colorIndex [0, 1, 0, 1] } }",
         true},
        {"point set", v1 + lines + "PointSet { startIndex 1 } }", true},
        {"point set of VRML 2.0", v2 + "PointSet { coord Coordinate { point [0 0 0, 5 5 5, -1 2 0] } } }", true},
        {"grid", v2 + "ElevationGrid { xDimension 4 zDimension 3 height [0 1 2 3 1 2 3 0 2 3 0 1] } }", false},
        {"clockwise grid", v2 + "ElevationGrid { xDimension 3 zDimension 5 ccw FALSE xSpacing 0.5 } }", false},
        {"extrusion", v2 + "Extrusion { } }", true},
        {"bent extrusion", v2 + "Extrusion { spine [0 0 0, 0 1 0, 1 2 0, 2 2 1] scale [1 1, 0.5 0.5, 2 1, 1 1] } }",
         true},
        {"extrusion down", v2 + "Extrusion { spine [0 3 0, 0 0 0] } }", true},
        {"cube", v1 + "Cube { width 3 } }", true},
        {"box", v2 + "Box { size 1 2 3 } }", true},
        {"cylinder", v1 + "Cylinder { radius 2 } }", true},
        {"cylinder of VRML 2.0", v2 + "Cylinder { height 0.5 } }", true},
        {"cone", v1 + "Cone { height 4 } }", true},
        {"cone of VRML 2.0", v2 + "Cone { bottomRadius 3 } }", true},
        {"sphere", v1 + "Sphere { radius 3 } }", true},
        {"sphere of VRML 2.0", v2 + "Sphere { } }", true},
    };
    // With primitives off the shapes arrive as triangle meshes, which the cast to TriObject below
    // depends on.
    createPrimitives = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        ASSERT_EQ(ImportText(row.text + "\n"), 1);
        Mesh* mesh = nullptr;
        // Nodes holding other objects fail the cast and are passed over. If several meshes were
        // found, the last one would be checked.
        for (INode* node : ip->AllNodes())
            if (auto* tri = dynamic_cast<TriObject*>(node->GetNodeObject())) mesh = &tri->mesh;
        // The ASSERT lines end the whole test at the first bad row, since the checks after them
        // would read a missing or empty mesh. The EXPECT lines let the remaining rows run.
        ASSERT_NE(mesh, nullptr);
        ASSERT_GT(mesh->getNumFaces(), 0);
        const MeshReport report = CheckMesh(*mesh);
        EXPECT_TRUE(report.finite);
        EXPECT_EQ(report.badIndices, 0);
        EXPECT_EQ(report.degenerate, 0);
        EXPECT_TRUE(report.oriented);
        EXPECT_EQ(report.closed, row.closed);
        // The sign of the volume shows whether a closed mesh faces outward. An open sheet encloses
        // nothing, so it is checked only for agreeing winding.
        if (row.closed) {
            EXPECT_GT(report.volume, 0);
        }
    }
}

}  // namespace
