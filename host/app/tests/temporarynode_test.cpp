#include <gtest/gtest.h>

#include "dummyobject.h"
#include "interfacecontrols.h"
#include "scenefile.h"

// A temporary node and the nodes below it stay out of the scene file; references to them are
// saved as none, as to any node outside the scene.
TEST(TemporaryNodes, AreLeftOutOfTheSceneFile) {
    Interface* ip = GetCOREInterface();
    standin::ResetScene(ip);
    INode* kept = ip->CreateObjectNode(new DummyObject);
    kept->SetNodeName("Kept");
    INode* helper = ip->CreateObjectNode(new DummyObject);
    helper->SetNodeName("Helper");
    helper->SetTemporaryNode(1);
    INode* below = ip->CreateObjectNode(new DummyObject);
    below->SetNodeName("Below");
    helper->AttachChild(below);
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(SceneFile::SaveToBytes(ip, bytes, &error)) << error;
    ASSERT_TRUE(SceneFile::LoadFromBytes(ip, bytes, &error)) << error;
    EXPECT_NE(ip->GetINodeByName("Kept"), nullptr);
    EXPECT_EQ(ip->GetINodeByName("Helper"), nullptr);
    EXPECT_EQ(ip->GetINodeByName("Below"), nullptr);
    EXPECT_EQ(ip->AllNodes().size(), 1u);
    standin::ResetScene(ip);
}
