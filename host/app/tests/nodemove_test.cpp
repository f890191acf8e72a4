#include <gtest/gtest.h>

#include <cmath>

#include "dummyobject.h"
#include "interfacecontrols.h"

namespace {

class NodeMove : public testing::Test {
protected:
    void SetUp() override {
        ip = GetCOREInterface();
        standin::ResetScene(ip);
    }
    void TearDown() override { standin::ResetScene(ip); }
    INode* Node(const Point3& at) {
        INode* node = ip->CreateObjectNode(new DummyObject);
        node->SetNodeTM(0, TransMatrix(at));
        return node;
    }
    static void ExpectAt(INode* node, const Point3& p) {
        const Point3 at = node->GetNodeTM(0).GetTrans();
        EXPECT_NEAR(at.x, p.x, 1e-4f);
        EXPECT_NEAR(at.y, p.y, 1e-4f);
        EXPECT_NEAR(at.z, p.z, 1e-4f);
    }
    Interface* ip = nullptr;
};

}  // namespace

// Every selected node moves by the offset in the axis's frame, its children with it; the nodes not
// selected stay. Rows: the axis and where the offset (5, 0, 0) takes a node from the origin.
TEST_F(NodeMove, MovesTheSelectedNodesInTheAxisFrame) {
    struct Row {
        const char* name;
        Matrix3 axis;
        Point3 to;
    };
    const Row rows[] = {
        {"identity", Matrix3(), Point3(5, 0, 0)},
        {"a quarter about z", RotateZMatrix(float(M_PI / 2)), Point3(0, 5, 0)},
        {"translation ignored", TransMatrix(Point3(100, 100, 100)), Point3(5, 0, 0)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        standin::ResetScene(ip);
        INode* moved = Node(Point3(0, 0, 0));
        INode* child = Node(Point3(1, 1, 1));
        moved->AttachChild(child);
        INode* other = Node(Point3(0, 0, 0));
        ip->SelectNode(moved);
        ip->MoveSceneNode(0, r.axis, Point3(5, 0, 0), 0, 1, 0, 0);
        ExpectAt(moved, r.to);
        ExpectAt(child, r.to + Point3(1, 1, 1));
        ExpectAt(other, Point3(0, 0, 0));
    }
}
