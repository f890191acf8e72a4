// The builder's stacks, transforms and naming, the group and property conversions and the
// materials, seen through whole imports.
#include <gtest/gtest.h>

#include <cmath>

#include "importer.h"
#include "importfixture.h"
#include "scenebuilder.h"

namespace {

// Imports small VRML texts into a scene and checks what came out: node names, world positions,
// materials, face material numbers and bounds. A test hands its text to ImportText, then looks up
// the built nodes by name, so a node it wants to inspect needs a DEF name or a known default name.
// Some tests drive a SceneBuilder directly, without a file. The parameterised suite near the end
// compares the world bounds of a unit square with values worked out by hand for scaled, rotated
// and sheared transforms.
class Builder : public ImportFixture {
protected:
    // The face set has no DEF, so its node gets the default name VIFS. In VRML 1 the coordinates
    // must stand before the shape that uses them.
    const std::string tri = "Coordinate3 { point [0 0 0, 1 0 0, 0 1 0] } IndexedFaceSet { coordIndex [0, 1, 2, -1] }";
    // A missing node yields a position that no test expects, so the comparison fails with a
    // readable value instead of a null dereference.
    Point3 WorldOf(const std::string& name) {
        INode* node = Node(name);
        return node ? node->GetNodeTransform(0).GetTrans() : Point3(-999, -999, -999);
    }
    // The result is null when the node is missing, has no material, or has one of another kind
    // such as a MultiMtl. Tests therefore assert on it before reading colours.
    StdMat* StdMaterialOf(const std::string& name) {
        INode* node = Node(name);
        return node ? dynamic_cast<StdMat*>(node->GetNodeMaterial()) : nullptr;
    }
};

TEST_F(Builder, DefNamesUseCountsAndPrefixes) {
    ImportText(
        "#VRML V1.0 ascii\nSeparator {\n"
        "  DEF Box1 Separator { " +
        tri +
        " }\n"
        "  DEF Leg Separator { " +
        tri +
        " }\n"
        "  USE Leg USE Leg USE Leg\n"
        "  Separator { " +
        tri + " } }\n");
    const std::vector<std::string> names = Names();
    // One DEF and three USEs make four nodes, and the numbering counts the definition too:
    // Leg*00000 to Leg*00003. The unnamed Separator and face set fall back to VSep and VIFS.
    for (const char* expected : {"Box1", "Leg*00000", "Leg*00001", "Leg*00002", "Leg*00003", "VSep", "VIFS"})
        EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
    // Once a name is used repeatedly, no node keeps the bare name.
    EXPECT_EQ(Node("Leg"), nullptr);
}

TEST_F(Builder, NamesAreMadeUniqueAgainstTheScene) {
    ImportText("#VRML V1.0 ascii\nDEF Box1 Separator { " + tri + " }\n");
    // The second import must not reset the scene, or the first Box1 would be gone and there would
    // be no name to collide with.
    ResetSceneOption = 0;
    KvtCoordinatesOption = 0;
    EXPECT_EQ(Import(Write("again.wrl", "#VRML V1.0 ascii\nDEF Box1 Separator { " + tri + " }\n"), true, 0, 0), 1);
    EXPECT_NE(Node("Box1"), nullptr);
    // The new name is Box1 with the suffix 01 appended, not a count of one hundred and one.
    EXPECT_NE(Node("Box101"), nullptr);
}

TEST_F(Builder, EmptyGroupsMakeNoNodes) {
    // The inner Separator has no content, so it must not appear as a fourth node.
    ImportText("#VRML V1.0 ascii\nSeparator { Separator { } DEF Full Separator { " + tri + " } }\n");
    EXPECT_EQ(Names().size(), 3u);  // the outer group, Full and its mesh
}

TEST_F(Builder, TransformsComposeThroughNestedGroups) {
    ImportText(
        "#VRML V1.0 ascii\nSeparator { Translation { translation 1 0 0 }\n"
        "  DEF Inner Separator { Translation { translation 0 2 0 } DEF M IndexedFaceSet { coordIndex [0, 1, 2, -1] } "
        "}\n"
        "  Coordinate3 { point [0 0 0, 1 0 0, 0 1 0] } }\n");
    // Coordinates come after the inner Separator: nothing to build there.
    EXPECT_EQ(Node("M"), nullptr);
    // The same nesting with the coordinates placed first, so that they are in force when the inner
    // face set is reached.
    ImportText(
        "#VRML V1.0 ascii\nSeparator { Coordinate3 { point [0 0 0, 1 0 0, 0 1 0] } Translation { translation 1 0 0 }\n"
        "  DEF Inner Separator { Translation { translation 0 2 0 } DEF M IndexedFaceSet { coordIndex [0, 1, 2, -1] } } "
        "}\n");
    // A group's node takes the transform in force where the group begins. The translation inside
    // Inner affects only what follows it there, so Inner stays at (1, 0, 0) while M adds (0, 2, 0)
    // and lands at (1, 2, 0).
    EXPECT_EQ(WorldOf("Inner"), Point3(1, 0, 0));
    EXPECT_EQ(WorldOf("M"), Point3(1, 2, 0));
}

TEST_F(Builder, TopLevelGroupTransformIsAppliedOnce) {
    // The substring keeps only the Coordinate3 part of tri, so that a face set with its own DEF
    // name can follow. If the group's node and the mesh both took the translation, M would end up
    // at x = 10 instead of 5.
    ImportText(
        "#VRML V1.0 ascii\nGroup { Translation { translation 5 0 0 } PointSet { }\n"
        "  " +
        tri.substr(0, tri.find(" IndexedFaceSet")) + " DEF M IndexedFaceSet { coordIndex [0, 1, 2, -1] } }\n");
    EXPECT_EQ(WorldOf("M"), Point3(5, 0, 0));
}

TEST_F(Builder, KvtCoordinatesTurnYUpIntoZUp) {
    ImportText(
        "#VRML V1.0 ascii\nSeparator { Coordinate3 { point [0 0 0, 1 0 0, 0 1 0] } Translation { translation 0 1 0 }\n"
        "  DEF M IndexedFaceSet { coordIndex [0, 1, 2, -1] } }\n",
        true, 1);
    // A height of 1 along Y in the file must become a height of 1 along Z. The tolerance absorbs
    // rounding from the turn.
    const Point3 p = WorldOf("M");
    EXPECT_NEAR(p.x, 0, 1e-6);
    EXPECT_NEAR(p.y, 0, 1e-6);
    EXPECT_NEAR(p.z, 1, 1e-6);
}

TEST_F(Builder, SeparatorScopesGroupPassesPropertiesOn) {
    ImportText(
        "#VRML V1.0 ascii\nSeparator { Coordinate3 { point [0 0 0, 1 0 0, 0 1 0] }\n"
        "  Separator { Material { diffuseColor 1 0 0 } }\n"
        "  DEF A IndexedFaceSet { coordIndex [0, 1, 2, -1] }\n"
        "  Group { DEF Green Material { diffuseColor 0 1 0 } }\n"
        "  DEF B IndexedFaceSet { coordIndex [0, 1, 2, -1] } }\n");
    ASSERT_NE(StdMaterialOf("A"), nullptr);
    ASSERT_NE(StdMaterialOf("B"), nullptr);
    // The red material ends with its Separator, so A shows the colour of a fresh StdMat. A Group
    // does not restore the state, so its green reaches B.
    EXPECT_EQ(StdMaterialOf("A")->GetDiffuse(), StdMat().GetDiffuse());
    EXPECT_EQ(StdMaterialOf("B")->GetDiffuse(), Color(0, 1, 0));
    // Searching backwards from position 0 is a test for a prefix, so a suffix that makes the name
    // unique is allowed.
    EXPECT_EQ(StdMaterialOf("B")->GetName().rfind("Green", 0), 0u);
}

TEST_F(Builder, TransformSeparatorKeepsOtherProperties) {
    ImportText(
        "#VRML V1.0 ascii\nSeparator { Coordinate3 { point [0 0 0, 1 0 0, 0 1 0] }\n"
        "  TransformSeparator { Translation { translation 1 0 0 } Material { diffuseColor 1 0 0 } }\n"
        "  DEF M IndexedFaceSet { coordIndex [0, 1, 2, -1] } }\n");
    // A TransformSeparator restores only the transform: M is back at the origin, yet the red
    // material set inside still applies to it.
    EXPECT_EQ(WorldOf("M"), Point3(0, 0, 0));
    ASSERT_NE(StdMaterialOf("M"), nullptr);
    EXPECT_EQ(StdMaterialOf("M")->GetDiffuse(), Color(1, 0, 0));
}

TEST_F(Builder, SwitchChoosesAndStillPushesProperties) {
    ImportText(
        "#VRML V1.0 ascii\nSeparator { Coordinate3 { point [0 0 0, 1 0 0, 0 1 0] }\n"
        "  Switch { whichChild 1 Material { diffuseColor 1 0 0 } Material { diffuseColor 0 1 0 }\n"
        "           Material { diffuseColor 0 0 1 } }\n"
        "  DEF M IndexedFaceSet { coordIndex [0, 1, 2, -1] }\n"
        "  Switch { whichChild -1 DEF Hidden IndexedFaceSet { coordIndex [0, 1, 2, -1] } } }\n");
    ASSERT_NE(StdMaterialOf("M"), nullptr);
    // Child 1 is the green material, but the children after it push their properties too, so the
    // last one, blue, is in force for M. For geometry the choice does count: -1 selects no child
    // and Hidden is not built.
    EXPECT_EQ(StdMaterialOf("M")->GetDiffuse(), Color(0, 0, 1));
    EXPECT_EQ(Node("Hidden"), nullptr);
}

TEST_F(Builder, LodBuildsItsFirstChildOnly) {
    ImportText(
        "#VRML V1.0 ascii\nSeparator { Coordinate3 { point [0 0 0, 1 0 0, 0 1 0] }\n"
        "  LOD { range [10] DEF Near IndexedFaceSet { coordIndex [0, 1, 2, -1] }\n"
        "        DEF Far IndexedFaceSet { coordIndex [0, 1, 2, -1] } DEF Farther Cube { } } }\n");
    // The unnamed LOD still gets a node of its own, under which the first child is built
    // regardless of the range value.
    EXPECT_NE(Node("VLOD"), nullptr);
    EXPECT_NE(Node("Near"), nullptr);
    EXPECT_EQ(Node("Far"), nullptr);
}

TEST_F(Builder, Vrml2GroupsShapesAndAppearance) {
    ImportText(
        "#VRML V2.0 utf8\n"
        "DEF Mover Transform { translation 1 2 3 children [\n"
        "  DEF Plain Shape { geometry IndexedFaceSet { coord Coordinate { point [0 0 0, 1 0 0, 0 1 0] } coordIndex [0 "
        "1 2] } }\n"
        "  DEF Lit Shape { appearance Appearance { material DEF Glow Material { diffuseColor 0 0 0 emissiveColor 0 1 0 "
        "} }\n"
        "    geometry IndexedFaceSet { coord Coordinate { point [0 0 0, 1 0 0, 0 1 0] } coordIndex [0 1 2] } }\n"
        "  Shape { appearance Appearance { } }\n"
        "  Switch { whichChoice 5 choice [ Group { } Group { } ] } ] }\n");
    EXPECT_EQ(WorldOf("Mover"), Point3(1, 2, 3));
    const std::vector<std::string> names = Names();
    // The choice index 5 lies beyond the two children. The Switch node is made all the same.
    EXPECT_EQ(std::count(names.begin(), names.end(), "V2Swi"), 1);
    // Meshes are named after the geometry node, not the Shape, so both unnamed face sets start
    // from VIFS and the second is made unique as VIFS01. The Shape without geometry must not add a
    // third.
    EXPECT_EQ(std::count(names.begin(), names.end(), "VIFS") + std::count(names.begin(), names.end(), "VIFS01"), 2);
    INode* mover = Node("Mover");
    ASSERT_NE(mover, nullptr);
    int lit = 0;
    for (int i = 0; i < mover->ChildCount(); ++i) {
        INode* child = mover->GetChildNode(i);
        // The children have no transforms of their own, so they sit where Mover is.
        EXPECT_EQ(child->GetNodeTransform(0).GetTrans(), Point3(1, 2, 3));
        auto* m = dynamic_cast<StdMat*>(child->GetNodeMaterial());
        // Children without a standard material have no colours to compare.
        if (!m) continue;
        // Glow has black diffuse and green emissive colour. The import turns that into a green
        // diffuse colour with full self-illumination.
        if (m->GetDiffuse() == Color(0, 1, 0)) {
            ++lit;
            EXPECT_FLOAT_EQ(m->GetSelfIllumination(), 1.0f);
        } else {
            // Other standard materials must carry the VRML 2 defaults: ambient is the intensity
            // 0.2 times the diffuse 0.8, giving 0.16.
            EXPECT_EQ(m->GetDiffuse(), Color(0.8f, 0.8f, 0.8f));
            EXPECT_NEAR(m->GetAmbient().r, 0.16f, 1e-6);
            EXPECT_NEAR(m->GetShininessStrength(), 0.017f, 1e-6);
            EXPECT_FLOAT_EQ(m->GetOpacity(), 1.0f);
        }
    }
    // Without this count the loop would pass even if no child had the glowing material.
    EXPECT_EQ(lit, 1);
}

TEST_F(Builder, MultiMaterialAndTextures) {
    ImportText(
        "#VRML V1.0 ascii\nSeparator { Coordinate3 { point [0 0 0, 1 0 0, 0 1 0, 1 1 0] }\n"
        "  DEF Paint Material { diffuseColor [1 0 0, 0 1 0, 0 0 1] }\n"
        "  MaterialBinding { value PER_FACE }\n"
        "  Texture2 { filename \"wood.bmp\" wrapS CLAMP }\n"
        "  DEF M IndexedFaceSet { coordIndex [0, 1, 2, -1, 1, 3, 2, -1, 0, 2, 3, -1] } }\n");
    INode* node = Node("M");
    ASSERT_NE(node, nullptr);
    // Three diffuse colours bound per face need one sub-material each, so the node gets a MultiMtl
    // rather than a StdMat.
    auto* multi = dynamic_cast<MultiMtl*>(node->GetNodeMaterial());
    ASSERT_NE(multi, nullptr);
    EXPECT_EQ(multi->GetName(), "VMMtl");
    ASSERT_EQ(multi->NumSubMtls(), 3);
    auto* second = dynamic_cast<StdMat*>(multi->GetSubMtl(1));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetName().rfind("Paint", 0), 0u);
    // Slot 1 is the diffuse map of a standard material.
    auto* map = dynamic_cast<BitmapTex*>(second->GetSubTexmap(1));
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->BitmapFileName(), "wood.bmp");
    // The tiling flags are 1 for U and 2 for V. Clamping S removes the U flag and leaves 2.
    EXPECT_EQ(map->GetUVGenerator()->UVTiling(), 2);
    Mesh* mesh = MeshOf("M");
    ASSERT_NE(mesh, nullptr);
    // The faces are triangles already, so face f keeps its place in the mesh and selects
    // sub-material f.
    for (int f = 0; f < 3; ++f) EXPECT_EQ(mesh->faces[f].getMatID(), f);
}

}  // namespace

namespace {

TEST_F(Builder, DefaultMaterialIsOpaque) {
    ImportSceneInterface import(ip);
    SceneBuilder builder(&import, ip);
    // No file has been read, so the material can only come from defaults.
    auto* m = dynamic_cast<StdMat*>(builder.MaterialFromSurface(-1, 1, 0));
    ASSERT_NE(m, nullptr);
    EXPECT_FLOAT_EQ(m->GetOpacity(), 1.0f);
    EXPECT_EQ(m->GetDiffuse(), Color(0.8f, 0.8f, 0.8f));
    EXPECT_EQ(m->GetName(), "VMtl");
}

TEST_F(Builder, EmissiveOnlyVrml1MaterialIsSelfIlluminated) {
    ImportText(
        "#VRML V1.0 ascii\nSeparator { Coordinate3 { point [0 0 0, 1 0 0, 0 1 0] }\n"
        "  Material { diffuseColor [] emissiveColor 0 1 0 }\n"
        "  DEF M IndexedFaceSet { coordIndex [0, 1, 2, -1] } }\n");
    StdMat* m = StdMaterialOf("M");
    ASSERT_NE(m, nullptr);
    // The empty diffuse list leaves emissive as the only colour given, and it becomes the diffuse
    // colour. The same green gives a self-illumination of 1 in the VRML 2 test above, but 0.625
    // here.
    EXPECT_NEAR(m->GetSelfIllumination(), 0.625f, 1e-6);
    EXPECT_EQ(m->GetDiffuse(), Color(0, 1, 0));
}

}  // namespace

namespace {

TEST_F(Builder, MeasuringSizesTheSceneAndNothingMeasuresZero) {
    ImportSceneInterface import(ip);
    SceneBuilder empty(&import, ip);
    empty.FinishMeasuring(1 | 4);
    // With no bounds and no points, the size stays zero and the point size falls back to the bare
    // factor.
    EXPECT_EQ(empty.sceneSize, 0.0);
    EXPECT_EQ(empty.pointSize, 0.002);
    SceneBuilder measured(&import, ip);
    measured.sceneBounds.Extend(CyVec3(0, 0, 0));
    measured.sceneBounds.Extend(CyVec3(3, 4, 0));
    measured.pointCount = 4;
    measured.FinishMeasuring(1 | 2);
    // The scene size is the diagonal of the bounds, the root of 9 + 16. With four points counted
    // the point size is 0.002 * 5 / 2 = 0.005.
    EXPECT_DOUBLE_EQ(measured.sceneSize, 5.0);
    EXPECT_DOUBLE_EQ(measured.pointSize, 0.002 * 5.0 / 2.0);
}

}  // namespace

namespace {

// The text in what becomes part of the test name, so it must be unique and made of letters and
// digits only.
struct SquareCase {
    const char* what;
    std::string file;
    Point3 low, high;
};

class SquareBounds : public ImportFixture, public ::testing::WithParamInterface<SquareCase> {};

// A unit square under transforms that stretch along turned axes or shear: its corners in the
// world span the bounds the transforms give them.
TEST_P(SquareBounds, AreThoseOfTheWholeTransform) {
    ASSERT_EQ(ImportText(GetParam().file), 1);
    INode* node = Node("Sq");
    ASSERT_NE(node, nullptr);
    auto* tri = dynamic_cast<TriObject*>(node->GetNodeObject());
    ASSERT_NE(tri, nullptr);
    // Only the product of vertex and node transform is compared, so it does not matter how the
    // builder divides a shear between the two.
    const Matrix3 tm = node->GetNodeTransform(0);
    // The bounds start inverted so that the first vertex sets both ends.
    Point3 low(1e9f, 1e9f, 1e9f), high(-1e9f, -1e9f, -1e9f);
    for (int i = 0; i < tri->mesh.getNumVerts(); ++i) {
        const Point3 p = tri->mesh.getVert(i) * tm;
        for (int k = 0; k < 3; ++k) {
            low[k] = std::min(low[k], p[k]);
            high[k] = std::max(high[k], p[k]);
        }
    }
    // The expected bounds are rounded to four decimals, hence the wide tolerance.
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(low[k], GetParam().low[k], 1e-3) << k;
        EXPECT_NEAR(high[k], GetParam().high[k], 1e-3) << k;
    }
}

const std::string kSquare1 =
    "Coordinate3 { point [0 0 0, 1 0 0, 1 1 0, 0 1 0] } DEF Sq IndexedFaceSet { coordIndex [0, 1, 2, 3, -1] }";
const std::string kSquare2 =
    "Shape { geometry DEF Sq IndexedFaceSet { coord Coordinate { point [0 0 0, 1 0 0, 1 1 0, 0 1 0] } coordIndex [0 1 "
    "2 3] } }";

// In VRML 1 the transform nearest the shape acts first. In ScaleThenRotation the corner (0, 1)
// turns to (-0.4794, 0.8776) and then doubles in x to -0.9589. The sheared matrix gives x + 0.5y +
// 2, so x runs from 2 to 3.5. The quarter turn about (1, 1) maps (x, y) to (2 - y, x). In
// ScaleOrientation the stretch by 3 runs along an axis turned by 0.7, taking (1, 1) to (3.1554,
// 2.8155).
INSTANTIATE_TEST_SUITE_P(
    Transforms, SquareBounds,
    ::testing::Values(
        SquareCase{"ScaleOrientation",
                   "#VRML V2.0 utf8\nTransform { scale 3 1 1 scaleOrientation 0 0 1 0.7 children " + kSquare2 + " }\n",
                   Point3(0, 0, 0), Point3(3.1554f, 2.8155f, 0)},
        SquareCase{"ScaleThenRotation",
                   "#VRML V1.0 ascii\nSeparator { Scale { scaleFactor 2 1 1 } Rotation { rotation 0 0 1 0.5 } " +
                       kSquare1 + " }\n",
                   Point3(-0.9589f, 0, 0), Point3(1.7552f, 1.3570f, 0)},
        SquareCase{"ShearedMatrix",
                   "#VRML V1.0 ascii\nSeparator { MatrixTransform { matrix 1 0 0 0  0.5 1 0 0  0 0 1 0  2 0 0 1 } " +
                       kSquare1 + " }\n",
                   Point3(2, 0, 0), Point3(3.5f, 1, 0)},
        SquareCase{"RotationAboutACentre",
                   "#VRML V2.0 utf8\nTransform { center 1 1 0 rotation 0 0 1 1.5707963 children " + kSquare2 + " }\n",
                   Point3(1, 0, 0), Point3(2, 1, 0)}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
