// The undo system: theHold collects restore records between Begin and Accept into one undo step;
// the host's Undo and Redo walk the two stacks.
//
// Stand-in choices:
// - Begin nests: inner Begin/Accept pairs fold into the outermost one, which makes the step.
// - Cancel restores (undo direction) and frees the records put since its matching Begin; the hold
//   of those records has ended too, so each hears EndHold first.
// - SuperBegin groups every step accepted until SuperAccept into one step, labelled by
//   SuperAccept; SuperCancel undoes and frees them.
// - A record put while nothing is held, while suspended, or while an undo or redo runs is freed at
//   once: the hold owns every record handed to Put.
// - Accepting a step with records clears the redo stack; an empty step is dropped.
// - Records of a step are restored last to first on undo and redone first to last on redo.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cstr.h"
#include "hostapi.h"

class HOST_API RestoreObj {
public:
    virtual ~RestoreObj() = default;
    // isUndo is 1 when the user undoes (the record keeps what it needs to redo), 0 on a cancel.
    virtual void Restore(int isUndo) = 0;
    virtual void Redo() = 0;
    virtual int Size() { return 1; }
    // Called once when the hold that took the record ends: its step is accepted or cancelled.
    virtual void EndHold() {}
    virtual CStr Description() { return CStr("---"); }
};

class HOST_API Hold {
public:
    Hold();
    ~Hold();
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

    void Begin();
    void Accept(const char* label);
    void Cancel();
    // Closes the innermost Begin without a step: the records put since it are freed unrestored
    // (the change they recorded stays), each hearing EndHold first.
    void End();
    int Holding() const;
    void Put(RestoreObj* record);
    void Suspend();
    void Resume();
    int IsSuspended() const { return suspendCount > 0; }

    void SuperBegin();
    void SuperAccept(const char* label);
    void SuperCancel();

    // Undo the records held since Begin without ending the hold.
    void Restore();
    // The host's undo and redo of whole steps; 0 when there is nothing to undo or redo.
    int Undo();
    int Redo();
    int RestoreOrRedoing() const { return restoring; }

    int UndoCount() const { return static_cast<int>(undoStack.size()); }
    int RedoCount() const { return static_cast<int>(redoStack.size()); }
    // Label of the step the next Undo (or Redo) acts on; empty when there is none.
    std::string UndoLabel() const;
    std::string RedoLabel() const;
    // Forget every step (a new or loaded scene); a suspension stays as it was.
    void Reset();
    // Forget every step without freeing the records (their module may be gone); they stay
    // allocated and reachable until the process ends.
    void Abandon();

private:
    struct Step {
        std::string label;
        std::vector<std::unique_ptr<RestoreObj>> records;
    };
    static void UndoRecords(std::vector<std::unique_ptr<RestoreObj>>& records, size_t from, int isUndo);
    void Commit(Step step);

    std::vector<std::unique_ptr<RestoreObj>> current;
    std::vector<size_t> beginMarks;  // one per open Begin: size of current at that Begin
    std::vector<size_t> superMarks;  // one per open SuperBegin: size of superSteps at that call
    std::vector<Step> superSteps;    // steps accepted inside a super hold
    std::vector<Step> undoStack;
    std::vector<Step> redoStack;
    int suspendCount = 0;
    int restoring = 0;
};

// Never destroyed, so that no record is freed after the modules that made it are unloaded.
extern HOST_API Hold& theHold;
