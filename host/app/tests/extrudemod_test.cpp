/*
 * Extrudes small spline shapes and checks the mesh that comes out: its counts, its height, the
 * facing of its caps and its survival through the scene file. A test puts a shape in a node,
 * places an ExtrudeMod above it and, where it needs a mesh, evaluates the node at time 0 and casts
 * the result to TriObject. Parameters are set on the modifier's block before that evaluation.
 * Saving and loading back resets the scene in between, so pointers taken earlier must not be used
 * afterwards.
 */
#include "extrudemod.h"

#include <gtest/gtest.h>

#include "interfacecontrols.h"
#include "modstack.h"
#include "scenefile.h"
#include "simplespline.h"
#include "testobjects.h"
#include "textobject.h"

namespace {

class Extrusion : public testing::Test {
protected:
    void SetUp() override {
        testobjects::FreshScene();
        ip = GetCOREInterface();
    }
    void TearDown() override { standin::ResetScene(ip); }

    // A node holding a square of side 4 (closed) or its three sides (open), steps 2 a segment.
    INode* Square(bool closed) {
        auto* shape = new SplineShape();
        // With 2 steps each side is sampled as two pieces, which the vertex and face counts below
        // depend on. Both handles of a knot sit on the knot itself, so the sides stay straight.
        shape->shape.steps = 2;
        Spline3D* s = shape->shape.NewSpline();
        for (auto [x, y] : {std::pair{0.0f, 0.0f}, {4.0f, 0.0f}, {4.0f, 4.0f}, {0.0f, 4.0f}}) {
            Point3 p(x, y, 0);
            s->AddKnot(SplineKnot(KTYPE_CORNER, LTYPE_LINE, p, p, p));
        }
        s->SetClosed(closed ? 1 : 0);
        return ip->CreateObjectNode(shape);
    }

    // The node of the same name after the scene went through the scene file into a fresh scene;
    // null when either step failed.
    INode* SavedAndLoadedBack(INode* node) {
        // Copied, because the reset below removes the node. Resetting before loading also means
        // that a node found by this name can only have come from the bytes.
        const std::string name = node->GetNodeName();
        std::vector<uint8_t> bytes;
        std::string error;
        if (!SceneFile::SaveToBytes(ip, bytes, &error)) {
            ADD_FAILURE() << error;
            return nullptr;
        }
        standin::ResetScene(ip);
        if (!SceneFile::LoadFromBytes(ip, bytes, &error)) {
            ADD_FAILURE() << error;
            return nullptr;
        }
        return ip->GetINodeByName(name.c_str());
    }
    IObjParam* ip;
};

}  // namespace

// Without caps there is one ring of points more than there are segments, and two triangles for
// each piece and segment. A closed square with 2 segments has 8 * 3 = 24 vertices and 8 * 2 * 2 =
// 32 faces; the open one has 7 * 2 = 14 and 6 * 2 = 12. A segment count of 0 gives the same mesh
// as 1.
TEST_F(Extrusion, WallsRiseByTheAmountInSegments) {
    struct Case {
        bool closed;
        float amount;
        int segments;
        int verts, faces;
    };
    // A closed square samples 8 points round, an open one 7 points along 6 pieces.
    for (const Case& c :
         {Case{true, 10, 1, 16, 16}, Case{true, 10, 2, 24, 32}, Case{false, 3, 1, 14, 12}, Case{true, 5, 0, 16, 16}}) {
        INode* node = Square(c.closed);
        auto* mod = new ExtrudeMod();
        mod->pblock->SetValue(EXTRUDE_PARAM_AMOUNT, 0, c.amount);
        mod->pblock->SetValue(EXTRUDE_PARAM_SEGMENTS, 0, c.segments);
        // Caps are on unless switched off, and their triangles would add to the wall counts.
        mod->pblock->SetValue(EXTRUDE_PARAM_CAP_START, 0, 0);
        mod->pblock->SetValue(EXTRUDE_PARAM_CAP_END, 0, 0);
        ASSERT_TRUE(AddModifierToNode(node, mod, 0));
        auto* tri = dynamic_cast<TriObject*>(node->EvalWorldState(0).obj);
        ASSERT_NE(tri, nullptr);
        EXPECT_EQ(tri->mesh.getNumVerts(), c.verts) << c.closed << " " << c.segments;
        EXPECT_EQ(tri->mesh.getNumFaces(), c.faces) << c.closed << " " << c.segments;
        Box3 box = tri->mesh.getBoundingBox();
        EXPECT_FLOAT_EQ(box.pmin.z, 0);
        EXPECT_FLOAT_EQ(box.pmax.z, c.amount);
        EXPECT_FLOAT_EQ(box.pmax.x, 4);
        for (const Face& f : tri->mesh.faces)
            for (uint32_t v : f.v) EXPECT_LT(v, static_cast<uint32_t>(tri->mesh.getNumVerts()));
    }
}

TEST_F(Extrusion, ParametersByNameAndSavedWithTheScene) {
    INode* node = Square(true);
    auto* mod = new ExtrudeMod();
    EXPECT_EQ(mod->GetParameterName(EXTRUDE_PARAM_AMOUNT), "Amount");
    EXPECT_EQ(mod->GetParameterName(EXTRUDE_PARAM_SEGMENTS), "Segments");
    EXPECT_EQ(mod->GetParameterName(EXTRUDE_PARAM_CAP_END), "Cap End");
    mod->pblock->SetValue(EXTRUDE_PARAM_AMOUNT, 0, 7.0f);
    ASSERT_TRUE(AddModifierToNode(node, mod, 0));
    INode* back = SavedAndLoadedBack(node);
    ASSERT_NE(back, nullptr);
    auto* tri = dynamic_cast<TriObject*>(back->EvalWorldState(0).obj);
    ASSERT_NE(tri, nullptr);
    // The amount was set only on the modifier in the saved scene, so a height of 7 shows that the
    // value travelled through the file.
    EXPECT_FLOAT_EQ(tri->mesh.getBoundingBox().pmax.z, 7);
}

TEST_F(Extrusion, AStackAModuleMakesEvaluatesLikeTheHosts) {
    INode* node = Square(true);
    Object* shape = node->GetObjectRef();
    auto* mod = new ExtrudeMod();
    mod->pblock->SetValue(EXTRUDE_PARAM_AMOUNT, 0, 2.0f);
    IDerivedObject* stack = CreateDerivedObject(shape);
    // No context is passed in; the check on the context's box below shows that the stack supplies
    // one itself. The node is switched to the stack only once it is complete.
    stack->AddModifier(mod, nullptr, 0);
    node->SetObjectRef(stack);
    auto* derived = dynamic_cast<DerivedObject*>(node->GetObjectRef());
    ASSERT_NE(derived, nullptr);
    EXPECT_EQ(derived->NumModifiers(), 1);
    EXPECT_NE(derived->GetModContext(0).box, nullptr) << "the host's usual context";
    auto* tri = dynamic_cast<TriObject*>(node->EvalWorldState(0).obj);
    ASSERT_NE(tri, nullptr);
    // The walls alone take 16 triangles at one segment, so anything above that comes from the
    // caps.
    EXPECT_GT(tri->mesh.getNumFaces(), 16) << "walls and caps";
    EXPECT_FLOAT_EQ(tri->mesh.getBoundingBox().pmax.z, 2);
}

TEST_F(Extrusion, CapsCoverTheOutlineFacingOutward) {
    INode* node = Square(true);
    auto* mod = new ExtrudeMod();
    mod->pblock->SetValue(EXTRUDE_PARAM_AMOUNT, 0, 3.0f);
    ASSERT_TRUE(AddModifierToNode(node, mod, 0));
    auto* tri = dynamic_cast<TriObject*>(node->EvalWorldState(0).obj);
    ASSERT_NE(tri, nullptr);
    float bottom = 0, top = 0;
    for (const Face& f : tri->mesh.faces) {
        Point3 a = tri->mesh.verts[f.v[0]], b = tri->mesh.verts[f.v[1]], c = tri->mesh.verts[f.v[2]];
        // Half the cross product has the triangle's area as its length and points the way the
        // triangle faces. Summed over a cap of side 4, z must reach 16 in size: a gap makes it
        // smaller, and a flipped triangle counts against the rest.
        Point3 n = CrossProd(b - a, c - a) / 2;
        if (a.z == 0 && b.z == 0 && c.z == 0)
            bottom += n.z;
        else if (a.z == 3 && b.z == 3 && c.z == 3)
            top += n.z;
    }
    EXPECT_FLOAT_EQ(bottom, -16) << "the start cap faces down";
    EXPECT_FLOAT_EQ(top, 16) << "the end cap faces up";
}

TEST_F(Extrusion, TextShapesUnderTheirModifierComeBackFromTheSceneFile) {
    auto* text = static_cast<Object*>(static_cast<Animatable*>(ip->CreateInstance(ShapeSuperClass, TEXT_CLASS_ID)));
    ASSERT_NE(text, nullptr);
    auto* face = static_cast<ITextObject*>(text->GetObjectInterface(TEXT_OBJECT_INTERFACE));
    face->SetTextString("Orvex");
    face->SetTextFont("DejaVu Serif", 0);
    face->SetTextItalic(TRUE);
    INode* node = ip->CreateObjectNode(text);
    ASSERT_TRUE(AddModifierToNode(node, new ExtrudeMod(), 0));
    INode* back = SavedAndLoadedBack(node);
    ASSERT_NE(back, nullptr);
    auto* stack = dynamic_cast<DerivedObject*>(back->GetObjectRef());
    ASSERT_NE(stack, nullptr);
    EXPECT_NE(dynamic_cast<ExtrudeMod*>(stack->GetModifier(0)), nullptr);
    // Read from the text object under the loaded stack, since face belongs to the scene that was
    // reset.
    auto* loaded = static_cast<ITextObject*>(stack->GetObjRef()->GetObjectInterface(TEXT_OBJECT_INTERFACE));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetTextString(), "Orvex");
    EXPECT_EQ(loaded->GetTextFont(), "DejaVu Serif");
    EXPECT_TRUE(loaded->GetTextItalic());
}
