/*
 * Checks that note tracks and the scene's file name come back after a save and a load, that saving
 * clears the save flag, and that a failed save leaves the old file and the scene's empty name as
 * they were. The loading tests reset the scene between saving and loading, so what they find can
 * only come from the stored data. The failed saves meet real file system conditions: a file size
 * limit, a missing folder, and a folder that already has the target's name.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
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
    // The keys go in out of order and two share time 1600: 3200 must end up last, while equal
    // times keep the order in which they were added.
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
    // Raised first, so that the 0 read after saving shows the save cleared it.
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
    node->GetTransformController().AddKey({0, Point3(), Quat(), Point3(1, 1, 1)});
    EXPECT_EQ(node->IsAnimated(), 1);
}

TEST_F(SceneReading, AFailedSaveKeepsTheOldFileAndSaysWhy) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(testing::TempDir()) / "scenereading_failed_save";
    fs::remove_all(folder);
    // A folder under the target's own name makes the last case fail although its parent exists.
    fs::create_directories(folder / "Folder.scene");
    std::ofstream(folder / "old.scene", std::ios::binary) << "old scene";
    struct Case {
        std::string target;
        rlim_t sizeLimit;  // 0: none
        int boxes;         // enough for a scene larger than the stream's buffer, whose write fails
        std::string why;
    } cases[] = {
        {"old.scene", 64, 1, "the disk is full"},
        {"old.scene", 64, 100, "the disk is full"},
        {"missing/new.scene", 0, 1, "the folder does not exist"},
        {"Folder.scene", 0, 1, "access is denied"},
    };
    for (const Case& c : cases) {
        standin::ResetScene(ip);
        for (int i = 0; i < c.boxes; ++i) ip->CreateObjectNode(new TestBox());
        const std::string path = (folder / c.target).string();
        struct rlimit limit;
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
        // Writing past the size limit raises SIGXFSZ, which by default ends the process; when
        // ignored, the write fails with an error that Save can report.
        auto previousSignal = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = limit;
        // Just the soft limit drops, because an unprivileged process could not raise a lowered
        // hard limit again.
        if (c.sizeLimit) small.rlim_cur = c.sizeLimit;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        std::string error;
        const bool saved = SceneFile::Save(ip, path, &error);
        // The limit and the signal handler hold for the whole process, so both go back before the
        // checks.
        setrlimit(RLIMIT_FSIZE, &limit);
        std::signal(SIGXFSZ, previousSignal);
        EXPECT_FALSE(saved) << c.target;
        EXPECT_EQ(error, "cannot write \"" + path + "\": " + c.why);
    }
    std::ifstream in(folder / "old.scene", std::ios::binary);
    std::stringstream kept;
    kept << in.rdbuf();
    EXPECT_EQ(kept.str(), "old scene");
    // The two entries are old.scene and Folder.scene; a leftover would be a third.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2)
        << "no temporary is left behind";
    EXPECT_STREQ(ip->SceneFileName(), "");
    fs::remove_all(folder);
}
