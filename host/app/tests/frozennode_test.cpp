// A frozen node: drawn in the host's frozen colour, passed over by picks, kept by the scene file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interfacecontrols.h"
#include "scenefile.h"
#include "testobjects.h"

using namespace testobjects;

namespace {

// Hit wherever the mouse is; writes down the line colour each Display starts with.
class ColourProbe : public Object {
public:
    SClass_ID SuperClassID() override { return HelperSuperClass; }
    Class_ID ClassID() override { return Class_ID(0x7E570021, 0x21); }
    const TCHAR* GetObjectName() override { return "Probe"; }
    int Display(TimeValue, INode*, ViewExp* vpt, int) override {
        GraphicsWindow* gw = vpt->getGW();
        seen.push_back(gw->getColor());
        gw->setColor(LINE_COLOR, Point3(0, 0, 1));  // what a frozen node drawn next must not get
        return 0;
    }
    // A hit everywhere leaves the frozen flags and the order of the nodes to decide a pick.
    int HitTest(TimeValue, INode*, int, int, int, IPoint2*, ViewExp*) override { return 1; }
    std::vector<Point3> seen;
};

class FrozenNode : public testing::Test {
protected:
    void SetUp() override {
        FreshScene();
        ip = GetCOREInterface();
    }
    void TearDown() override { standin::ResetScene(ip); }
    IObjParam* ip = nullptr;
};

// Each probe leaves the line colour blue after drawing, so the frozen colour has to be set for the
// node itself and cannot be carried over from an earlier one. The frozen probe is drawn once in
// each viewport.
TEST_F(FrozenNode, AFrozenNodeStartsItsDisplayInTheFrozenColour) {
    auto* thawedProbe = new ColourProbe();
    auto* frozenProbe = new ColourProbe();
    ip->CreateObjectNode(thawedProbe);
    ip->CreateObjectNode(frozenProbe)->Freeze(1);
    ip->RedrawViewports(0);
    ASSERT_EQ(frozenProbe->seen.size(), static_cast<size_t>(NumViewports));
    for (const Point3& c : frozenProbe->seen) EXPECT_EQ(c, FrozenColour());
    for (const Point3& c : thawedProbe->seen) EXPECT_NE(c, FrozenColour());
}

// Both probes lie under the mouse throughout. With below frozen the pick gives above, with both
// frozen it gives null, and once below is thawed it is found although above still reports a hit.
TEST_F(FrozenNode, APickPassesOverAFrozenNode) {
    INode* below = ip->CreateObjectNode(new ColourProbe());
    INode* above = ip->CreateObjectNode(new ColourProbe());
    below->Freeze(1);
    ViewExp* top = ip->GetViewport(0);
    EXPECT_EQ(ip->PickNodeAt(top->GetHWnd(), IPoint2(10, 10)), above);
    above->Freeze(1);
    EXPECT_EQ(ip->PickNodeAt(top->GetHWnd(), IPoint2(10, 10)), nullptr);
    below->Freeze(0);
    EXPECT_EQ(ip->PickNodeAt(top->GetHWnd(), IPoint2(10, 10)), below);
    ip->ReleaseViewport(top);
}

TEST_F(FrozenNode, TheSceneFileKeepsTheFrozenState) {
    INode* frozen = ip->CreateObjectNode(new TestBox());
    INode* thawed = ip->CreateObjectNode(new TestBox());
    std::vector<uint8_t> unfrozenBytes, bytes;
    std::string error;
    ASSERT_TRUE(SceneFile::SaveToBytes(ip, unfrozenBytes, &error)) << error;
    frozen->Freeze(1);
    ASSERT_TRUE(SceneFile::SaveToBytes(ip, bytes, &error)) << error;
    // The frozen state takes extra room in the file; a node that is not frozen is written without
    // it.
    EXPECT_GT(bytes.size(), unfrozenBytes.size());
    // Copied before loading, which replaces the nodes these names came from.
    const std::string frozenName = frozen->GetNodeName(), thawedName = thawed->GetNodeName();
    ASSERT_TRUE(SceneFile::LoadFromBytes(ip, bytes, &error)) << error;
    EXPECT_EQ(ip->GetINodeByName(frozenName.c_str())->IsFrozen(), 1);
    EXPECT_EQ(ip->GetINodeByName(thawedName.c_str())->IsFrozen(), 0);
    std::vector<uint8_t> again;
    ASSERT_TRUE(SceneFile::SaveToBytes(ip, again, &error)) << error;
    // Equal bytes show that loading replaced the two nodes instead of adding to them, and that a
    // second save loses nothing the first one wrote.
    EXPECT_EQ(again, bytes);
}

}  // namespace
