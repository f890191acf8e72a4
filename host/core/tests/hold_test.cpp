#include <gtest/gtest.h>

#include <vector>

#include "hold.h"

namespace {

// A record that writes into a shared value and counts its own lifetime.
struct Cell {
    int value = 0;
    int alive = 0;
};

class SetCell : public RestoreObj {
public:
    SetCell(Cell& c, int to) : cell(c), before(c.value), after(to) {
        ++cell.alive;
        cell.value = to;
    }
    ~SetCell() override { --cell.alive; }
    void Restore(int) override { cell.value = before; }
    void Redo() override { cell.value = after; }

private:
    Cell& cell;
    int before;
    int after;
};

// Counts the ends of its hold.
struct Ended : SetCell {
    int* ends;
    Ended(Cell& c, int* e) : SetCell(c, 1), ends(e) {}
    void EndHold() override { ++*ends; }
};

class HoldTest : public testing::Test {
protected:
    void SetUp() override { theHold.Reset(); }
    void TearDown() override { theHold.Reset(); }
    void Step(int to, const char* label = "Step") {
        theHold.Begin();
        theHold.Put(new SetCell(cell, to));
        theHold.Accept(label);
    }
    Cell cell;
};

TEST_F(HoldTest, UndoAndRedoWalkTheSteps) {
    Step(1, "one");
    Step(2, "two");
    EXPECT_EQ(theHold.UndoLabel(), "two");
    EXPECT_TRUE(theHold.Undo());
    EXPECT_EQ(cell.value, 1);
    EXPECT_TRUE(theHold.Undo());
    EXPECT_EQ(cell.value, 0);
    EXPECT_FALSE(theHold.Undo());
    EXPECT_TRUE(theHold.Redo());
    EXPECT_TRUE(theHold.Redo());
    EXPECT_EQ(cell.value, 2);
    EXPECT_FALSE(theHold.Redo());
}

TEST_F(HoldTest, NewStepClearsRedo) {
    Step(1);
    theHold.Undo();
    Step(5);
    EXPECT_EQ(theHold.RedoCount(), 0);
    EXPECT_EQ(cell.alive, 1);  // the undone record was freed
}

TEST_F(HoldTest, NestedBeginsMakeOneStepAndRestoreInReverse) {
    theHold.Begin();
    theHold.Put(new SetCell(cell, 1));
    theHold.Begin();
    theHold.Put(new SetCell(cell, 2));
    theHold.Accept("inner");
    EXPECT_EQ(theHold.UndoCount(), 0);
    theHold.Put(new SetCell(cell, 3));
    theHold.Accept("outer");
    EXPECT_EQ(theHold.UndoCount(), 1);
    EXPECT_EQ(theHold.UndoLabel(), "outer");
    theHold.Undo();
    EXPECT_EQ(cell.value, 0);
    theHold.Redo();
    EXPECT_EQ(cell.value, 3);
}

TEST_F(HoldTest, AcceptTellsEveryRecordThatTheHoldEnded) {
    int ends = 0;
    theHold.Begin();
    theHold.Put(new Ended(cell, &ends));
    theHold.Put(new Ended(cell, &ends));
    EXPECT_EQ(ends, 0);
    theHold.Accept("x");
    EXPECT_EQ(ends, 2);
}

TEST_F(HoldTest, CancelAlsoEndsTheHoldOfTheRecordsItDrops) {
    // What a record does when its hold ends (clear an object's held mark) must happen on a cancel
    // too, or the object would never record again.
    int ends = 0;
    theHold.Begin();
    theHold.Put(new Ended(cell, &ends));
    theHold.Begin();
    theHold.Put(new Ended(cell, &ends));
    theHold.Cancel();
    EXPECT_EQ(ends, 1);  // only the record of the cancelled inner hold
    theHold.Cancel();
    EXPECT_EQ(ends, 2);
    EXPECT_EQ(cell.alive, 0);
    EXPECT_EQ(theHold.UndoCount(), 0);
}

// End closes a hold without a step: its records are freed unrestored, their hold ended; an
// outer hold keeps what was put before.
TEST_F(HoldTest, EndDropsTheRecordsWithoutRestoring) {
    int ends = 0;
    theHold.Begin();
    theHold.Put(new SetCell(cell, 3));
    theHold.Begin();
    theHold.Put(new Ended(cell, &ends));
    theHold.End();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(cell.value, 1);
    EXPECT_EQ(cell.alive, 1);
    theHold.Accept("outer");
    EXPECT_EQ(theHold.UndoCount(), 1);
    theHold.End();  // nothing held: nothing happens
    EXPECT_EQ(theHold.UndoCount(), 1);
}

TEST_F(HoldTest, CancelRestoresAndFrees) {
    theHold.Begin();
    theHold.Put(new SetCell(cell, 7));
    theHold.Cancel();
    EXPECT_EQ(cell.value, 0);
    EXPECT_EQ(cell.alive, 0);
    EXPECT_FALSE(theHold.Holding());
    EXPECT_EQ(theHold.UndoCount(), 0);
}

TEST_F(HoldTest, RecordsOutsideAHoldOrSuspendedAreFreed) {
    theHold.Put(new SetCell(cell, 1));
    EXPECT_EQ(cell.alive, 0);
    theHold.Begin();
    theHold.Suspend();
    EXPECT_FALSE(theHold.Holding());
    theHold.Put(new SetCell(cell, 2));
    EXPECT_EQ(cell.alive, 0);
    theHold.Resume();
    EXPECT_TRUE(theHold.Holding());
    theHold.Accept("empty");
    EXPECT_EQ(theHold.UndoCount(), 0);  // an empty step is dropped
}

TEST_F(HoldTest, SuperHoldGroupsStepsAndSuperCancelUndoesThem) {
    theHold.SuperBegin();
    Step(1);
    Step(2);
    theHold.SuperAccept("group");
    EXPECT_EQ(theHold.UndoCount(), 1);
    theHold.Undo();
    EXPECT_EQ(cell.value, 0);
    theHold.Redo();
    EXPECT_EQ(cell.value, 2);

    theHold.SuperBegin();
    Step(8);
    Step(9);
    theHold.SuperCancel();
    EXPECT_EQ(cell.value, 2);
    EXPECT_EQ(theHold.UndoCount(), 1);
}

TEST_F(HoldTest, RecordsPutDuringUndoAreFreed) {
    struct Reentrant : RestoreObj {
        Cell& cell;
        explicit Reentrant(Cell& c) : cell(c) {}
        void Restore(int) override { theHold.Put(new SetCell(cell, 42)); }
        void Redo() override {}
    };
    theHold.Begin();
    theHold.Put(new Reentrant(cell));
    theHold.Accept("x");
    theHold.Undo();
    EXPECT_EQ(cell.alive, 0);
}

}  // namespace
