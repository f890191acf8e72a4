/*
 * Checks that a wall written to a scene file comes back as it was, and that a file whose lists
 * contradict each other is turned away. The fixture builds a room, saves the scene to bytes, loads
 * them into the same scene and finds the wall again by its node's name instead of keeping the old
 * pointer. Two later tests leave the scene file out and drive the chunk writer and reader on a
 * section, profile or joint alone. The creation defaults are global and travel in the scene file
 * too, so the fixture resets them before and after a test.
 */
#include <gtest/gtest.h>

#include <functional>

#include "chunkstream.h"
#include "inode.h"
#include "interfacecontrols.h"
#include "mesh_checks.h"
#include "modulescene.h"
#include "scenefile.h"
#include "wall_class_desc.h"
#include "wall_object.h"

namespace {

HINSTANCE noHandle = nullptr;

// A room of four sections, one of them curved, with a gable, a step and joints at its corners.
class WallStorage : public ModuleScene {
protected:
    WallStorage() : ModuleScene(noHandle) {}
    void SetUp() override {
        ModuleScene::SetUp();
        WallClassDesc.ResetClassDefaults(FALSE);
    }
    void TearDown() override {
        ModuleScene::TearDown();
        WallClassDesc.ResetClassDefaults(FALSE);
    }

    WallObject* AddRoom() {
        auto* wall = new WallObject;
        const Point3 corners[4] = {{0, 0, 0}, {400, 0, 0}, {400, 300, 0}, {0, 300, 0}};
        for (const Point3& p : corners) wall->AddPoint(p);
        wall->paramBlock->SetValue(WallParamWidth, 0, 10.0f);
        wall->paramBlock->SetValue(WallParamHeight, 0, 250.0f);
        // The modulo closes the ring: the sections run 0-1, 1-2, 2-3 and 3-0.
        for (int i = 0; i < 4; ++i) {
            wall->AddSection(i, (i + 1) % 4);
            wall->WallCommand(WallCmdRefitSection, -1, nullptr, Matrix3());
        }
        // Section 1 runs from (400, 0) to (400, 300), so its straight middle is (400, 150) and
        // this point bulges it outward by 50.
        const Point3 arc(450, 150, 0);
        wall->WallCommand(WallCmdSetArcPoint, 1, &arc, Matrix3());
        wall->sections[2]->ApplySectionGable(40);
        wall->sections[3]->ApplySectionStep(20);
        // Joint i sits where section i ends and the next one starts; joint 3 is at point 0 and
        // names sections 3 and 0. The flag alternates 0, 1, 0, 1 so that a load which dropped it
        // would show.
        for (int i = 0; i < 4; ++i) {
            WallJoint joint;
            joint.point = (i + 1) % 4;
            joint.sectionIds = {i, (i + 1) % 4};
            joint.flipped = i % 2;
            wall->joints.push_back(joint);
        }
        INode* node = ip->CreateObjectNode(wall);
        node->SetNodeName("room");
        // Binding here puts the node link into the saved file; the empty-wall test leaves this
        // call out on purpose.
        wall->insertManager->BindNode(node, false);
        wall->UpdateMesh(0);
        return wall;
    }
    // Gives null when no node is called "room" or when it shows something other than a wall. Call
    // it again after a load, as the result belongs to the scene of that moment.
    WallObject* Loaded() {
        INode* node = ip->GetINodeByName("room");
        return node ? dynamic_cast<WallObject*>(node->GetNodeObject()) : nullptr;
    }
    // A failed save marks the test as failed but still returns whatever bytes there are, so the
    // caller runs on.
    std::vector<uint8_t> Save() {
        std::vector<uint8_t> bytes;
        std::string error;
        EXPECT_TRUE(SceneFile::SaveToBytes(ip, bytes, &error)) << error;
        return bytes;
    }
};

}  // namespace

// Comparing the second save with the first catches a lost or reordered field even where no check
// below names it.
TEST_F(WallStorage, SaveLoadSaveGivesTheSameBytesListsAndVolume) {
    WallObject* room = AddRoom();
    room->WallCommand(WallCmdRebuild, -1, nullptr, Matrix3());
    const double volume = VolumeOf(room->UpdateMesh(0));
    const std::vector<Point3> points = room->points;
    const std::vector<WallJoint> joints = room->joints;
    // The width is changed for the save only and reset before the load, so the 7.5 found
    // afterwards can have come from nowhere but the file.
    wallCreationDefaults.width = 7.5f;
    const std::vector<uint8_t> first = Save();
    WallClassDesc.ResetClassDefaults(FALSE);
    std::string error;
    ASSERT_TRUE(SceneFile::LoadFromBytes(ip, first, &error)) << error;
    EXPECT_EQ(wallCreationDefaults.width, 7.5f);
    WallObject* loaded = Loaded();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->points, points);
    ASSERT_EQ(loaded->sections.size(), 4u);
    EXPECT_TRUE(loaded->sections[1]->curved);
    EXPECT_GE(loaded->sections[2]->profile.gableKnot, 0);
    ASSERT_EQ(loaded->joints.size(), 4u);
    for (std::size_t i = 0; i < joints.size(); ++i) {
        EXPECT_EQ(loaded->joints[i].point, joints[i].point);
        EXPECT_EQ(loaded->joints[i].sectionIds, joints[i].sectionIds);
        EXPECT_EQ(loaded->joints[i].flipped, joints[i].flipped);
    }
    EXPECT_EQ(loaded->insertManager->WallNode(), ip->GetINodeByName("room"));
    // The vertex selection has to match the four loaded points in size, or indexing it by point
    // would run past its end.
    EXPECT_EQ(loaded->vertexSel.GetSize(), 4);
    // The mesh is built anew from the loaded data, so the volume is compared within a thousandth
    // of itself and not exactly.
    EXPECT_NEAR(VolumeOf(loaded->UpdateMesh(0)), volume, 1e-3 * volume);
    EXPECT_EQ(Save(), first);
}

TEST_F(WallStorage, AnEmptyWallWritesItsEmptyListsAndReadsBackEmpty) {
    // Without a node link in the file the loaded wall finds its node itself.
    INode* node = ip->CreateObjectNode(new WallObject);
    // The name is needed because Loaded() looks the node up by it.
    node->SetNodeName("room");
    std::string error;
    ASSERT_TRUE(SceneFile::LoadFromBytes(ip, Save(), &error)) << error;
    ASSERT_NE(Loaded(), nullptr);
    EXPECT_TRUE(Loaded()->points.empty());
    EXPECT_TRUE(Loaded()->sections.empty());
    EXPECT_TRUE(Loaded()->joints.empty());
    EXPECT_EQ(Loaded()->insertManager->WallNode(), ip->GetINodeByName("room"));
    // By now the loaded wall is bound to its node, which the first file did not record. The byte
    // comparison therefore starts from this second save and not from the first.
    const std::vector<uint8_t> linked = Save();
    ASSERT_TRUE(SceneFile::LoadFromBytes(ip, linked, &error)) << error;
    EXPECT_EQ(Save(), linked);
}

// A file whose indices, counts or sizes do not hold together is refused and the scene stays.
TEST_F(WallStorage, UnsoundListsAreRefused) {
    // Each entry spoils one thing in an otherwise sound room. With four points and four sections
    // the valid indices are 0 to 3, so 4 is the first one too many and -1 the first too low.
    const std::vector<std::pair<const char*, std::function<void(WallObject&)>>> faults = {
        {"section end beyond the points", [](WallObject& w) { w.sections[0]->endPoint = 9; }},
        {"section start negative", [](WallObject& w) { w.sections[1]->startPoint = -1; }},
        {"section from a point to itself", [](WallObject& w) { w.sections[2]->endPoint = w.sections[2]->startPoint; }},
        {"justification 3", [](WallObject& w) { w.sections[0]->justification = 3; }},
        {"width zero", [](WallObject& w) { w.sections[0]->width = 0.0f; }},
        {"height not a number", [](WallObject& w) { w.sections[0]->height = std::nanf(""); }},
        {"end-bottom knot beyond the outline", [](WallObject& w) { w.sections[0]->profile.endBottomKnot = 40; }},
        {"gable knot beyond the outline", [](WallObject& w) { w.sections[0]->profile.gableKnot = 40; }},
        {"step knot below -1", [](WallObject& w) { w.sections[0]->profile.stepKnots[1] = -5; }},
        {"joint point beyond the points", [](WallObject& w) { w.joints[0].point = 4; }},
        {"joint section beyond the sections", [](WallObject& w) { w.joints[0].sectionIds.push_back(4); }},
        {"joint section negative", [](WallObject& w) { w.joints[2].sectionIds[0] = -1; }},
    };
    // The spoiled wall is saved as it stands, then a sound room takes its place, so that the
    // refused load has a scene it could damage. Equal bytes before and after show that nothing was
    // half replaced.
    for (const auto& [what, spoil] : faults) {
        standin::ResetScene(ip);
        spoil(*AddRoom());
        const std::vector<uint8_t> bad = Save();
        standin::ResetScene(ip);
        AddRoom();
        const std::vector<uint8_t> before = Save();
        std::string error;
        EXPECT_FALSE(SceneFile::LoadFromBytes(ip, bad, &error)) << what;
        EXPECT_EQ(Save(), before) << what;
    }
}

// Defaults from a file take effect only where they are inside the parameters' ranges.
TEST_F(WallStorage, LoadedDefaultsOutsideTheRangesAreIgnored) {
    AddRoom();
    // Width and justification are out of range while height 40 is within it. The fields are judged
    // one by one: 40 is taken and the other two keep their built-in values.
    wallCreationDefaults = {1e9f, 40.0f, 7};
    const std::vector<uint8_t> bytes = Save();
    WallClassDesc.ResetClassDefaults(FALSE);
    std::string error;
    ASSERT_TRUE(SceneFile::LoadFromBytes(ip, bytes, &error)) << error;
    EXPECT_EQ(wallCreationDefaults.width, WallCreationDefaults().width);
    EXPECT_EQ(wallCreationDefaults.height, 40.0f);
    EXPECT_EQ(wallCreationDefaults.justification, WallCreationDefaults().justification);
}

namespace {

// Works for whatever has a Save that takes the writer, which is why the wrappers below give the
// parts' differently named methods that one name.
template <typename Part>
std::vector<uint8_t> Saved(Part& part) {
    ChunkWriter writer;
    EXPECT_EQ(part.Save(&writer), IO_OK);
    return writer.Bytes();
}

// The parts' own chunks, saved and loaded alone.
struct SectionChunks {
    // Held by reference, so Load fills the caller's own object, which must outlive the wrapper.
    WallSection& s;
    IOResult Save(ISave* isave) { return s.SaveSection(isave); }
    IOResult Load(ILoad* iload) { return s.LoadSection(iload); }
};
struct ProfileChunks {
    WallProfile& p;
    IOResult Save(ISave* isave) { return p.SaveProfile(isave); }
    IOResult Load(ILoad* iload) { return p.LoadProfile(iload); }
};
struct JointChunks {
    WallJoint& j;
    IOResult Save(ISave* isave) { return j.SaveJoint(isave); }
    IOResult Load(ILoad* iload) { return j.LoadJoint(iload); }
};

}  // namespace

// A section, its profile and a joint each read back what they wrote, byte for byte.
TEST_F(WallStorage, SectionsProfilesAndJointsSaveAndLoadAlone) {
    WallObject* room = AddRoom();
    // These are the curved, the gabled and the stepped section; section 0 is plain and would show
    // less.
    for (int i : {1, 2, 3}) {
        SCOPED_TRACE(i);
        WallSection& source = *room->sections[i];
        SectionChunks from{source};
        WallSection loaded;
        SectionChunks to{loaded};
        const std::vector<uint8_t> bytes = Saved(from);
        ChunkReader reader(bytes, 0);
        ASSERT_EQ(to.Load(&reader), IO_OK);
        EXPECT_EQ(loaded.curved, source.curved);
        EXPECT_EQ(loaded.profile.gableKnot, source.profile.gableKnot);
        EXPECT_EQ(loaded.profile.KnotCount(), source.profile.KnotCount());
        EXPECT_EQ(Saved(to), bytes);

        // The profile is also taken through its own chunk, since a section's round trip alone
        // would not show that it can be read without one.
        ProfileChunks profileFrom{source.profile};
        WallProfile profile;
        ProfileChunks profileTo{profile};
        const std::vector<uint8_t> profileBytes = Saved(profileFrom);
        ChunkReader profileReader(profileBytes, 0);
        ASSERT_EQ(profileTo.Load(&profileReader), IO_OK);
        EXPECT_EQ(Saved(profileTo), profileBytes);
    }
    JointChunks jointFrom{room->joints[1]};
    WallJoint joint;
    JointChunks jointTo{joint};
    const std::vector<uint8_t> jointBytes = Saved(jointFrom);
    // The sum is 23 bytes, with 2 * 4 for the two section ids that joint 1 holds.
    ASSERT_EQ(jointBytes.size(), 6u + 4 + 1 + 4 + 2 * 4);  // the chunk's header and its fields
    ChunkReader jointReader(jointBytes, 0);
    ASSERT_EQ(jointTo.Load(&jointReader), IO_OK);
    EXPECT_EQ(joint.sectionIds, room->joints[1].sectionIds);
    EXPECT_EQ(joint.flipped, room->joints[1].flipped);
}

// A section or profile that does not hold together by itself is refused when read alone.
TEST_F(WallStorage, AnUnsoundSectionReadAloneIsRefused) {
    // Only values a section can judge by itself are spoiled here. Its point indices are left
    // alone, because without the wall there is no point count to hold them against.
    const std::vector<std::pair<const char*, std::function<void(WallSection&)>>> faults = {
        {"justification 5", [](WallSection& s) { s.justification = 5; }},
        {"width zero", [](WallSection& s) { s.width = 0.0f; }},
        {"height too great", [](WallSection& s) { s.height = 1e7f; }},
        {"gable knot beyond the outline", [](WallSection& s) { s.profile.gableKnot = 40; }},
        {"end-bottom knot 0", [](WallSection& s) { s.profile.endBottomKnot = 0; }},
    };
    for (const auto& [what, spoil] : faults) {
        WallObject* room = AddRoom();
        WallSection& source = *room->sections[2];
        spoil(source);
        SectionChunks from{source};
        const std::vector<uint8_t> bytes = Saved(from);
        WallSection loaded;
        ChunkReader reader(bytes, 0);
        EXPECT_EQ(loaded.LoadSection(&reader), IO_ERROR) << what;
        // Clears the room away, so that the next pass builds its own in an empty scene.
        standin::ResetScene(ip);
    }
}
