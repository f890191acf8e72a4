// The demonstration's shape files through Coin3D, a VRML reader of its own: every named shape is
// there as the node it was written as, and the triangles Coin generates for the generated shapes
// span the boxes of the meshes the importer builds from them (as the demonstration prints them).

#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoPrimitiveVertex.h>
#include <Inventor/actions/SoCallbackAction.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoShape.h>
#include <gtest/gtest.h>

#include <string>

namespace {

// Reads the demonstration files with Coin and compares its view of them with fixed tables of node
// types and bounding boxes. Each test loads a file, finds shapes through Coin's global name
// dictionary rather than by walking the tree, and releases the root when done. A null result means
// the file could not be opened or parsed. For the boxes, a callback action visits one shape and
// gathers the triangles Coin makes of it.
SoSeparator* ReadWithCoin(const std::string& file) {
    SoDB::init();
    SoInput in;
    if (!in.openFile((std::string(TEST_DATA_DIR) + "/" + file).c_str())) return nullptr;
    SoSeparator* root = SoDB::readAll(&in);
    // A fresh Coin node has a reference count of zero, and applying an action to it could delete
    // it. The caller owns this reference and gives it back with unref.
    if (root) root->ref();
    return root;
}

// The box round the triangles Coin makes of the node.
SbBox3f TriangleBox(SoNode* node) {
    SbBox3f box;
    SoCallbackAction action;
    // Registering for the base type SoShape covers the derived shapes as well. Coin takes a plain
    // function pointer, so the lambda captures nothing and gets the box through the data argument.
    action.addTriangleCallback(
        SoShape::getClassTypeId(),
        [](void* data, SoCallbackAction*, const SoPrimitiveVertex* a, const SoPrimitiveVertex* b,
           const SoPrimitiveVertex* c) {
            for (const SoPrimitiveVertex* v : {a, b, c}) static_cast<SbBox3f*>(data)->extendBy(v->getPoint());
        },
        &box);
    // The action starts at the shape itself, so transforms above it in the file are not applied
    // and the box is in the shape's own coordinates.
    action.apply(node);
    return box;
}

TEST(CoinReader, ReadsEveryNamedShapeAsItsNode) {
    const struct {
        const char* file;
        std::vector<std::pair<const char*, const char*>> shapes;  // name, Coin's type name
    } rows[] = {
        {"demo-shapes-v1.wrl",
         {{"Wire", "IndexedLineSet"},
          {"Stars", "PointSet"},
          {"Crate", "Cube"},
          {"Dice", "Cube"},
          {"Pillar", "Cylinder"},
          {"Pipe", "Cylinder"},
          {"Spire", "Cone"},
          {"Funnel", "Cone"},
          {"Ball", "Sphere"},
          {"Globe", "Sphere"}}},
        {"demo-shapes-v2.wrl",
         {{"Outline", "VRMLIndexedLineSet"},
          {"Cloud", "VRMLPointSet"},
          {"Hill", "VRMLElevationGrid"},
          {"Terrace", "VRMLElevationGrid"},
          {"Beam", "VRMLExtrusion"},
          {"Horn", "VRMLExtrusion"},
          {"Ring", "VRMLExtrusion"},
          {"Chest", "VRMLBox"},
          {"Drum", "VRMLCylinder"},
          {"Hat", "VRMLCone"},
          {"Planet", "VRMLSphere"}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        SoSeparator* root = ReadWithCoin(row.file);
        ASSERT_NE(root, nullptr);
        for (const auto& [name, type] : row.shapes) {
            SoNode* node = SoNode::getByName(name);
            ASSERT_NE(node, nullptr) << name;
            // Coin has separate classes for the two VRML versions, with VRML in front of the name
            // for version 2. The type therefore also shows which reader handled the file.
            EXPECT_STREQ(node->getTypeId().getName().getString(), type) << name;
        }
        root->unref();
    }
}

TEST(CoinReader, GeneratedShapesSpanTheBoxesOfTheImportedMeshes) {
    SoSeparator* root = ReadWithCoin("demo-shapes-v2.wrl");
    ASSERT_NE(root, nullptr);
    const struct {
        const char* name;
        float min[3], max[3];
    } rows[] = {
        {"Hill", {0, 0, 0}, {2, 0.6f, 1.5f}},
        {"Terrace", {0, 0, 0}, {2, 1, 2}},
        {"Beam", {-1, 0, -1}, {1, 1, 1}},
        {"Horn", {1.6f, 0, -0.4f}, {3.52971f, 2.27428f, 0.4f}},
        {"Ring", {4.8f, -0.2f, -1.2f}, {7.2f, 0.2f, 1.2f}},
        {"Chest", {-0.75f, -0.5f, -0.5f}, {0.75f, 0.5f, 0.5f}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SoNode* node = SoNode::getByName(row.name);
        ASSERT_NE(node, nullptr);
        const SbBox3f box = TriangleBox(node);
        // Without triangles the box is empty and its corners mean nothing, so this must hold
        // before they are compared.
        ASSERT_FALSE(box.isEmpty());
        for (int k = 0; k < 3; ++k) {
            // Chest, for example, is centred on its origin, so a width of 1.5 gives -0.75 to 0.75.
            EXPECT_NEAR(box.getMin()[k], row.min[k], 1e-4) << k;
            EXPECT_NEAR(box.getMax()[k], row.max[k], 1e-4) << k;
        }
    }
    root->unref();
}

}  // namespace
