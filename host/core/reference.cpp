/*
 * Maintains the graph between makers and the targets they refer to, with links stored on both
 * sides: refTargets in the maker and dependents in the target. Changing a reference updates both
 * lists and the maker's own slot, and refuses links that would close a loop. Messages travel from
 * a target to its dependents and onwards through those that are targets themselves. DeleteMe
 * announces the deletion, detaches dependents, drops its own references and then frees the object.
 * RemapDir keeps shared targets shared when cloning.
 */
#include "reference.h"

#include <algorithm>

#include "alivewatch.h"
#include "snapshotstack.h"

// ---------------------------------------------------------------------------------------------

ReferenceMaker::ReferenceMaker() = default;

ReferenceMaker::~ReferenceMaker() {
    // The derived object is gone, so its reference slots cannot be cleared; only the links go.
    while (!refTargets.empty()) {
        ReferenceTarget* target = refTargets.back();
        Unlink(target);
        // A target referenced twice has two links, so it is considered for deletion only once the
        // last of them is gone.
        if (!target->HasDependents() && target->AutoDelete()) target->DeleteMe();
    }
}

RefResult ReferenceMaker::NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) {
    return REF_SUCCEED;
}

// Adds one entry per reference on each side, duplicates included, so the entries act as a
// reference count. Unlink takes away one such pair.
void ReferenceMaker::Link(ReferenceTarget* target) {
    refTargets.push_back(target);
    target->dependents.push_back(this);
}

void ReferenceMaker::Unlink(ReferenceTarget* target) {
    auto mine = std::find(refTargets.begin(), refTargets.end(), target);
    if (mine != refTargets.end()) refTargets.erase(mine);
    auto theirs = std::find(target->dependents.begin(), target->dependents.end(), this);
    if (theirs != target->dependents.end()) target->dependents.erase(theirs);
}

// Walks the references below target looking for this object. If A refers to B, giving B a
// reference to A starts at A, reaches B and is refused; a self-reference is found at once. The
// seen list stops shared targets from being expanded twice.
bool ReferenceMaker::IsReachableFrom(ReferenceTarget* target) const {
    // The walk calls nothing outside, so one pair of lists per thread serves every walk.
    thread_local std::vector<const ReferenceMaker*> todo;
    thread_local std::vector<const ReferenceMaker*> seen;
    todo.assign(1, target);
    seen.clear();
    while (!todo.empty()) {
        const ReferenceMaker* m = todo.back();
        todo.pop_back();
        if (m == this) return true;
        if (std::find(seen.begin(), seen.end(), m) != seen.end()) continue;
        seen.push_back(m);
        for (ReferenceTarget* t : m->refTargets) todo.push_back(t);
    }
    return false;
}

RefResult ReferenceMaker::MakeRefByID(Interval, int which, RefTargetHandle target) {
    if (which < 0) return REF_FAIL;
    if (target && IsReachableFrom(target)) return REF_FAIL;
    // Only the link to the old target is removed here; unlike ReplaceReference, this never deletes
    // it.
    if (ReferenceTarget* old = GetReference(which)) Unlink(old);
    if (target) Link(target);
    SetReference(which, target);
    return REF_SUCCEED;
}

RefResult ReferenceMaker::ReplaceReference(int which, RefTargetHandle target, int deleteOld) {
    if (which < 0) return REF_FAIL;
    ReferenceTarget* old = GetReference(which);
    if (old == target) return REF_SUCCEED;
    if (target && IsReachableFrom(target)) return REF_FAIL;
    if (old) Unlink(old);
    if (target) Link(target);
    SetReference(which, target);
    // Deletion waits until the slot holds the new target, so code run by DeleteMe no longer finds
    // the old one there.
    if (old && deleteOld && !old->HasDependents() && old->AutoDelete()) old->DeleteMe();
    return REF_SUCCEED;
}

RefResult ReferenceMaker::DeleteReference(int which) { return ReplaceReference(which, nullptr, 1); }

RefResult ReferenceMaker::DeleteAllRefsFromMe() {
    for (int i = 0; i < NumRefs(); ++i)
        if (GetReference(i)) DeleteReference(i);
    return REF_SUCCEED;
}

RefResult ReferenceMaker::DeleteAllRefs() {
    if (IsRefTarget()) static_cast<ReferenceTarget*>(this)->DetachDependents();
    return DeleteAllRefsFromMe();
}

// Passing null finds the first empty slot; -1 means no match.
int ReferenceMaker::FindRef(RefTargetHandle target) {
    for (int i = 0; i < NumRefs(); ++i)
        if (GetReference(i) == target) return i;
    return -1;
}

RefResult ReferenceMaker::DeleteMe() {
    // Handlers of the deletion message may call DeleteMe again; the flag makes such nested calls
    // return at once.
    if (deleting) return REF_SUCCEED;
    deleting = 1;
    AliveWatch alive(this);
    if (IsRefTarget()) {
        auto* self = static_cast<ReferenceTarget*>(this);
        self->NotifyDependents(ForeverInterval, PART_ALL, REFMSG_TARGET_DELETED, NOTIFY_ALL, 0);
        // A handler may already have destroyed this object, in which case no member can be touched
        // any more.
        if (!alive) return REF_SUCCEED;
        self->DetachDependents();
    }
    DeleteAllRefsFromMe();
    if (alive) DeleteThis();
    return REF_SUCCEED;
}

// ---------------------------------------------------------------------------------------------

ReferenceTarget::ReferenceTarget() = default;

ReferenceTarget::~ReferenceTarget() { DetachDependents(); }

// Each pass removes one link, so the loop ends, and clears every slot of that maker that points
// here. A maker linked twice is visited twice, the second time with its slots already empty.
void ReferenceTarget::DetachDependents() {
    while (!dependents.empty()) {
        ReferenceMaker* maker = dependents.back();
        maker->Unlink(this);
        for (int i = 0; i < maker->NumRefs(); ++i)
            if (maker->GetReference(i) == this) maker->SetReference(i, nullptr);
    }
}

RefTargetHandle ReferenceTarget::Clone(RemapDir&) { return nullptr; }

std::vector<ReferenceMaker*> ReferenceTarget::Dependents() const {
    std::vector<ReferenceMaker*> out;
    for (ReferenceMaker* m : dependents)
        if (std::find(out.begin(), out.end(), m) == out.end()) out.push_back(m);
    return out;
}

// Tells each distinct dependent once, working from a snapshot because handlers can change the
// dependents list or delete objects. A null hTarg stands for this object.
RefResult ReferenceTarget::NotifyDependents(Interval changeInt, PartID partID, RefMessage message, SClass_ID sclass,
                                            int propagate, RefTargetHandle hTarg) {
    AliveWatch selfAlive(this);
    if (!hTarg) hTarg = this;
    Snapshot<ReferenceMaker*> makers;
    for (ReferenceMaker* m : dependents)
        if (!makers.Contains(m)) makers.Add(m);
    for (std::size_t i = 0; i < makers.Size(); ++i) {
        ReferenceMaker* maker = makers.At(i);
        if (!selfAlive) break;
        // Skips a maker that stopped being a dependent during an earlier handler; its pointer may
        // be stale, so it is only compared, not dereferenced.
        if (std::find(dependents.begin(), dependents.end(), maker) == dependents.end()) continue;
        if (sclass != NOTIFY_ALL && maker->SuperClassID() != sclass) continue;
        AliveWatch makerAlive(maker);
        // Each maker gets its own copy, so a handler that alters the part bits affects what its
        // own dependents receive and not its siblings.
        PartID part = partID;
        RefResult r = maker->NotifyRefChanged(changeInt, hTarg, part, message);
        // REF_STOP ends the message along this branch only; the remaining makers are still told.
        if (!makerAlive || r == REF_STOP || !propagate || !maker->IsRefTarget()) continue;
        // hTarg is left out, so the next level sees the maker, not the original object, as the
        // target that changed.
        static_cast<ReferenceTarget*>(maker)->NotifyDependents(changeInt, part, message, sclass, propagate);
    }
    return REF_SUCCEED;
}

// ---------------------------------------------------------------------------------------------

RefTargetHandle RemapDir::FindMapping(RefTargetHandle from) {
    for (auto& [f, t] : map)
        if (f == from) return t;
    return nullptr;
}

void RemapDir::AddEntry(RefTargetHandle from, RefTargetHandle to) { map.emplace_back(from, to); }

// The copy is recorded so that later references to the same target reuse it: two references to one
// object lead to one clone. A null result from Clone is not recorded.
RefTargetHandle RemapDir::CloneRef(RefTargetHandle target) {
    if (!target) return nullptr;
    if (RefTargetHandle done = FindMapping(target)) return done;
    RefTargetHandle copy = target->Clone(*this);
    if (copy) AddEntry(target, copy);
    return copy;
}
