// Import nodes: what an importer sets before a node reaches the scene, and after, ends on the
// scene node; many nodes of one import each keep their own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dummyobject.h"
#include "interfacecontrols.h"
#include "sceneimport.h"
#include "testobjects.h"

using namespace testobjects;

namespace {

// The scene is emptied before and after each test, so names such as Part1 can be used again
// without finding an older node.
class ImportNodes : public testing::Test {
protected:
    void SetUp() override {
        FreshScene();
        ip = GetCOREInterface();
    }
    void TearDown() override { standin::ResetScene(ip); }
    Interface* ip = nullptr;
};

// The value can be read back from the position: Moved(1) lies at (1, 2, 3) and Moved(2) at (2, 4,
// 3), and neither is the origin of an untouched node.
Matrix3 Moved(float x) {
    Matrix3 tm;
    tm.SetTrans(Point3(x, 2 * x, 3));
    return tm;
}

// Each setting given before the scene, after it, both (the later wins) or never.
TEST_F(ImportNodes, SettingsBeforeAndAfterTheSceneEndOnTheSceneNode) {
    // The values are bits, BOTH being BEFORE | AFTER, so a setting's case masked with the current
    // phase tells whether to apply it; the three loops give 4 * 4 * 4 = 64 combinations.
    enum When { NEVER = 0, BEFORE = 1, AFTER = 2, BOTH = 3 };
    const When cases[] = {NEVER, BEFORE, AFTER, BOTH};
    for (When name : cases)
        for (When transform : cases)
            for (When pivot : cases) {
                SCOPED_TRACE(testing::Message() << "name " << name << " transform " << transform << " pivot " << pivot);
                ImportSceneInterface import(ip);
                ImportNode* node = import.NewImportNode();
                ASSERT_NE(node, nullptr);
                ASSERT_EQ(node->ReferenceObject(new DummyObject()), 1);
                // Called once per phase, with 1 before the scene and 2 after it, so the value
                // found at the end tells which call won.
                auto set = [&](When phase, float value) {
                    if (name & phase) node->SetNodeName(("Part" + std::to_string(int(value))).c_str());
                    if (transform & phase) node->SetNodeTransform(0, Moved(value));
                    if (pivot & phase) node->SetNodePivot(value, 0, -value);
                };
                set(BEFORE, 1);
                EXPECT_EQ(node->GetSceneNode(), nullptr);
                // There is no scene node yet, so the pivot must come from what the import node
                // itself keeps.
                EXPECT_EQ(node->NodePivot(), pivot & BEFORE ? Point3(1, 0, -1) : Point3());
                import.AddNodeToScene(node);
                INode* scene = node->GetSceneNode();
                ASSERT_NE(scene, nullptr);
                set(AFTER, 2);
                // AFTER is tested first because the later setting wins: BOTH and AFTER give 2,
                // BEFORE gives 1, NEVER gives 0.
                auto value = [](When w) { return w & AFTER ? 2.0f : w & BEFORE ? 1.0f : 0.0f; };
                if (name != NEVER)
                    EXPECT_EQ(std::string(scene->GetNodeName()), "Part" + std::to_string(int(value(name))));
                EXPECT_EQ(scene->GetNodeTransform(0).GetTrans(),
                          transform == NEVER ? Point3() : Moved(value(transform)).GetTrans());
                // For NEVER the z is -0.0f, which still compares equal to 0.
                const Point3 offset(value(pivot), 0, -value(pivot));
                EXPECT_EQ(scene->GetObjOffsetPos(), offset);
                EXPECT_EQ(node->NodePivot(), offset);
                standin::ResetScene(ip);
            }
}

TEST_F(ImportNodes, ManyNodesOfOneImportKeepTheirOwnState) {
    ImportSceneInterface import(ip);
    std::vector<ImportNode*> nodes;
    // The earlier pointers are used again after all 300 nodes are made, so the import must not
    // move its nodes as their number grows.
    for (int i = 0; i < 300; ++i) {
        ImportNode* node = import.NewImportNode();
        ASSERT_NE(node, nullptr);
        node->SetNodeName(("Part" + std::to_string(i)).c_str());
        node->SetNodePivot(float(i), 0, 0);
        node->ReferenceObject(new DummyObject());
        nodes.push_back(node);
    }
    // Only the even nodes enter the scene; the odd ones must keep their pivot and still have no
    // scene node.
    for (int i = 0; i < 300; i += 2) import.AddNodeToScene(nodes[i]);
    for (int i = 0; i < 300; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(nodes[i]->NodePivot(), Point3(float(i), 0, 0));
        INode* scene = nodes[i]->GetSceneNode();
        ASSERT_EQ(scene != nullptr, i % 2 == 0);
        if (scene) EXPECT_EQ(ip->GetINodeByName(("Part" + std::to_string(i)).c_str()), scene);
    }
}

}  // namespace
