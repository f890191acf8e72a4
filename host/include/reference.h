// The reference system: a ReferenceMaker holds references to ReferenceTargets; every target keeps
// its dependents and tells them of its changes through NotifyRefChanged.
//
// Stand-in choices:
// - The host keeps its own record of every link made through MakeRefByID, ReplaceReference and
//   the scene loader, so a maker that forgets DeleteAllRefsFromMe in its destructor still leaves
//   no dangling dependent behind.
// - A reference that would make a cycle (the target depends on the maker) is refused (REF_FAIL).
// - A target that loses its last dependent through ReplaceReference or DeleteReference is deleted
//   (DeleteMe) when its AutoDelete answers 1; scene nodes answer 0.
// - NotifyDependents walks a snapshot of the dependents and skips any that went away meanwhile, so
//   a dependent may delete itself (or the target) while it is notified. A dependent that answers
//   REF_STOP does not pass the message on; otherwise, with propagate set, a dependent that is a
//   target notifies its own dependents, naming itself as the changed target.
// - DeleteMe sends REFMSG_TARGET_DELETED (not propagated), clears every reference to and from the
//   target and then calls DeleteThis.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include "ioapi.h"
#include "animatable.h"
#include "hostapi.h"
#include "interval.h"

class ISave;
class ILoad;
class ReferenceTarget;
class RemapDir;

typedef int RefResult;
constexpr RefResult REF_FAIL = 0;
constexpr RefResult REF_SUCCEED = 1;
constexpr RefResult REF_DONTCARE = 2;
constexpr RefResult REF_STOP = 3;
constexpr RefResult REF_INVALID = 4;

typedef uint32_t RefMessage;
constexpr RefMessage REFMSG_TARGET_DELETED = 32;
constexpr RefMessage REFMSG_CHANGE = 80;
constexpr RefMessage REFMSG_BEGIN_MODIFY_PARAMS = 242;
constexpr RefMessage REFMSG_END_MODIFY_PARAMS = 243;
// Sent by a scene node to its dependents when it is renamed, selected or deselected, or when its
// children change.
constexpr RefMessage REFMSG_NODE_NAMECHANGE = 244;
constexpr RefMessage REFMSG_NODE_SELECTION = 245;
constexpr RefMessage REFMSG_NODE_LINK = 246;
// Sent by the host to the dependents of every node of a batch of changes (a move of several nodes
// at once) before the first change and after the last one.
constexpr RefMessage REFMSG_BATCH_BEGIN = 320;
constexpr RefMessage REFMSG_BATCH_END = 336;
constexpr RefMessage REFMSG_USER = 0x10000;

typedef uint32_t PartID;
constexpr PartID PART_TOPO = 0x1;
constexpr PartID PART_GEOM = 0x2;
constexpr PartID PART_TEXMAP = 0x4;
constexpr PartID PART_MTL = 0x8;
constexpr PartID PART_SELECT = 0x10;
constexpr PartID PART_DISPLAY = 0x40;
constexpr PartID PART_TM = 0x800;
constexpr PartID PART_ALL = 0xFFF;

// Class filter of NotifyDependents that lets every dependent through.
constexpr SClass_ID NOTIFY_ALL = 0xFFFFFFF0;

typedef ReferenceTarget* RefTargetHandle;

// The links of one maker or one target (or a node's children), in the order they were made, in
// one pointer's room: most hold one, kept in place; a second moves them all to a block of their
// own, marked by the low bit of the slot. Links are never null, so an empty slot marks none.
template <class T>
class RefLinks {
public:
    RefLinks() = default;
    RefLinks(const RefLinks&) = delete;
    RefLinks& operator=(const RefLinks&) = delete;
    ~RefLinks() {
        if (Spilled()) ::operator delete(Held());
    }
    T* const* begin() const { return Spilled() ? Held()->links() : &slot; }
    T* const* end() const { return begin() + size(); }
    std::size_t size() const { return Spilled() ? Held()->size : (slot ? 1 : 0); }
    bool empty() const { return size() == 0; }
    T* back() const { return end()[-1]; }
    T* operator[](std::size_t i) const { return begin()[i]; }
    std::reverse_iterator<T* const*> rbegin() const { return std::reverse_iterator<T* const*>(end()); }
    std::reverse_iterator<T* const*> rend() const { return std::reverse_iterator<T* const*>(begin()); }
    void push_back(T* link) {
        if (!slot) {
            slot = link;
            return;
        }
        if (!Spilled()) {
            Block* block = Block::Make(kFirstRoom);
            block->links()[block->size++] = slot;
            Hold(block);
        }
        Block* block = Held();
        if (block->size == block->room) {
            Block* bigger = Block::Make(2 * block->room);
            std::copy(block->links(), block->links() + block->size, bigger->links());
            bigger->size = block->size;
            ::operator delete(block);
            Hold(block = bigger);
        }
        block->links()[block->size++] = link;
    }
    void erase(T* const* at) {
        if (!Spilled()) {
            slot = nullptr;
            return;
        }
        Block* block = Held();
        T** links = block->links();
        std::copy(links + (at - links) + 1, links + block->size, links + (at - links));
        if (--block->size == 0) {
            ::operator delete(block);
            slot = nullptr;
        }
    }

private:
    struct Block {
        std::uint32_t size;
        std::uint32_t room;
        T** links() { return reinterpret_cast<T**>(this + 1); }
        static Block* Make(std::uint32_t room) {
            auto* block = static_cast<Block*>(::operator new(sizeof(Block) + room * sizeof(T*)));
            block->size = 0;
            block->room = room;
            return block;
        }
    };
    static constexpr std::uint32_t kFirstRoom = 4;  // with its count, the heap's block of 40 bytes
    bool Spilled() const { return reinterpret_cast<std::uintptr_t>(slot) & 1; }
    Block* Held() const {
        return reinterpret_cast<Block*>(reinterpret_cast<std::uintptr_t>(slot) & ~std::uintptr_t(1));
    }
    void Hold(Block* block) { slot = reinterpret_cast<T*>(reinterpret_cast<std::uintptr_t>(block) | 1); }

    T* slot = nullptr;
};

class HOST_API ReferenceMaker : public Animatable {
public:
    ReferenceMaker();
    ~ReferenceMaker() override;

    virtual int NumRefs() { return 0; }
    virtual RefTargetHandle GetReference(int) { return nullptr; }
    virtual void SetReference(int, RefTargetHandle) {}
    virtual RefResult NotifyRefChanged(Interval changeInt, RefTargetHandle hTarget, PartID& partID,
                                       RefMessage message);
    virtual IOResult Save(ISave*) { return IO_OK; }
    virtual IOResult Load(ILoad*) { return IO_OK; }
    virtual int IsRefTarget() { return 0; }

    RefResult MakeRefByID(Interval refInterval, int which, RefTargetHandle target);
    RefResult ReplaceReference(int which, RefTargetHandle target, int deleteOld = 1);
    RefResult DeleteReference(int which);
    RefResult DeleteAllRefsFromMe();
    virtual RefResult DeleteAllRefs();
    int FindRef(RefTargetHandle target);
    // Tells the dependents (when this is a target) that it goes, drops every reference and
    // deletes the object.
    RefResult DeleteMe();

    // Whether target depends on this maker through any chain of references.
    bool IsReachableFrom(ReferenceTarget* target) const;

protected:
    int deleting = 0;

private:
    friend class ReferenceTarget;
    friend class SceneFile;
    void Link(ReferenceTarget* target);
    void Unlink(ReferenceTarget* target);
    RefLinks<ReferenceTarget> refTargets;  // one entry per link the host made
};

class HOST_API ReferenceTarget : public ReferenceMaker {
public:
    ReferenceTarget();
    ~ReferenceTarget() override;

    int IsRefTarget() override { return 1; }
    virtual RefTargetHandle Clone(RemapDir& remap);
    virtual int AutoDelete() { return 1; }

    RefResult NotifyDependents(Interval changeInt, PartID partID, RefMessage message,
                               SClass_ID sclass = NOTIFY_ALL, int propagate = 1,
                               RefTargetHandle hTarg = nullptr);
    int HasDependents() const { return !dependents.empty(); }
    // The distinct makers that reference this target, in the order they first did.
    std::vector<ReferenceMaker*> Dependents() const;

private:
    friend class ReferenceMaker;
    void DetachDependents();
    RefLinks<ReferenceMaker> dependents;  // one entry per link
};

// Clones references once: a target met twice while cloning one group gets one clone.
class HOST_API RemapDir {
public:
    virtual ~RemapDir() = default;
    virtual RefTargetHandle CloneRef(RefTargetHandle target);
    virtual RefTargetHandle FindMapping(RefTargetHandle from);
    virtual void AddEntry(RefTargetHandle from, RefTargetHandle to);

private:
    std::vector<std::pair<RefTargetHandle, RefTargetHandle>> map;
};
