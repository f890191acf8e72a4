/*
 * Records undoable changes and replays them. Begin opens a nested hold, Put adds records to it,
 * and the outermost Accept turns them into one step on the undo stack. Between SuperBegin and
 * SuperAccept, finished steps are gathered and merged into one. Undo and Redo move a step between
 * the two stacks.
 */
#include "hold.h"

// Allocated and never deleted, so no record's destructor runs as part of static destruction at
// exit.
Hold& theHold = *new Hold();

Hold::Hold() = default;
Hold::~Hold() = default;

void Hold::Begin() { beginMarks.push_back(current.size()); }

// While records are being replayed this is false, so changes made by a Restore or Redo are not
// recorded in turn.
int Hold::Holding() const { return !beginMarks.empty() && suspendCount == 0 && !restoring; }

void Hold::Put(RestoreObj* record) {
    // Put owns the record from here on and deletes it at once when nothing is being held.
    std::unique_ptr<RestoreObj> owned(record);
    if (owned && Holding()) current.push_back(std::move(owned));
}

void Hold::Suspend() { ++suspendCount; }

void Hold::Resume() {
    if (suspendCount > 0) --suspendCount;
}

void Hold::UndoRecords(std::vector<std::unique_ptr<RestoreObj>>& records, size_t from, int isUndo) {
    // Newest first, since a later change may build on an earlier one.
    for (size_t i = records.size(); i > from; --i) records[i - 1]->Restore(isUndo);
}

void Hold::Accept(const char* label) {
    if (beginMarks.empty()) return;
    beginMarks.pop_back();
    // An inner Accept only drops its mark; its records stay for the outer hold to accept or
    // cancel.
    if (!beginMarks.empty()) return;
    Step step{label ? label : "", std::move(current)};
    current.clear();
    // An empty step is dropped before Commit, so it doesn't clear the redo stack.
    if (step.records.empty()) return;
    for (auto& record : step.records) record->EndHold();
    if (!superMarks.empty())
        superSteps.push_back(std::move(step));
    else
        Commit(std::move(step));
}

void Hold::Commit(Step step) {
    undoStack.push_back(std::move(step));
    redoStack.clear();
}

void Hold::Cancel() {
    if (beginMarks.empty()) return;
    // With two records before an inner Begin and one after, the mark is 2: only the third is
    // undone and removed.
    size_t mark = beginMarks.back();
    beginMarks.pop_back();
    ++restoring;
    UndoRecords(current, mark, 0);
    --restoring;
    for (size_t i = mark; i < current.size(); ++i) current[i]->EndHold();
    current.resize(mark);
}

void Hold::End() {
    if (beginMarks.empty()) return;
    size_t mark = beginMarks.back();
    beginMarks.pop_back();
    // The changes stay in place but can no longer be undone.
    for (size_t i = mark; i < current.size(); ++i) current[i]->EndHold();
    current.resize(mark);
}

void Hold::Restore() {
    if (beginMarks.empty()) return;
    ++restoring;
    // Rolls back to the outermost Begin but keeps the hold open and its records in place.
    UndoRecords(current, beginMarks.front(), 0);
    --restoring;
}

void Hold::SuperBegin() { superMarks.push_back(superSteps.size()); }

void Hold::SuperAccept(const char* label) {
    if (superMarks.empty()) return;
    superMarks.pop_back();
    if (!superMarks.empty()) return;
    Step merged{label ? label : "", {}};
    for (auto& step : superSteps)
        for (auto& record : step.records) merged.records.push_back(std::move(record));
    superSteps.clear();
    if (!merged.records.empty()) Commit(std::move(merged));
}

void Hold::SuperCancel() {
    if (superMarks.empty()) return;
    size_t mark = superMarks.back();
    superMarks.pop_back();
    ++restoring;
    // Both the steps and the records inside them go backwards, matching plain undo order.
    for (size_t i = superSteps.size(); i > mark; --i) UndoRecords(superSteps[i - 1].records, 0, 0);
    --restoring;
    superSteps.resize(mark);
}

int Hold::Undo() {
    // Refused while a hold is open, whose records assume the present state.
    if (undoStack.empty() || !beginMarks.empty()) return 0;
    Step step = std::move(undoStack.back());
    undoStack.pop_back();
    ++restoring;
    UndoRecords(step.records, 0, 1);
    --restoring;
    redoStack.push_back(std::move(step));
    return 1;
}

int Hold::Redo() {
    if (redoStack.empty() || !beginMarks.empty()) return 0;
    Step step = std::move(redoStack.back());
    redoStack.pop_back();
    ++restoring;
    for (auto& record : step.records) record->Redo();
    --restoring;
    undoStack.push_back(std::move(step));
    return 1;
}

std::string Hold::UndoLabel() const { return undoStack.empty() ? std::string() : undoStack.back().label; }
std::string Hold::RedoLabel() const { return redoStack.empty() ? std::string() : redoStack.back().label; }

void Hold::Reset() {
    current.clear();
    beginMarks.clear();
    superMarks.clear();
    superSteps.clear();
    undoStack.clear();
    redoStack.clear();
}

void Hold::Abandon() {
    // The vector is never freed, so the records moved into it are never destroyed and their
    // destructors don't run.
    static std::vector<Hold::Step>* kept = new std::vector<Hold::Step>();
    for (auto* stack : {&undoStack, &redoStack, &superSteps})
        for (Step& step : *stack) kept->push_back(std::move(step));
    kept->push_back(Step{"", std::move(current)});
    current.clear();
    beginMarks.clear();
    superMarks.clear();
    superSteps.clear();
    undoStack.clear();
    redoStack.clear();
}
