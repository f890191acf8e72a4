#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interface.h"
#include "interfacecontrols.h"
#include "scenefile.h"
#include "testobjects.h"

using namespace testobjects;

namespace {
class SceneReading : public testing::Test {
protected:
    void SetUp() override {
        FreshScene();
        ip = GetCOREInterface();
    }
    void TearDown() override { standin::ResetScene(ip); }
    IObjParam* ip = nullptr;
};
}  // namespace

TEST_F(SceneReading, NoteTracksKeepTimeOrderAndSurviveTheSceneFile) {
    INode* node = ip->CreateObjectNode(new TestBox());
    NoteTrack track;
    track.AddKey(3200, "late");
    track.AddKey(1600, "first");
    track.AddKey(1600, "second");
    node->AddNoteTrack(track);
    ASSERT_EQ(node->NumNoteTracks(), 1);
    EXPECT_EQ(node->GetNoteTrack(1), nullptr);

    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(SceneFile::SaveToBytes(ip, bytes, &error)) << error;
    standin::ResetScene(ip);
    ASSERT_TRUE(SceneFile::LoadFromBytes(ip, bytes, &error)) << error;
    INode* root = ip->RootNode();
    INode* back = root->ChildNodeAt(0);
    ip->ReleaseTempNode(root);
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->NumNoteTracks(), 1);
    const NoteTrack* t = back->GetNoteTrack(0);
    ASSERT_EQ(t->NumKeys(), 3);
    const char* order[] = {"first", "second", "late"};
    for (int i = 0; i < 3; ++i) EXPECT_STREQ(t->GetKey(i)->note, order[i]);
    EXPECT_EQ(t->GetKey(2)->time, 3200);
}

TEST_F(SceneReading, FileNameAndSaveFlag) {
    EXPECT_STREQ(ip->SceneFileName(), "");
    ip->SetSaveRequired(1);
    std::string path = testing::TempDir() + "scenereading.scene";
    std::string error;
    ASSERT_TRUE(SceneFile::Save(ip, path, &error)) << error;
    EXPECT_EQ(ip->SceneFileName(), path);
    EXPECT_EQ(ip->IsSaveRequired(), 0);
    standin::ResetScene(ip);
    EXPECT_STREQ(ip->SceneFileName(), "");
    ASSERT_TRUE(SceneFile::Load(ip, path, &error)) << error;
    EXPECT_EQ(ip->SceneFileName(), path);
}

TEST_F(SceneReading, AnimatedWhenTheTransformHasKeys) {
    INode* node = ip->CreateObjectNode(new TestBox());
    EXPECT_EQ(node->IsAnimated(), 0);
    node->GetTransformController().Keys().push_back({0, Point3(), Quat(), Point3(1, 1, 1)});
    EXPECT_EQ(node->IsAnimated(), 1);
}
