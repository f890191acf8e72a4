#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "commandtable.h"
#include "hold.h"
#include "inode.h"
#include "interface.h"
#include "interfacecontrols.h"
#include "shellline.h"
#include "shellsession.h"
#include "superclass.h"

namespace {

// Counts the batch messages a node's dependents hear.
class BatchListener : public ReferenceMaker {
public:
    explicit BatchListener(INode* n) { MakeRefByID(ForeverInterval, 0, n); }
    ~BatchListener() override { DeleteAllRefsFromMe(); }
    SClass_ID SuperClassID() override { return ReferenceRecordSuperClass; }
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int) override { return node; }
    void SetReference(int, RefTargetHandle target) override { node = static_cast<INode*>(target); }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage message) override {
        if (message == REFMSG_BATCH_BEGIN) heard += "begin ";
        if (message == REFMSG_BATCH_END) heard += "end ";
        if (message == REFMSG_CHANGE) heard += "change ";
        return REF_SUCCEED;
    }
    INode* node = nullptr;
    std::string heard;
};

class NodeCommandsTest : public testing::Test {
protected:
    void SetUp() override {
        session = std::make_unique<ShellSession>(out, err, std::filesystem::temp_directory_path());
        standin::ResetScene(GetCOREInterface());
    }
    void TearDown() override { standin::ResetScene(GetCOREInterface()); }
    std::string Run(const std::string& line) { return RunShellLine(*session, out, line); }
    Point3 At(const char* name) { return Node(name)->GetNodeTransform(0).GetTrans(); }
    INode* Node(const char* name) { return GetCOREInterface()->GetINodeByName(name); }
    std::ostringstream out, err;
    std::unique_ptr<ShellSession> session;
};

}  // namespace

// The door and window stand-ins are boxes of their sizes in their own space; a negative size
// builds nothing.
TEST_F(NodeCommandsTest, DoorsAndWindowsAreBoxesOfTheirSizes) {
    struct Row {
        const char* create;
        const char* mesh;
    };
    const Row rows[] = {
        {"create Door Height=80 Width=36 Depth=8",
         "Door01: 8 vertices, 12 faces, 0 texture vertices, box (0, 0, 0) - (36, 80, 8)"},
        {"create Window Height=40 Width=30 Depth=6",
         "Window01: 8 vertices, 12 faces, 0 texture vertices, box (-15, 0, -3) - (15, 40, 3)"},
        {"create Window Width=-30", "Window02: 0 vertices, 0 faces, 0 texture vertices, box empty"},
    };
    for (const Row& r : rows) {
        const std::string name = Run(r.create);
        ASSERT_EQ(name.find("error"), std::string::npos) << name;
        EXPECT_EQ(Run("mesh " + name.substr(0, name.size() - 1)).rfind(r.mesh, 0), 0u) << r.create;
    }
}

// A link keeps the child where it is in the world and makes it follow its parent; a link in a
// loop or to a missing node is refused; undo and unlink take it back.
TEST_F(NodeCommandsTest, LinksKeepTheWorldPlaceAndUndo) {
    Run("create Window");
    Run("create Door");
    ASSERT_EQ(Run("move Window01 10 0 0"), "");
    ASSERT_EQ(Run("move Door01 100 0 0"), "");
    ASSERT_EQ(Run("link Window01 Door01"), "");
    EXPECT_EQ(Node("Window01")->GetParentNode(), Node("Door01"));
    EXPECT_EQ(At("Window01"), Point3(10, 0, 0));
    ASSERT_EQ(Run("move Door01 200 0 0"), "");
    EXPECT_EQ(At("Window01"), Point3(110, 0, 0));
    EXPECT_NE(Run("link Door01 Window01"), "");
    EXPECT_NE(Run("link Window01 Nowhere"), "");
    EXPECT_NE(Run("link Window01"), "");
    ASSERT_EQ(Run("undo"), "");
    ASSERT_EQ(Run("undo"), "");
    EXPECT_TRUE(Node("Window01")->GetParentNode()->IsRootNode());
    ASSERT_EQ(Run("redo"), "");
    ASSERT_EQ(Run("unlink Window01"), "");
    EXPECT_TRUE(Node("Window01")->GetParentNode()->IsRootNode());
    EXPECT_EQ(At("Window01"), Point3(10, 0, 0));
    theHold.Reset();
}

// A group moves as one step, a node below another of the group once, and every node's dependents
// hear the batch begin before the changes and its end after them.
TEST_F(NodeCommandsTest, AGroupMovesAsOneBatch) {
    Run("create Window");
    Run("create Door");
    ASSERT_EQ(Run("link Window01 Door01"), "");
    BatchListener listener(Node("Window01"));
    ASSERT_EQ(Run("move-group 5,0,1 Door01 Window01"), "");
    EXPECT_EQ(At("Door01"), Point3(5, 0, 1));
    EXPECT_EQ(At("Window01"), Point3(5, 0, 1));
    EXPECT_EQ(listener.heard.rfind("begin ", 0), 0u);
    EXPECT_EQ(listener.heard.substr(listener.heard.size() - 4), "end ");
    EXPECT_NE(listener.heard.find("change"), std::string::npos);
    EXPECT_EQ(theHold.UndoLabel(), "Move");
    EXPECT_NE(Run("move-group 5,0 Door01"), "");
    EXPECT_NE(Run("move-group 5,0,0 Nowhere"), "");
    theHold.Reset();
}

// A turn about x takes the node's y axis up to z and keeps its place.
TEST_F(NodeCommandsTest, ATurnRotatesAboutTheNodesPlace) {
    Run("create Door");
    ASSERT_EQ(Run("move Door01 10 20 30"), "");
    ASSERT_EQ(Run("turn Door01 x 90"), "");
    const Matrix3 tm = Node("Door01")->GetNodeTransform(0);
    EXPECT_NEAR(tm.GetRow(1).z, 1.0f, 1e-6);
    EXPECT_NEAR(tm.GetRow(2).y, -1.0f, 1e-6);
    EXPECT_EQ(tm.GetTrans(), Point3(10, 20, 30));
    EXPECT_NE(Run("turn Door01 w 90"), "");
    EXPECT_NE(Run("turn Door01 x ninety"), "");
    EXPECT_NE(Run("turn Door01 x nan"), "");
    theHold.Reset();
}
