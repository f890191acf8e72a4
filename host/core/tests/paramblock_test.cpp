/*
 * Puts parameter blocks through typed reads and writes, keying, undo, cloning, saving and loading,
 * and conversion from an older layout. The fixture gives each test a fresh block in the single
 * reference slot of an owner, which also counts the change messages that reach it. The animate
 * switch and the hold are global state, so setup and teardown both reset them. For the limits on
 * key times, a helper writes the saved form by hand and loads it back.
 */
#include <gtest/gtest.h>

#include <vector>

#include "animate.h"
#include "chunkstream.h"
#include "hold.h"
#include "iparamb.h"

namespace {

// Calls address a parameter by its position here, while conversion between versions matches the id
// in the last field. Index 3 has id 7, so confusing the two shows up in the post-load test.
ParamBlockDescID descs[] = {
    {TYPE_FLOAT, nullptr, 1, 0},
    {TYPE_INT, nullptr, 1, 1},
    {TYPE_POINT3, nullptr, 1, 2},
    {TYPE_FLOAT, nullptr, 0, 7},
};

struct Owner : ReferenceTarget {
    IParamBlock* block = nullptr;
    int changes = 0;
    SClass_ID SuperClassID() override { return 0x10; }
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int) override { return block; }
    void SetReference(int, RefTargetHandle t) override { block = dynamic_cast<IParamBlock*>(t); }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage m) override {
        changes += m == REFMSG_CHANGE;
        return REF_SUCCEED;
    }
};

class ParamBlockTest : public testing::Test {
protected:
    void SetUp() override {
        theHold.Reset();
        AnimateOff();
        owner = new Owner();
        // MakeRefByID stores the block through SetReference, so owner->block is filled only after
        // this call. pb is a plain copy of that pointer and goes stale once a test replaces the
        // block.
        owner->MakeRefByID(ForeverInterval, 0, CreateParameterBlock(descs, 4, 3));
        pb = owner->block;
    }
    void TearDown() override {
        AnimateOff();
        theHold.Reset();
        owner->DeleteMe();
    }
    Owner* owner;
    IParamBlock* pb;
};

TEST_F(ParamBlockTest, IntAndFloatConvert) {
    // Halves round away from zero: -2.5 reads as -3, where truncation would give -2. An int
    // parameter rounds when written, so 4.4 comes back as 4.0 even through GetFloat.
    struct Case {
        int index;
        float set;
        int asInt;
        float asFloat;
    } cases[] = {
        {0, 2.6f, 3, 2.6f},  // float parameter read as int rounds
        {0, -2.5f, -3, -2.5f},
        {1, 4.4f, 4, 4.0f},  // float written to an int parameter is rounded
        {1, 4.6f, 5, 5.0f},
    };
    for (const Case& c : cases) {
        pb->SetValue(c.index, 0, c.set);
        EXPECT_EQ(pb->GetInt(c.index, 0), c.asInt) << c.index << " " << c.set;
        EXPECT_FLOAT_EQ(pb->GetFloat(c.index, 0), c.asFloat);
    }
    pb->SetValue(0, 0, 7);
    EXPECT_FLOAT_EQ(pb->GetFloat(0, 0), 7.0f);
    pb->SetValue(2, 0, Point3(1, 2, 3));
    EXPECT_EQ(pb->GetPoint3(2, 0), Point3(1, 2, 3));
    EXPECT_FALSE(pb->SetValue(9, 0, 1.0f));
    EXPECT_GT(owner->changes, 0);
}

TEST_F(ParamBlockTest, AnimatingMakesKeysAndReadsNarrowValidity) {
    pb->SetValue(0, 0, 10.0f);
    AnimateOn();
    // The first animated write away from time 0 makes two keys: one at 0 keeping the old value 10,
    // and one at 100 with 20.
    pb->SetValue(0, 100, 20.0f);
    pb->SetValue(3, 100, 5.0f);  // not animatable: no keys
    AnimateOff();
    EXPECT_EQ(pb->KeyCount(0), 2);
    EXPECT_EQ(pb->KeyCount(3), 0);
    // Between the keys the value is linear, 10 + (20 - 10) * 50 / 100 = 15, and valid for that
    // instant alone. Before the first key and after the last, the end value holds out to infinity.
    struct Case {
        TimeValue t;
        float value;
        Interval valid;
    } cases[] = {
        {-50, 10.0f, Interval(TimeNegInfinity, 0)},
        {50, 15.0f, Interval(50, 50)},
        {100, 20.0f, Interval(100, TimePosInfinity)},
        {400, 20.0f, Interval(100, TimePosInfinity)},
    };
    for (const Case& c : cases) {
        // GetValue narrows the interval it is given, so each case has to start again from forever.
        Interval valid = ForeverInterval;
        float v = 0;
        pb->GetValue(0, c.t, v, valid);
        EXPECT_FLOAT_EQ(v, c.value) << c.t;
        EXPECT_EQ(valid, c.valid) << c.t;
    }
    Interval valid = ForeverInterval;
    float v;
    pb->GetValue(3, 50, v, valid);
    EXPECT_EQ(valid, ForeverInterval);
    // Animation off moves the whole track.
    pb->SetValue(0, 100, 30.0f);
    // The write asked for 30 where the track gave 20, so both keys rise by 10 and the one at time
    // 0 goes from 10 to 20.
    EXPECT_FLOAT_EQ(pb->GetFloat(0, 0), 20.0f);
    EXPECT_FLOAT_EQ(pb->GetFloat(0, 100), 30.0f);
}

TEST_F(ParamBlockTest, UndoRestoresValueAndKeys) {
    pb->SetValue(0, 0, 1.0f);
    theHold.Begin();
    AnimateOn();
    pb->SetValue(0, 160, 9.0f);
    AnimateOff();
    theHold.Accept("Animate");
    theHold.Begin();
    pb->SetValue(1, 0, 4);
    theHold.Accept("Count");
    theHold.Undo();
    EXPECT_EQ(pb->GetInt(1, 0), 0);
    theHold.Undo();
    EXPECT_EQ(pb->KeyCount(0), 0);
    EXPECT_FLOAT_EQ(pb->GetFloat(0, 160), 1.0f);
    theHold.Redo();
    EXPECT_FLOAT_EQ(pb->GetFloat(0, 160), 9.0f);
    theHold.Redo();
    EXPECT_EQ(pb->GetInt(1, 0), 4);
}

TEST_F(ParamBlockTest, CloneCopiesAndSaveLoadRoundTrips) {
    pb->SetValue(0, 0, 2.5f);
    pb->SetValue(1, 0, 6);
    AnimateOn();
    // The keys become (0, 0, 0) at 0 and (1, 1, 1) at 320, which is why the loaded block must give
    // 0.5 in each coordinate at 160.
    pb->SetValue(2, 320, Point3(1, 1, 1));
    AnimateOff();
    RemapDir remap;
    auto* copy = static_cast<IParamBlock*>(remap.CloneRef(pb));
    EXPECT_EQ(copy->GetInt(1, 0), 6);
    EXPECT_EQ(copy->KeyCount(2), 2);

    ChunkWriter w;
    w.BeginChunk(1);
    pb->Save(&w);
    w.EndChunk();
    ASSERT_TRUE(w.Ok());
    ChunkReader r(w.Bytes(), 0);
    ASSERT_EQ(r.OpenChunk(), IO_OK);
    IParamBlock* loaded = CreateParameterBlock(nullptr, 0, 0);
    ASSERT_EQ(loaded->Load(&r), IO_OK);
    EXPECT_EQ(loaded->GetVersion(), 3u);
    EXPECT_EQ(loaded->NumParams(), 4);
    EXPECT_FLOAT_EQ(loaded->GetFloat(0, 0), 2.5f);
    EXPECT_EQ(loaded->GetPoint3(2, 160), Point3(0.5f, 0.5f, 0.5f));
    // A truncated copy fails cleanly.
    std::vector<uint8_t> cut(w.Bytes().begin(), w.Bytes().end() - 5);
    ChunkReader bad(cut, 0);
    IParamBlock* partial = CreateParameterBlock(nullptr, 0, 0);
    // With the last bytes gone, either the outer chunk does not open or Load reports an error; the
    // test accepts both.
    if (bad.OpenChunk() == IO_OK) {
        EXPECT_NE(partial->Load(&bad), IO_OK);
    }
    copy->DeleteThis();
    loaded->DeleteThis();
    partial->DeleteThis();
}

TEST_F(ParamBlockTest, PostLoadCallbackConvertsByParameterId) {
    // The 12 at old index 0 has id 7 and moves to index 3; the 3.5 at old index 1 has id 0 and
    // moves to index 0. Id 99 is not in the current layout, so the 8.0 has nowhere to go.
    ParamBlockDescID oldDescs[] = {
        {TYPE_INT, nullptr, 1, 7}, {TYPE_FLOAT, nullptr, 1, 0}, {TYPE_FLOAT, nullptr, 1, 99}};
    ParamVersionDesc versions[] = {{oldDescs, 3, 0}};
    ParamVersionDesc current = {descs, 4, 3};
    IParamBlock* old = CreateParameterBlock(oldDescs, 3, 0);
    old->SetValue(0, 0, 12);
    old->SetValue(1, 0, 3.5f);
    old->SetValue(2, 0, 8.0f);
    // The fixture's block loses its only dependent here and is deleted with it, so pb must not be
    // used below.
    owner->ReplaceReference(0, old);
    ParamBlockPLCB plcb(versions, 1, &current, owner, 0);
    plcb.proc(nullptr);
    ASSERT_NE(owner->block, old);
    EXPECT_EQ(owner->block->GetVersion(), 3u);
    EXPECT_FLOAT_EQ(owner->block->GetFloat(0, 0), 3.5f);   // id 0
    EXPECT_FLOAT_EQ(owner->block->GetFloat(3, 0), 12.0f);  // id 7, int to float
    EXPECT_EQ(owner->block->GetInt(1, 0), 0);              // id 1 is new
    // A missing block is replaced by a default one.
    owner->DeleteReference(0);
    plcb.proc(nullptr);
    ASSERT_NE(owner->block, nullptr);
    EXPECT_EQ(owner->block->NumParams(), 4);
}

// A block of one animatable float whose keys are at the given times, holding 0 at the first key
// and 10 at the last, loaded from its saved form.
IParamBlock* LoadWithKeys(const std::vector<TimeValue>& times, IOResult& result) {
    ChunkWriter w;
    uint32_t n = 0;
    w.BeginChunk(1);
    w.BeginChunk(0x0001);
    const int32_t layout[5] = {0, 1, TYPE_FLOAT, 0, 1};
    w.Write(layout, sizeof layout, &n);
    w.EndChunk();
    w.BeginChunk(0x0002);
    const float value = 0;
    const uint32_t count = static_cast<uint32_t>(times.size());
    w.Write(&value, 4, &n);
    w.Write(&count, 4, &n);
    for (size_t k = 0; k < times.size(); ++k) {
        const float keyValue = k + 1 == times.size() ? 10.0f : 0.0f;
        w.Write(&times[k], 4, &n);
        w.Write(&keyValue, 4, &n);
    }
    w.EndChunk();
    w.EndChunk();
    ChunkReader r(w.Bytes(), 0);
    IParamBlock* loaded = CreateParameterBlock(nullptr, 0, 0);
    result = r.OpenChunk() == IO_OK ? loaded->Load(&r) : IO_ERROR;
    return loaded;
}

TEST_F(ParamBlockTest, KeysAtTheEndsOfTimeAreRefusedAndFarKeysInterpolate) {
    // A key on either infinity makes the load fail, while one tick inside is accepted. With keys
    // at -2 and 2, the value at 1 is 10 * 3 / 4 = 7.5. In the refused cases probe and value are
    // not read.
    struct Case {
        std::vector<TimeValue> times;
        IOResult result;
        TimeValue probe;
        float value;
    } cases[] = {
        {{TimeNegInfinity, 0}, IO_ERROR, 0, 0},
        {{0, TimePosInfinity}, IO_ERROR, 0, 0},
        {{TimeNegInfinity + 1, TimePosInfinity - 1}, IO_OK, 0, 5.0f},
        {{TimeNegInfinity + 1, TimePosInfinity - 1}, IO_OK, TimePosInfinity - 2, 10.0f},
        {{-2, 2}, IO_OK, 1, 7.5f},
    };
    for (const Case& c : cases) {
        IOResult result = IO_OK;
        IParamBlock* loaded = LoadWithKeys(c.times, result);
        EXPECT_EQ(result, c.result) << c.times.front() << " " << c.times.back();
        if (result == IO_OK) {
            EXPECT_NEAR(loaded->GetFloat(0, c.probe), c.value, 1e-3) << c.probe;
        }
        loaded->DeleteThis();
    }
}

}  // namespace
