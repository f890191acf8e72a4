// Primitive shapes: host primitives stood up as the VRML shape stands under "Create Primitives",
// fixed-resolution meshes otherwise or where a host primitive cannot carry the texture, the parts
// or the materials, with their counts, texture vertices, material ids and visible edges.

#include <cmath>

#include "importfixture.h"
#include "iparamb.h"
#include "meshchecks.h"
#include "superclass.h"

namespace {

// Imports single shapes and checks what stands for them in the scene: a host primitive with its
// parameters, or a mesh with fixed counts. Build finds the shape's node, and MeshIn gets the mesh
// from it, or null when the object is a host primitive. The createPrimitives setting steers the
// choice during the import, so a test that changes it does so before calling Build. The meshes are
// then checked for counts, soundness, volume, material ids, texture vertices and edge visibility.
class Primitives : public ImportFixture {
protected:
    // The first node of the import with a geometric object.
    INode* Build(const std::string& text) {
        EXPECT_EQ(ImportText(text), 1);
        for (INode* node : ip->AllNodes())
            if (node->GetNodeObject() && node->GetNodeObject()->SuperClassID() == GeomObjectSuperClass) return node;
        return nullptr;
    }
    // Takes null as well, so MeshIn(Build(...)) needs only one check at the end.
    Mesh* MeshIn(INode* node) {
        auto* tri = node ? dynamic_cast<TriObject*>(node->GetNodeObject()) : nullptr;
        return tri ? &tri->mesh : nullptr;
    }
};

std::string V1(const std::string& body) {
    return "#VRML V1.0 ascii\nSeparator { " + body + " }\n";
}
// The appearance is a whole field, keyword included, so the default leaves a shape with geometry
// alone.
std::string V2(const std::string& geometry, const std::string& appearance = "") {
    return "#VRML V2.0 utf8\nShape { " + appearance + " geometry " + geometry + " }\n";
}

const std::string texture1 = "Texture2 { filename \"stone.png\" } ";
const std::string texture2 = "appearance Appearance { texture ImageTexture { url \"stone.png\" } }";

// Box parameters come in the order depth, width, height: width 2, height 4, depth 6 reads back as
// 6, 2, 4. The cone's middle value is 0 because the VRML cone ends in a point.
TEST_F(Primitives, CreatePrimitivesMakesHostPrimitivesStoodUpAsTheShape) {
    const struct {
        const char* label;
        std::string text;
        Class_ID id;
        const char* prefix;
        std::vector<float> parameters;
        // Half the height, since the host's base lies at its origin: 2.5 for a cone of height 5. A
        // sphere is centred already and stays at 0.
        float drop;  // how far the base moves down
    } rows[] = {
        {"VRML 1.0 cylinder", V1("Cylinder { }"), Class_ID(0x12, 0), "VCyl", {1, 2}, 1},
        {"VRML 1.0 cube", V1("Cube { width 2 height 4 depth 6 }"), Class_ID(0x10, 0), "VCube", {6, 2, 4}, 2},
        {"VRML 1.0 cone", V1("Cone { bottomRadius 3 height 5 }"), Class_ID(0xA86C23DD, 0), "VCone", {3, 0, 5}, 2.5f},
        {"VRML 1.0 sphere", V1("Sphere { radius 2 }"), Class_ID(0x11, 0), "VSph", {2}, 0},
        {"VRML 2.0 box", V2("Box { size 1 3 5 }"), Class_ID(0x10, 0), "VBox", {5, 1, 3}, 1.5f},
        {"VRML 2.0 cylinder", V2("Cylinder { radius 2 height 4 }"), Class_ID(0x12, 0), "VCyl", {2, 4}, 2},
        {"VRML 2.0 cone", V2("Cone { }"), Class_ID(0xA86C23DD, 0), "VCone", {1, 0, 2}, 1},
        {"VRML 2.0 sphere", V2("Sphere { }"), Class_ID(0x11, 0), "VSph", {1}, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        INode* node = Build(row.text);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(std::string(node->GetNodeName()).rfind(row.prefix, 0), 0u) << node->GetNodeName();
        Object* object = node->GetNodeObject();
        ASSERT_EQ(object->ClassID(), row.id);
        IParamArray* block = object->GetParamBlock();
        ASSERT_NE(block, nullptr);
        for (size_t i = 0; i < row.parameters.size(); ++i) {
            // No expected parameter is -1, so a read that leaves v alone fails.
            float v = -1;
            Interval valid;
            block->GetFloatValue(int(i), 0, v, valid);
            EXPECT_FLOAT_EQ(v, row.parameters[i]) << i;
        }
        // The host's +Z stands along +Y, its base moved down to centre the shape.
        const Matrix3 tm = node->GetNodeTM(0);
        // Subtracting the moved origin cancels the translation and leaves only the direction.
        const Point3 up = Point3(0, 0, 1) * tm - Point3(0, 0, 0) * tm;
        EXPECT_NEAR(up.x, 0, 1e-6);
        EXPECT_NEAR(up.y, 1, 1e-6);
        EXPECT_NEAR(up.z, 0, 1e-6);
        // Pins the turn about the upright axis, which the checks on up alone leave open.
        EXPECT_NEAR((Point3(0, 1, 0) * tm - Point3(0, 0, 0) * tm).z, -1, 1e-6);
        EXPECT_NEAR(tm.GetTrans().y, -row.drop, 1e-6);
        EXPECT_NE(node->GetNodeMaterial(), nullptr);
    }
}

// The counts add up by part. Cylinder sides take 32 vertices and 30 faces and each cap 16 and 15,
// so the whole has 32 + 2 * 16 = 64 and 30 + 2 * 15 = 60. The cone has 271 + 17 = 288 and 465 + 15
// = 480. A plain box shares its 8 corners among the sides; a textured one has 4 per side, 24, so
// that a corner can carry a different texture vertex on each side.
TEST_F(Primitives, MeshesWhereAHostPrimitiveCannotStandForTheShape) {
    const struct {
        const char* label;
        std::string text;
        int create;
        const char* prefix;
        int vertices, faces, texVertices;
    } rows[] = {
        {"cylinder sides only", V1("Cylinder { parts SIDES }"), 1, "VCyl", 32, 30, 0},
        {"cylinder without a bottom", V2("Cylinder { bottom FALSE }"), 1, "VCyl", 48, 45, 0},
        {"cylinder, option off", V1("Cylinder { }"), 0, "VCyl", 64, 60, 0},
        {"cylinder per part", V1("MaterialBinding { value PER_PART } Cylinder { }"), 1, "VCyl", 64, 60, 0},
        {"textured cylinder", V1(texture1 + "Cylinder { }"), 1, "VCyl", 64, 60, 64},
        {"cone without bottom", V2("Cone { bottom FALSE }"), 1, "VCone", 271, 465, 0},
        {"cone bottom only", V1("Cone { parts BOTTOM }"), 1, "VCone", 17, 15, 0},
        {"cone, option off", V2("Cone { }"), 0, "VCone", 288, 480, 0},
        {"textured sphere", V2("Sphere { }", texture2), 1, "VSph", 180, 272, 180},
        {"sphere, option off", V1("Sphere { }"), 0, "VSph", 180, 272, 0},
        {"cube per face", V1("MaterialBinding { value PER_FACE } Cube { }"), 1, "VCube", 8, 12, 0},
        {"textured box", V2("Box { }", texture2), 1, "VBox", 24, 12, 24},
        {"box, option off", V2("Box { }"), 0, "VBox", 8, 12, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        createPrimitives = row.create;
        INode* node = Build(row.text);
        Mesh* mesh = MeshIn(node);
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(std::string(node->GetNodeName()).rfind(row.prefix, 0), 0u) << node->GetNodeName();
        EXPECT_EQ(mesh->getNumVerts(), row.vertices);
        EXPECT_EQ(mesh->getNumFaces(), row.faces);
        EXPECT_EQ(mesh->getNumTVerts(), row.texVertices);
        // Texture faces run parallel to the geometry faces: as many when there is a texture, none
        // otherwise.
        EXPECT_EQ(mesh->getNumTVFaces(), row.texVertices ? row.faces : 0);
        EXPECT_EQ(mesh->CountBadIndices(), 0);
    }
}

// Every mesh these shapes make, over sizes and parts: finite, within its arrays, and closed and
// outward where the shape is closed, of about the volume of the shape it stands for.
TEST_F(Primitives, MeshesAreSoundClosedAndOutward) {
    const double pi = M_PI;
    const struct {
        const char* label;
        std::string text;
        bool closed;
        double volume;  // of the smooth shape; the mesh is a little smaller
        // The cylinder's 15-sided cross-section covers about 97.1 percent of its circle, a loss of
        // 2.9 percent that 0.04 admits. Boxes lose nothing, so 1e-6 only allows for rounding.
        double slack;   // the part of the volume the facets may lose
    } rows[] = {
        {"unit cube", V1("Cube { }"), true, 8, 1e-6},
        {"flat box", V2("Box { size 10 0.1 3 }"), true, 3, 1e-6},
        {"negative sizes", V1("Cube { width -2 height 1 depth -1 }"), true, 2, 1e-6},
        {"textured box", V2("Box { size 1 2 3 }", texture2), true, 6, 1e-6},
        {"cylinder", V1("Cylinder { }"), true, 2 * pi, 0.04},
        {"tall thin cylinder", V2("Cylinder { radius 0.1 height 50 }"), true, pi * 0.01 * 50, 0.04},
        {"cylinder of negative height", V1("Cylinder { height -3 radius 2 }"), true, pi * 4 * 3, 0.04},
        {"textured cylinder", V1(texture1 + "Cylinder { }"), true, 2 * pi, 0.04},
        {"open cylinder", V1("Cylinder { parts SIDES }"), false, 0, 0},
        {"cone", V1("Cone { }"), true, 2 * pi / 3, 0.05},
        {"wide cone", V2("Cone { bottomRadius 10 height 0.5 }"), true, pi * 100 * 0.5 / 3, 0.05},
        {"textured cone", V2("Cone { }", texture2), true, 2 * pi / 3, 0.05},
        {"cone without bottom", V2("Cone { bottom FALSE }"), false, 0, 0},
        {"sphere", V1("Sphere { }"), true, 4 * pi / 3, 0.1},
        {"large sphere", V2("Sphere { radius 1000 }"), true, 4 * pi / 3 * 1e9, 0.1},
        {"small textured sphere", V2("Sphere { radius 0.01 }", texture2), true, 4 * pi / 3 * 1e-6, 0.1},
    };
    // With the option on, some rows would give host primitives, for which MeshIn returns null.
    createPrimitives = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        Mesh* mesh = MeshIn(Build(row.text));
        ASSERT_NE(mesh, nullptr);
        const MeshReport report = CheckMesh(*mesh);
        EXPECT_TRUE(report.finite);
        EXPECT_EQ(report.badIndices, 0);
        EXPECT_EQ(report.degenerate, 0);
        EXPECT_TRUE(report.oriented);
        EXPECT_EQ(report.closed, row.closed);
        // An open surface encloses nothing, so its volume figure has no meaning.
        if (!row.closed) continue;
        // Also catches negative sizes turning a shape inside out: width -2, height 1, depth -1
        // must still give about +2.
        EXPECT_GT(report.volume, 0);
        EXPECT_LE(report.volume, row.volume * (1 + 1e-6));
        EXPECT_GE(report.volume, row.volume * (1 - row.slack));
    }
}

// Ids are per side or part, not per colour: two colours on a cube still give ids 0 to 5. The
// cone's bottom faces come before its sides, so its runs start with id 1.
TEST_F(Primitives, MaterialIdsFollowSidesAndParts) {
    createPrimitives = 0;
    const std::string three = "Material { diffuseColor [1 0 0, 0 1 0, 0 0 1] } ";
    const struct {
        const char* label;
        std::string text;
        std::vector<int> ids;  // by face, in runs: the id and how many faces have it
        bool multi;
    } rows[] = {
        {"cube per face",
         V1("Material { diffuseColor [1 0 0, 0 1 0] } MaterialBinding { value PER_FACE } Cube { }"),
         {0, 2, 1, 2, 2, 2, 3, 2, 4, 2, 5, 2},
         true},
        {"cube overall",
         V1("Material { diffuseColor [1 0 0, 0 1 0] } MaterialBinding { value OVERALL } Cube { }"),
         {0, 12},
         false},
        {"cylinder per part",
         V1(three + "MaterialBinding { value PER_PART } Cylinder { }"),
         {0, 30, 1, 15, 2, 15},
         true},
        {"cylinder overall", V1("Cylinder { }"), {0, 60}, false},
        {"cone per part", V1(three + "MaterialBinding { value PER_PART_INDEXED } Cone { }"), {1, 15, 0, 465}, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        INode* node = Build(row.text);
        Mesh* mesh = MeshIn(node);
        ASSERT_NE(mesh, nullptr);
        std::vector<int> runs;
        for (const Face& f : mesh->faces) {
            // The last run's id sits second from the end and its count last. A change of id starts
            // a run at 0, which the next line raises, so ids 1, 1, 0 become 1, 2, 0, 1.
            if (runs.empty() || runs[runs.size() - 2] != f.getMatID()) runs.insert(runs.end(), {f.getMatID(), 0});
            ++runs.back();
        }
        EXPECT_EQ(runs, row.ids);
        EXPECT_EQ(dynamic_cast<MultiMtl*>(node->GetNodeMaterial()) != nullptr, row.multi);
    }
    // The sides in the order front, back, left, right, top, bottom.
    Mesh* mesh = MeshIn(Build(V1("Cube { }")));
    ASSERT_NE(mesh, nullptr);
    // Each side has two faces, so f / 2 picks the normal: faces 4 and 5 look left, along -X.
    const Point3 normals[6] = {{0, 0, 1}, {0, 0, -1}, {-1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
    for (int f = 0; f < 12; ++f) {
        const Point3 n = mesh->getFaceNormal(f);
        EXPECT_NEAR(n.x, normals[f / 2].x, 1e-6) << f;
        EXPECT_NEAR(n.y, normals[f / 2].y, 1e-6) << f;
        EXPECT_NEAR(n.z, normals[f / 2].z, 1e-6) << f;
    }
}

TEST_F(Primitives, TextureVerticesAndVisibleEdges) {
    createPrimitives = 0;
    // The sphere's u runs from 1 at the first meridian to 0 at the last, v from pole to pole.
    Mesh* mesh = MeshIn(Build(V2("Sphere { }", texture2)));
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->getNumTVerts(), 180);
    // The 180 vertices are 18 meridians of 10 points: 0 and 9 are the two poles on the first
    // meridian, and 179 = 17 * 10 + 9 ends the last.
    EXPECT_EQ(mesh->tVerts[0], Point3(1, 0, 0));
    EXPECT_EQ(mesh->tVerts[9], Point3(1, 1, 0));
    EXPECT_EQ(mesh->tVerts[179], Point3(0, 1, 0));
    // A texture transformation moves the box's texture vertices.
    mesh = MeshIn(Build(V1("Texture2 { filename \"a.png\" } Texture2Transform { translation 0.5 0 } Cube { }")));
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->getNumTVerts(), 24);
    // Without the transformation u would be 1 here and 0 at vertex 3; the translation adds 0.5 to
    // both.
    EXPECT_EQ(mesh->tVerts[0], Point3(1.5f, 1, 0));
    EXPECT_EQ(mesh->tVerts[3], Point3(0.5f, 0, 0));

    // The cylinder's top shows only its rim; the cone's bottom its rim and spokes.
    mesh = MeshIn(Build(V1("Cylinder { parts TOP }")));
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->getNumFaces(), 15);
    for (const Face& f : mesh->faces) {
        EXPECT_TRUE(f.getEdgeVis(0));
        EXPECT_FALSE(f.getEdgeVis(1));
        EXPECT_FALSE(f.getEdgeVis(2));
    }
    mesh = MeshIn(Build(V1("Cone { parts BOTTOM }")));
    ASSERT_NE(mesh, nullptr);
    for (const Face& f : mesh->faces) {
        EXPECT_TRUE(f.getEdgeVis(0));
        EXPECT_TRUE(f.getEdgeVis(1));
        // A spoke between two faces is edge 1 of one and edge 2 of the other, so hiding edge 2
        // still draws it once.
        EXPECT_FALSE(f.getEdgeVis(2));
    }
}

// Zero sizes and shapes with no parts leave no node, while the import itself still succeeds, as
// Build expects. A Material whose lists are all empty must not stop the shape from being built.
TEST_F(Primitives, DegenerateSizesPartsAndMaterialsBuildNothingOrStaySound) {
    const struct {
        const char* label;
        std::string text;
        int create;
        bool built;
    } rows[] = {
        {"zero radius sphere", V1("Sphere { radius 0 }"), 0, false},
        {"flat cube", V1("Cube { height 0 }"), 0, false},
        {"no parts", V2("Cylinder { side FALSE top FALSE bottom FALSE }"), 1, false},
        {"cone of no parts", V2("Cone { side FALSE bottom FALSE }"), 0, false},
        {"empty material, host sphere",
         V1("Material { diffuseColor [] ambientColor [] specularColor [] "
            "emissiveColor [] shininess [] transparency [] } Sphere { }"),
         1, true},
        {"empty material, mesh cone",
         V1("Material { diffuseColor [] ambientColor [] specularColor [] emissiveColor [] shininess [] transparency "
            "[] } MaterialBinding { value PER_PART } Cone { }"),
         1, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        createPrimitives = row.create;
        INode* node = Build(row.text);
        EXPECT_EQ(node != nullptr, row.built);
        // Null for the host sphere, so only the cone of the last row is checked for closure.
        if (Mesh* mesh = MeshIn(node)) {
            EXPECT_TRUE(CheckMesh(*mesh).closed);
        }
    }
}

}  // namespace
