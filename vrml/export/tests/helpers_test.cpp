// The trigger, level-of-detail and inline helpers: their defaults, chunks, references and copies,
// and their place in the scene file.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "classids.h"
#include "exportfixture.h"
#include "inlineobject.h"
#include "interfacecontrols.h"
#include "lodobject.h"
#include "scenefile.h"
#include "triggerobject.h"

namespace {

// One recorded or hand-made chunk. There is no length field: the size of bytes is the chunk's
// length, so a damaged chunk is made simply by giving it too few bytes.
struct Chunk {
    uint16_t id;
    std::vector<uint8_t> bytes;
};

// Keeps the chunks an object writes, one level deep; writes fail from the given one on.
class ChunkRecorder : public ISave {
public:
    std::vector<Chunk> chunks;
    // Counts whole chunks, not writes. With 3, writes into the first three chunks succeed and
    // those into the fourth fail; 0 fails from the first chunk on, and -1 turns failing off.
    int failFrom = -1;
    void BeginChunk(uint16_t id) override { chunks.push_back(Chunk{id, {}}); }
    // The list stays flat, so there is nothing to close: later bytes go to the newest chunk until
    // BeginChunk adds another.
    void EndChunk() override {}
    int CurChunkDepth() override { return 1; }
    IOResult Write(const void* buf, uint32_t bytes, uint32_t* written) override {
        // BeginChunk has already added the current chunk, so the size is one more than its index.
        // A failing chunk therefore still appears in the list, but with no bytes.
        if (failFrom >= 0 && static_cast<int>(chunks.size()) > failFrom) {
            *written = 0;
            return IO_ERROR;
        }
        const auto* p = static_cast<const uint8_t*>(buf);
        // Needs a chunk begun before it, since back() on an empty list is undefined. Several
        // writes into one chunk are joined in order.
        chunks.back().bytes.insert(chunks.back().bytes.end(), p, p + bytes);
        *written = bytes;
        return IO_OK;
    }
    // The length includes the closing zero, so an empty text still records one byte.
    IOResult WriteCString(const char* text) override { return Write(text, std::strlen(text) + 1, &scratch); }
    // No pointer has a number here, so this recorder cannot show which node an object refers to.
    // The scene file test covers that.
    int ReferenceIdOf(void*) override { return -1; }
    std::vector<uint16_t> Ids() const {
        std::vector<uint16_t> ids;
        for (const Chunk& c : chunks) ids.push_back(c.id);
        return ids;
    }

private:
    // Takes the byte count that Write must report and that WriteCString has no parameter to pass
    // on.
    uint32_t scratch = 0;
};

// Hands an object the given chunks, reading past a chunk's end as the host does.
class ChunkFeeder : public ILoad {
public:
    explicit ChunkFeeder(std::vector<Chunk> chunks) : chunks(std::move(chunks)) {}
    // Moves to the next chunk and rewinds the read position. The CurChunk methods and the reads
    // use the chunk opened here, so they need one IO_OK from this call first. After the last chunk
    // it answers IO_END, which is how an object's load loop stops.
    IOResult OpenChunk() override {
        if (next >= chunks.size()) return IO_END;
        open = next++;
        at = 0;
        return IO_OK;
    }
    uint16_t CurChunkID() override { return chunks[open].id; }
    ChunkType CurChunkType() override { return DATA_CHUNK; }
    uint32_t CurChunkLength() override { return static_cast<uint32_t>(chunks[open].bytes.size()); }
    int CurChunkDepth() override { return 1; }
    // Nothing to do, because OpenChunk rewinds for itself. Bytes an object leaves unread are
    // skipped, as in an unknown chunk.
    IOResult CloseChunk() override { return IO_OK; }
    IOResult Read(void* buf, uint32_t bytes, uint32_t* read) override {
        const std::vector<uint8_t>& b = chunks[open].bytes;
        // The read position never passes the end of the chunk, so the subtraction cannot wrap
        // around.
        const uint32_t n = std::min<uint32_t>(bytes, static_cast<uint32_t>(b.size() - at));
        std::memcpy(buf, b.data() + at, n);
        // Fills what the chunk could not supply with zeros. A 4-byte read of the chunk {1, 0}
        // yields 1, 0, 0, 0 with a count of 2 and IO_ERROR, so an object that ignored the result
        // would take a plausible value from a short chunk.
        std::memset(static_cast<uint8_t*>(buf) + n, 0, bytes - n);
        at += n;
        *read = n;
        return n == bytes ? IO_OK : IO_ERROR;
    }
    IOResult ReadCString(char** text) override {
        const std::vector<uint8_t>& b = chunks[open].bytes;
        text_.assign(b.begin() + at, b.end());
        // Cuts the text at its first zero. c_str() adds a zero of its own, so a chunk without a
        // terminator is also read within bounds.
        text_.resize(std::strlen(text_.c_str()));
        // A text uses up the rest of its chunk, whatever follows the terminator.
        at = static_cast<uint32_t>(b.size());
        *text = text_.data();
        return IO_OK;
    }
    // References are not patched and callbacks are not run, so an object loaded from this feeder
    // gets no nodes through it.
    void PatchReferenceLater(int, void**) override {}
    void RegisterPostLoadCallback(PostLoadCallback*) override {}

private:
    std::vector<Chunk> chunks;
    size_t next = 0;
    size_t open = 0;
    uint32_t at = 0;
    // Owns the buffer ReadCString hands out; the pointer is good only until the next text is read
    // or the feeder goes away.
    std::string text_;
};

// Copies the value's bytes as they lie in memory, so T must be plain data and its type sets the
// chunk's length: 10.0f makes 4 bytes, while 10.0 would make 8.
template <class T>
Chunk Value(uint16_t id, const T& v) {
    Chunk c{id, std::vector<uint8_t>(sizeof v)};
    std::memcpy(c.bytes.data(), &v, sizeof v);
    return c;
}

// Adds the closing zero, giving the same layout that ChunkRecorder keeps for a text.
Chunk Text(uint16_t id, const std::string& text) {
    return Chunk{id, std::vector<uint8_t>(text.c_str(), text.c_str() + text.size() + 1)};
}

// Trigger defaults live in the class descriptor and outlast each object, so a setter called in one
// test would change new triggers in the next. They are reset on both sides of a test to keep the
// order of tests from mattering.
class Helpers : public ExportTest {
protected:
    void SetUp() override {
        ExportTest::SetUp();
        triggerClass()->ResetClassDefaults(TRUE);
    }
    void TearDown() override {
        triggerClass()->ResetClassDefaults(TRUE);
        ExportTest::TearDown();
    }
    static PluginClassDescriptor* triggerClass() { return FindModuleClass(HelperSuperClass, TriggerClassID); }
    template <class T>
    T* Create(Class_ID id) {
        return NewHelper<T>(id);
    }
    // Saves the scene, loads it anew and checks that saving again gives the same bytes.
    void RoundTrip() {
        std::vector<uint8_t> bytes;
        std::string error;
        // A failed ASSERT leaves only this function, not the test that called it, so callers must
        // still check what they find afterwards.
        ASSERT_TRUE(SceneFile::SaveToBytes(ip, bytes, &error)) << error;
        standin::ResetScene(ip);
        ASSERT_TRUE(SceneFile::LoadFromBytes(ip, bytes, &error)) << error;
        std::vector<uint8_t> again;
        ASSERT_TRUE(SceneFile::SaveToBytes(ip, again, &error)) << error;
        // Equal bytes show that loading lost nothing that saving writes. A value that is never
        // written would pass unnoticed, so the caller also compares fields.
        EXPECT_EQ(again, bytes);
    }
    template <class T>
    T* ObjectOf(const char* name) {
        INode* node = ip->GetINodeByName(name);
        // The cast is unchecked: the caller must know the object's type, and can confirm it
        // through ClassID. An unknown name gives null.
        return node ? static_cast<T*>(node->GetObjectRef()) : nullptr;
    }
    INode* Box(const char* name) { return Add(new TestGeom(), name); }
    // A node the scene file can load again.
    INode* Dummy(const char* name) {
        return Add(static_cast<Object*>(ip->CreateInstance(HelperSuperClass, DummyClassID)), name);
    }
};

TEST_F(Helpers, TheModulesHelperClassesCreateTheirObjects) {
    const struct {
        Class_ID id;
        const char* className;
        const char* objectName;
    } rows[] = {
        {LodClassID, "LOD", "LOD"}, {InlineClassID, "Inline", "VRML Inline"}, {TriggerClassID, "VRML/DUDU", "VRML"}};
    // The class name and the default node name differ for two of the rows, so they are held apart
    // in the table.
    for (const auto& row : rows) {
        PluginClassDescriptor* desc = FindModuleClass(HelperSuperClass, row.id);
        ASSERT_TRUE(desc) << row.className;
        EXPECT_STREQ(desc->GetClassNameText(), row.className);
        EXPECT_STREQ(desc->GetCategoryText(), "VRML 1.0/DUDU");
        auto* object = static_cast<HelperObjectBase*>(static_cast<Object*>(desc->CreateInstanceForHost()));
        ASSERT_TRUE(object) << row.className;
        EXPECT_EQ(object->ClassID(), row.id);
        EXPECT_EQ(object->SuperClassID(), HelperSuperClass);
        CStr name;
        object->InitDefaultNodeName(name);
        EXPECT_STREQ(name.data(), row.objectName);
        EXPECT_EQ(object->IsRenderable(), 0);
        // No node holds this object, so the test has to delete it.
        object->DeleteThis();
    }
}

TEST_F(Helpers, ANewTriggerStartsFromTheLastEditedOneUntilTheDefaultsAreReset) {
    auto* first = Create<TriggerObject>(TriggerClassID);
    const TriggerDefaults& initial = first->Fields();
    EXPECT_EQ(initial.action, TriggerAction::HyperlinkJump);
    // The flags are 0 or 1, so a sum of 0 means that all four are off.
    EXPECT_EQ(initial.onMouseClick + initial.onProximity + initial.onBoundingBox + initial.onLineOfSight, 0);
    EXPECT_EQ(initial.proximityDistance, 25.0f);
    EXPECT_EQ(initial.boxSize, Point3(25, 25, 25));
    EXPECT_EQ(initial.sightMode, 0);
    EXPECT_EQ(initial.viewpointAngle, 30.0f);
    EXPECT_EQ(initial.objectAngle, 60.0f);
    EXPECT_EQ(initial.animStartStop, 0);
    EXPECT_EQ(first->Placed(), 0);
    EXPECT_TRUE(first->Url().empty() && first->Entries().empty() && !first->CameraNode());

    first->SetAction(TriggerAction::Animate);
    first->SetTriggers(1, 0, 1, 0);
    first->SetViewpointAngle(120.0f);  // beyond what the panel allows
    auto* second = Create<TriggerObject>(TriggerClassID);
    EXPECT_EQ(second->Fields().action, TriggerAction::Animate);
    EXPECT_EQ(second->Fields().onBoundingBox, 1);
    // The 120 set above arrives as 90, the upper limit, so an out-of-range edit cannot spread to
    // new triggers.
    EXPECT_EQ(second->Fields().viewpointAngle, 90.0f);

    triggerClass()->ResetClassDefaults(TRUE);
    auto* third = Create<TriggerObject>(TriggerClassID);
    EXPECT_EQ(third->Fields().action, TriggerAction::HyperlinkJump);
    EXPECT_EQ(third->Fields().onMouseClick, 0);

    // Only the edited value becomes a default, not the rest of the edited object.
    ChunkFeeder feeder({Value<int32_t>(0xAC09, 1)});
    // Loading gives the third trigger sight mode 1 without a setter. The angle edit that follows
    // must hand on 45 alone: the fourth trigger gets that angle but keeps sight mode 0.
    ASSERT_EQ(third->Load(&feeder), IO_OK);
    third->SetObjectAngle(45.0f);
    auto* fourth = Create<TriggerObject>(TriggerClassID);
    EXPECT_EQ(fourth->Fields().objectAngle, 45.0f);
    EXPECT_EQ(fourth->Fields().sightMode, 0);
    fourth->DeleteThis();
    for (TriggerObject* t : {first, second, third}) t->DeleteThis();
}

TEST_F(Helpers, ATriggerSavesOnlyTheChunksOfWhatItHolds) {
    auto* trigger = Create<TriggerObject>(TriggerClassID);
    ChunkRecorder plain;
    EXPECT_EQ(trigger->Save(&plain), IO_OK);
    // With everything off and empty, eight chunks remain. Flags that are off, empty texts and an
    // empty entry list leave no chunk at all.
    EXPECT_EQ(plain.Ids(), (std::vector<uint16_t>{0xAC00, 0xAC03, 0xAC05, 0xAC06, 0xAC07, 0xAC09, 0xAC0A, 0xAC0B}));
    for (const Chunk& c : plain.chunks) EXPECT_EQ(c.bytes.size(), 4u) << c.id;

    trigger->SetTriggers(1, 1, 1, 1);
    // The second text is left empty on purpose: of the four texts only three chunks appear. With
    // four flags and the entry list, that makes 8 + 4 + 3 + 1 = 16 chunks.
    trigger->SetTexts("http://a b", "", "Go", "Eye");
    INode* box = Box("Box");
    ASSERT_TRUE(trigger->AddEntry(box));
    ChunkRecorder full;
    EXPECT_EQ(trigger->Save(&full), IO_OK);
    EXPECT_EQ(full.Ids(), (std::vector<uint16_t>{0xAC00, 0xAC01, 0xAC02, 0xAC03, 0xAC04, 0xAC05, 0xAC06, 0xAC07, 0xAC08,
                                                 0xAC09, 0xAC0A, 0xAC0B, 0xAC0C, 0xAC0E, 0xAC10, 0xAC12}));
    EXPECT_EQ(full.chunks.back().bytes.size(), 8u);

    ChunkRecorder failing;
    // Chunks 0xAC00 to 0xAC02 are written and 0xAC03 fails; Save must pass that error on instead
    // of finishing with IO_OK.
    failing.failFrom = 3;
    EXPECT_EQ(trigger->Save(&failing), IO_ERROR);
    trigger->DeleteThis();
}

TEST_F(Helpers, ATriggerLoadsWhatItSavedAndSetsOnlyTheFlagsWhoseChunksItFinds) {
    auto* source = Create<TriggerObject>(TriggerClassID);
    source->SetAction(TriggerAction::SetCamera);
    source->SetTriggers(0, 1, 0, 1);
    source->SetBoxSize(Point3(1, 2, 3));
    source->SetSightMode(1);
    source->SetTexts("world.wrl", "Cam", "Desc", "Eye");
    ChunkRecorder saved;
    ASSERT_EQ(source->Save(&saved), IO_OK);

    // A new trigger would now start with Mouse Click on, but the saved chunks hold no such flag.
    // Load must therefore clear the flags before it reads, or the default would survive as if it
    // had been saved.
    source->SetTriggers(1, 0, 0, 0);  // the defaults now have Mouse Click on
    auto* loaded = Create<TriggerObject>(TriggerClassID);
    ChunkFeeder feeder(saved.chunks);
    ASSERT_EQ(loaded->Load(&feeder), IO_OK);
    // A loaded trigger counts as placed, while a newly created one starts at 0.
    EXPECT_EQ(loaded->Placed(), 1);
    EXPECT_EQ(loaded->Fields().action, TriggerAction::SetCamera);
    EXPECT_EQ(loaded->Fields().onMouseClick, 0);
    EXPECT_EQ(loaded->Fields().onProximity, 1);
    EXPECT_EQ(loaded->Fields().onLineOfSight, 1);
    EXPECT_EQ(loaded->Fields().boxSize, Point3(1, 2, 3));
    EXPECT_EQ(loaded->Fields().sightMode, 1);
    EXPECT_EQ(loaded->Url(), "world.wrl");
    EXPECT_EQ(loaded->UrlCamera(), "Cam");
    EXPECT_EQ(loaded->UrlDescription(), "Desc");
    EXPECT_EQ(loaded->CameraDescription(), "Eye");
    source->DeleteThis();
    loaded->DeleteThis();
}

TEST_F(Helpers, ATriggerFromADamagedFileIsRefusedOrKeptInRange) {
    struct Case {
        const char* what;
        std::vector<Chunk> chunks;
        IOResult result;
    };
    // The entry chunk holds 8 bytes with the count in the second four. Shifting by 32 puts the
    // count there and leaves zeros in front, with the low byte first in memory. Bad counts and
    // short chunks fail the load; out-of-range values and unknown chunks do not.
    const Case cases[] = {
        {"negative count", {Value<int64_t>(0xAC12, int64_t{-5} << 32)}, IO_ERROR},
        {"huge count", {Value<int64_t>(0xAC12, int64_t{0x7FFFFFFF} << 32)}, IO_ERROR},
        {"short action", {Chunk{0xAC00, {1, 0}}}, IO_ERROR},
        {"short count", {Value<int32_t>(0xAC12, 0)}, IO_ERROR},
        {"unknown chunk", {Value<int32_t>(0xAC7F, 9)}, IO_OK},
        {"values out of range",
         {Value<uint32_t>(0xAC00, 77), Value<float>(0xAC03, -4.0f), Value<int32_t>(0xAC09, 5),
          Value<float>(0xAC0A, 400.0f), Value<float>(0xAC0B, -1.0f), Value<float>(0xAC05, NAN)},
         IO_OK},
    };
    for (const Case& c : cases) {
        auto* trigger = Create<TriggerObject>(TriggerClassID);
        ChunkFeeder feeder(c.chunks);
        EXPECT_EQ(trigger->Load(&feeder), c.result) << c.what;
        const TriggerDefaults& f = trigger->Fields();
        // Holds for the refused cases too: no setter has run in this test, so new triggers start
        // from the reset defaults. The stored action 77 must not get through.
        EXPECT_EQ(f.action, TriggerAction::HyperlinkJump) << c.what;
        EXPECT_GE(f.proximityDistance, 0.0f) << c.what;
        // NaN is unequal to itself, so this comparison fails only for NaN.
        EXPECT_EQ(f.boxSize.x, f.boxSize.x) << c.what;  // not NaN
        EXPECT_TRUE(f.sightMode == 0 || f.sightMode == 1) << c.what;
        EXPECT_TRUE(f.viewpointAngle >= 0 && f.viewpointAngle <= 90) << c.what;
        EXPECT_TRUE(f.objectAngle >= 0 && f.objectAngle <= 180) << c.what;
        EXPECT_TRUE(trigger->Entries().empty()) << c.what;
        trigger->DeleteThis();
    }
}

TEST_F(Helpers, TriggerEntriesFollowTheirNodesThroughRenameAndDeletion) {
    auto* trigger = Create<TriggerObject>(TriggerClassID);
    INode* helper = Add(trigger, "Trigger");
    INode* first = Box("First");
    INode* second = Box("Second");
    INode* camera = Add(new TestCamera(), "Cam");
    // Reference 0 is the camera's slot, and entries follow from reference 1. The slot counts even
    // when empty, so NumRefs is the number of entries plus one.
    ASSERT_EQ(trigger->ReplaceReference(0, camera), REF_SUCCEED);
    ASSERT_TRUE(trigger->AddEntry(first));
    ASSERT_TRUE(trigger->AddEntry(second));
    // A trigger cannot list its own node, and null is refused as well; neither attempt may change
    // the count.
    EXPECT_FALSE(trigger->AddEntry(helper));
    EXPECT_FALSE(trigger->AddEntry(nullptr));
    EXPECT_EQ(trigger->NumRefs(), 3);
    EXPECT_EQ(trigger->Entries()[0].label, "First");

    second->SetNodeName("Renamed");
    EXPECT_EQ(trigger->Entries()[1].label, "Renamed");

    ip->DeleteNode(first);
    EXPECT_EQ(trigger->NumRefs(), 2);
    // The later entry moves down to close the gap: Second goes from reference 2 to reference 1,
    // and reference 2 is now past the end.
    EXPECT_EQ(trigger->GetReference(1), second);
    EXPECT_EQ(trigger->GetReference(2), nullptr);
    ip->DeleteNode(camera);
    // Deleting the camera empties its slot but does not remove it, so the entries keep their
    // reference numbers.
    EXPECT_EQ(trigger->CameraNode(), nullptr);

    // Takes an index into Entries, not a reference number: entry 0 is reference 1.
    trigger->DeleteEntry(0);
    EXPECT_EQ(trigger->NumRefs(), 1);
    // Removing the entry must also release the reference, or the node would go on notifying a
    // trigger that no longer lists it.
    EXPECT_FALSE(second->HasDependents());
}

TEST_F(Helpers, ATriggerCloneHasItsOwnEntriesOnTheSameNodes) {
    auto* trigger = Create<TriggerObject>(TriggerClassID);
    Add(trigger, "Trigger");
    INode* box = Box("Box");
    INode* camera = Add(new TestCamera(), "Cam");
    trigger->ReplaceReference(0, camera);
    trigger->AddEntry(box);
    trigger->SetAnimStartStop(1);
    trigger->SetTexts("u", "c", "d", "e");
    // Setting the animation flag also changed the class defaults. Without this reset the copy
    // could show 1 merely by being new, and the test would not prove that Clone copies it.
    triggerClass()->ResetClassDefaults(TRUE);
    RemapDir remap;
    auto* copy = static_cast<TriggerObject*>(trigger->Clone(remap));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->CameraNode(), camera);
    ASSERT_EQ(copy->Entries().size(), 1u);
    EXPECT_EQ(copy->Entries()[0].node, box);
    EXPECT_EQ(copy->Entries()[0].label, "Box");
    EXPECT_EQ(copy->Fields().animStartStop, 1);
    EXPECT_EQ(copy->Url(), "u");
    EXPECT_EQ(copy->CameraDescription(), "e");
    ip->DeleteNode(box);
    // The copy holds its own reference to the node, so it hears of the deletion itself and drops
    // its entry.
    EXPECT_TRUE(copy->Entries().empty());
    copy->DeleteMe();
}

TEST_F(Helpers, LodMembersKeepTheirOrderDistancesAndLabels) {
    auto* lod = Create<LODObject>(LodClassID);
    INode* helper = Add(lod, "LOD");
    INode* parent = Box("Parent");
    // Puts the helper below Parent so that the ancestor check has something to refuse.
    parent->AttachChild(helper, 0);
    for (const char* name : {"Near", "Middle", "Far"}) ASSERT_TRUE(lod->AddMember(Box(name)));
    EXPECT_FALSE(lod->AddMember(parent));  // an ancestor would vanish with its helper
    EXPECT_FALSE(lod->AddMember(helper));
    lod->SetMemberDistance(1, 50.0f);
    lod->SetMemberDistance(2, 100.5f);
    EXPECT_EQ(lod->NumRefs(), 3);
    // A label is the node's name, three spaces and the distance without trailing zeros: 0 and
    // 100.5. It is rebuilt when either part changes.
    EXPECT_EQ(lod->Members()[0].label, "Near   0");
    EXPECT_EQ(lod->Members()[2].label, "Far   100.5");
    EXPECT_EQ(lod->CurrentDistance(), -1.0f);
    EXPECT_EQ(lod->IconSize(), 0.0f);

    ChunkRecorder saved;
    lod->SetIconSize(2.0f);
    ASSERT_EQ(lod->Save(&saved), IO_OK);
    // The icon size comes first, then one chunk per member in list order.
    EXPECT_EQ(saved.Ids(), (std::vector<uint16_t>{0xACA0, 0xACA1, 0xACA1, 0xACA1}));

    ip->DeleteNode(ip->GetINodeByName("Near"));
    // There is no camera slot here, so reference and member numbers are the same. With Near gone,
    // Middle becomes 0 and Far becomes 1.
    ASSERT_EQ(lod->NumRefs(), 2);
    EXPECT_STREQ(static_cast<INode*>(lod->GetReference(0))->GetNodeName(), "Middle");
    EXPECT_EQ(lod->GetReference(2), nullptr);
    ip->GetINodeByName("Far")->SetNodeName("Distant");
    // Far kept its distance when it moved from index 2 to 1, so distances travel with their
    // members.
    EXPECT_EQ(lod->Members()[1].label, "Distant   100.5");

    RemapDir remap;
    auto* copy = static_cast<LODObject*>(lod->Clone(remap));
    ASSERT_EQ(copy->Members().size(), 2u);
    EXPECT_EQ(copy->Members()[1].node, lod->Members()[1].node);
    EXPECT_EQ(copy->Members()[1].distance, 100.5f);
    EXPECT_EQ(copy->IconSize(), 2.0f);
    copy->DeleteMe();
}

TEST_F(Helpers, LodChunksLoadInAnyOrderAndDamageIsRefused) {
    struct Case {
        const char* what;
        std::vector<Chunk> chunks;
        IOResult result;
        size_t members;
        float iconSize;
    };
    // Each 0xACA1 chunk adds a member, and the icon size may come before or after them. A negative
    // size becomes 0, and a NaN distance still yields a member; only a chunk too short for its
    // value fails the load.
    const Case cases[] = {
        {"members first", {Value(0xACA1, 10.0f), Value(0xACA1, 50.0f), Value(0xACA0, 3.0f)}, IO_OK, 2, 3.0f},
        {"short distance", {Chunk{0xACA1, {0, 0}}}, IO_ERROR, 0, 0.0f},
        {"bad values", {Value(0xACA0, -3.0f), Value(0xACA1, NAN)}, IO_OK, 1, 0.0f},
        {"unknown chunk", {Value(0xACAF, 1.0f)}, IO_OK, 0, 0.0f},
    };
    for (const Case& c : cases) {
        auto* lod = Create<LODObject>(LodClassID);
        ChunkFeeder feeder(c.chunks);
        EXPECT_EQ(lod->Load(&feeder), c.result) << c.what;
        EXPECT_EQ(lod->Members().size(), c.members) << c.what;
        EXPECT_EQ(lod->IconSize(), c.iconSize) << c.what;
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix. The members have no nodes here, hence the placeholder name before the three
        // spaces.
        for (const LODObject::Member& m : lod->Members()) EXPECT_EQ(m.label.rfind("NO_NAME   ", 0), 0u) << c.what;
        lod->DeleteThis();
    }
}

TEST_F(Helpers, InlineSavesItsUrlEvenWhenEmptyAndClonesIt) {
    auto* in = Create<InlineObject>(InlineClassID);
    ChunkRecorder empty;
    ASSERT_EQ(in->Save(&empty), IO_OK);
    ASSERT_EQ(empty.Ids(), (std::vector<uint16_t>{0xACB0, 0xACB1}));
    // The single byte is the terminator of the empty text. Unlike the trigger's texts, the address
    // is written even when there is nothing in it.
    EXPECT_EQ(empty.chunks[1].bytes, std::vector<uint8_t>{0});

    in->SetUrl("my world.wrl");
    in->SetIconSize(5.0f);
    EXPECT_EQ(in->GetParameterDim(0), stdWorldDim);
    RemapDir remap;
    auto* copy = static_cast<InlineObject*>(in->Clone(remap));
    EXPECT_EQ(copy->Url(), "my world.wrl");
    EXPECT_EQ(copy->IconSize(), 5.0f);

    // The chunks come in the opposite order to saving, and both values replace those the clone
    // brought along. The # must come back unchanged.
    ChunkFeeder feeder({Text(0xACB1, "a#b"), Value(0xACB0, 7.0f)});
    ASSERT_EQ(copy->Load(&feeder), IO_OK);
    EXPECT_EQ(copy->Url(), "a#b");
    EXPECT_EQ(copy->IconSize(), 7.0f);
    ChunkFeeder shortSize({Chunk{0xACB0, {1}}});
    // One byte is too short for a float; the feeder reports the short read and Load must hand the
    // error on.
    EXPECT_EQ(copy->Load(&shortSize), IO_ERROR);
    in->DeleteThis();
    copy->DeleteThis();
}

TEST_F(Helpers, TheInlineIconFollowsItsSize) {
    auto* in = Create<InlineObject>(InlineClassID);
    // The offset of 10 along x tells the local box from the world box; at the origin the two would
    // be equal.
    INode* node = Add(in, "Inline", nullptr, TransMatrix(Point3(10, 0, 0)));
    Box3 box;
    in->GetLocalBoundBox(0, node, nullptr, box);
    EXPECT_EQ(box.Width(), Point3(0, 0, 0));  // nothing until it has a size

    in->SetIconSize(3.0f);
    const Mesh& icon = in->Icon();
    ASSERT_EQ(icon.getNumVerts(), 28);
    ASSERT_EQ(icon.getNumFaces(), 52);
    EXPECT_EQ(icon.CountBadIndices(), 0);
    // Sample corners for size 3. Coordinates are either 1 or 3, a third of the size and the full
    // size, so the icon reaches 3 to each side of its centre.
    const struct {
        int vert;
        Point3 at;
    } corners[] = {{0, {-1, 1, 1}}, {6, {1, -1, -1}}, {8, {-1, -3, 1}},  {12, {-3, 1, 1}},
                   {16, {3, 1, 1}}, {20, {-1, 1, 3}}, {24, {-3, 3, -3}}, {26, {3, -3, -3}}};
    for (const auto& c : corners) {
        const Point3 d = icon.getVert(c.vert) - c.at;
        EXPECT_LT(d.Length(), 1e-5f) << c.vert;
    }
    in->GetLocalBoundBox(0, node, nullptr, box);
    EXPECT_LT((box.Min() - Point3(-3, -3, -3)).Length(), 1e-5f);
    in->GetWorldBoundBox(0, node, nullptr, box);
    // The local minimum -3 moved by the node's 10 gives 7 along x; y and z stay at -3.
    EXPECT_LT((box.Min() - Point3(7, -3, -3)).Length(), 1e-5f);
    EXPECT_LT((box.Center() - Point3(10, 0, 0)).Length(), 1e-5f);

    in->SetIconSize(6.0f);
    in->GetLocalBoundBox(0, node, nullptr, box);
    // The icon reaches its size in both directions, so 6 gives a width of 12. A mesh left over
    // from size 3 would give 6, so this shows that a new size rebuilds it.
    EXPECT_LT((box.Width() - Point3(12, 12, 12)).Length(), 1e-4f);
}

TEST_F(Helpers, EveryHelperKeepsItsValuesAndReferencesInTheSceneFile) {
    auto* trigger = Create<TriggerObject>(TriggerClassID);
    auto* lod = Create<LODObject>(LodClassID);
    auto* in = Create<InlineObject>(InlineClassID);
    Add(trigger, "Trigger");
    Add(lod, "Lod");
    Add(in, "Inline");
    // The referenced nodes are dummies because the scene must be loaded again, which the test-only
    // geometry does not allow.
    INode* camera = Dummy("Cam");
    trigger->ReplaceReference(0, camera);
    trigger->AddEntry(Dummy("Stair"));
    trigger->AddEntry(Dummy("Door"));
    trigger->SetAction(TriggerAction::Animate);
    trigger->SetTexts("http://x", "", "", "Eye");
    for (const char* name : {"L10", "L50", "L100"}) lod->AddMember(Dummy(name));
    // The numbers in the names set nothing; only this member gets a distance, and the others keep
    // theirs.
    lod->SetMemberDistance(1, 50.0f);
    lod->SetIconSize(4.0f);
    in->SetUrl("my world.wrl");
    in->SetIconSize(10.0f);

    RoundTrip();
    // Loading builds new objects, so they are looked up by name and the pointers from before the
    // round trip are not used again.
    auto* t = ObjectOf<TriggerObject>("Trigger");
    auto* l = ObjectOf<LODObject>("Lod");
    auto* i = ObjectOf<InlineObject>("Inline");
    ASSERT_TRUE(t && l && i);
    ASSERT_EQ(t->ClassID(), TriggerClassID);
    // The reference must lead to the camera node of the newly loaded scene, not to the one that
    // was saved.
    EXPECT_EQ(t->CameraNode(), ip->GetINodeByName("Cam"));
    ASSERT_EQ(t->Entries().size(), 2u);
    EXPECT_EQ(t->Entries()[1].label, "Door");
    EXPECT_EQ(t->Fields().action, TriggerAction::Animate);
    EXPECT_EQ(t->CameraDescription(), "Eye");
    ASSERT_EQ(l->ClassID(), LodClassID);
    ASSERT_EQ(l->Members().size(), 3u);
    // The label joins the reloaded node's name to the stored distance, so it is right only if both
    // came back to the same member.
    EXPECT_EQ(l->Members()[1].label, "L50   50");
    EXPECT_EQ(l->IconSize(), 4.0f);
    ASSERT_EQ(i->ClassID(), InlineClassID);
    EXPECT_EQ(i->Url(), "my world.wrl");
    EXPECT_EQ(i->IconSize(), 10.0f);
}

}  // namespace
