/*
 * Checks the links between reference makers and their targets: who hears a change and in what
 * order, what happens when objects are deleted in the middle of a notification, and which links
 * are refused because they would close a cycle. Small makers record the messages they hear or
 * delete something on a change, and the tests then read those records. A heap target goes when its
 * last dependent does, so many tests clean up by deleting only the top maker. The link container
 * and the keyed application data are tested on their own at the end.
 */
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "reference.h"

namespace {

class Target : public ReferenceTarget {
public:
    SClass_ID SuperClassID() override { return 0x77; }
    void Change() { NotifyDependents(ForeverInterval, PART_GEOM, REFMSG_CHANGE); }
};

// A maker with one reference slot that records what it hears, and may delete itself.
class Watcher : public ReferenceTarget {
public:
    explicit Watcher(int* deaths = nullptr) : deaths(deaths) {}
    // The references are dropped here because this class's slot methods still answer in its own
    // destructor; in a base destructor, virtual calls would no longer reach them. The counter must
    // outlive the watcher.
    ~Watcher() override {
        DeleteAllRefsFromMe();
        if (deaths) ++*deaths;
    }
    SClass_ID SuperClassID() override { return 0x78; }
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int) override { return ref; }
    void SetReference(int, RefTargetHandle t) override { ref = t; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle target, PartID&, RefMessage msg) override {
        heard.push_back(msg);
        lastTarget = target;
        if (deleteOnChange && msg == REFMSG_CHANGE) {
            // The object may be gone after DeleteMe, so nothing below may touch a member; the
            // result is a constant for that reason.
            DeleteMe();
            return REF_STOP;
        }
        return stop ? REF_STOP : REF_SUCCEED;
    }
    RefTargetHandle ref = nullptr;
    std::vector<RefMessage> heard;
    RefTargetHandle lastTarget = nullptr;
    bool deleteOnChange = false;
    bool stop = false;
    int* deaths;
};

TEST(References, ChangesPropagateThroughDependents) {
    auto* t = new Target();
    auto* near = new Watcher();
    auto* far = new Watcher();
    ASSERT_EQ(near->MakeRefByID(ForeverInterval, 0, t), REF_SUCCEED);
    ASSERT_EQ(far->MakeRefByID(ForeverInterval, 0, near), REF_SUCCEED);
    t->Change();
    ASSERT_EQ(far->heard.size(), 1u);
    EXPECT_EQ(far->lastTarget, near);  // the propagating dependent names itself
    // A dependent that answers REF_STOP still hears the change itself but does not pass it on, so
    // near counts two messages and far stays at one.
    near->stop = true;
    t->Change();
    EXPECT_EQ(near->heard.size(), 2u);
    EXPECT_EQ(far->heard.size(), 1u);
    far->DeleteMe();  // near and then the target, each left without dependents, go with it
}

TEST(References, DependentsMayDeleteThemselvesWhileNotified) {
    int deaths = 0;
    auto* t = new Target();
    std::vector<Watcher*> ws;
    for (int i = 0; i < 4; ++i) {
        ws.push_back(new Watcher(&deaths));
        ws.back()->MakeRefByID(ForeverInterval, 0, t);
    }
    // The token is read after the target has been deleted, so it has to be taken while the target
    // still exists.
    auto keep = t->AliveToken();
    // Two neighbours in the middle of the list remove themselves during the walk. Watchers 0 and 3
    // must still hear the change exactly once, so the walk may neither skip nor repeat an entry
    // when the list shrinks under it.
    ws[1]->deleteOnChange = true;
    ws[2]->deleteOnChange = true;
    t->Change();
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(ws[0]->heard.size(), 1u);
    EXPECT_EQ(ws[3]->heard.size(), 1u);
    EXPECT_EQ(t->Dependents().size(), 2u);
    ws[0]->DeleteMe();
    EXPECT_TRUE(*keep);
    ws[3]->DeleteMe();  // last dependent gone: the target is deleted
    EXPECT_FALSE(*keep);
}

TEST(References, CyclesAreRefused) {
    auto* a = new Watcher();
    auto* b = new Watcher();
    ASSERT_EQ(a->MakeRefByID(ForeverInterval, 0, b), REF_SUCCEED);
    // a already refers to b, so the link back would close a loop of two; the next line tries the
    // shortest loop, an object referring to itself.
    EXPECT_EQ(b->MakeRefByID(ForeverInterval, 0, a), REF_FAIL);
    EXPECT_EQ(a->MakeRefByID(ForeverInterval, 0, a), REF_FAIL);
    EXPECT_EQ(b->ref, nullptr);
    a->DeleteMe();
}

TEST(References, DeleteMeTellsDependentsAndClearsTheirSlots) {
    auto* t = new Target();
    auto* w = new Watcher();
    w->MakeRefByID(ForeverInterval, 0, t);
    // Here the target goes first: w hears of it, finds its slot emptied, and lives on until it is
    // deleted separately.
    t->DeleteMe();
    ASSERT_FALSE(w->heard.empty());
    EXPECT_EQ(w->heard.back(), REFMSG_TARGET_DELETED);
    EXPECT_EQ(w->ref, nullptr);
    w->DeleteMe();
}

TEST(References, ReplaceReferenceDeletesTheOrphanedTarget) {
    auto* first = new Target();
    auto* second = new Target();
    auto firstAlive = first->AliveToken();
    auto* w = new Watcher();
    w->MakeRefByID(ForeverInterval, 0, first);
    EXPECT_EQ(w->ReplaceReference(0, second), REF_SUCCEED);
    EXPECT_FALSE(*firstAlive);
    EXPECT_EQ(w->ref, second);
    EXPECT_EQ(w->FindRef(second), 0);
    w->DeleteMe();
}

TEST(References, AMakerThatForgetsItsReferencesLeavesNoDanglingDependent) {
    // Unlike Watcher, this class has no destructor that drops its references. By the time the base
    // destructor runs, its slot methods can no longer be reached, so the base has to unlink it
    // from the target without them.
    struct Careless : Target {
        RefTargetHandle ref = nullptr;
        int NumRefs() override { return 1; }
        RefTargetHandle GetReference(int) override { return ref; }
        void SetReference(int, RefTargetHandle t) override { ref = t; }
    };
    auto* t = new Target();
    auto* other = new Watcher();
    other->MakeRefByID(ForeverInterval, 0, t);
    auto* careless = new Careless();
    careless->MakeRefByID(ForeverInterval, 0, t);
    careless->DeleteThis();
    EXPECT_EQ(t->Dependents().size(), 1u);
    t->Change();  // would reach freed memory if the link stayed
    other->DeleteMe();
}

// A maker with several reference slots, to build chains and shared targets.
class Hub : public Watcher {
public:
    // The base destructor would see only Watcher's single slot, so the three slots here must be
    // released before it runs.
    ~Hub() override { DeleteAllRefsFromMe(); }
    int AutoDelete() override { return 0; }  // hubs live on the test's stack
    int NumRefs() override { return 3; }
    RefTargetHandle GetReference(int i) override { return slots[i]; }
    void SetReference(int i, RefTargetHandle t) override { slots[i] = t; }
    RefTargetHandle slots[3] = {};
};

TEST(References, CyclesThroughAnyChainAreRefusedAndSharedTargetsAreNot) {
    // Hubs 0 to 4; each link is (maker, slot, target).
    struct Link {
        int maker, slot, target;
    };
    struct Case {
        const char* what;
        std::vector<Link> made;
        Link tried;
        RefResult expected;
    };
    // In the second case 1 refers to 2, so 2 to 1 closes a loop that leaves out hub 0, the head of
    // the chain. In the fifth, a walk from hub 0 reaches hub 3 by way of both 1 and 2 but never
    // meets hub 4, so the link is allowed: meeting an object twice is not a cycle.
    const Case cases[] = {
        {"a chain closed at its far end", {{0, 0, 1}, {1, 0, 2}, {2, 0, 3}}, {3, 0, 0}, REF_FAIL},
        {"a chain closed in its middle", {{0, 0, 1}, {1, 0, 2}, {2, 0, 3}}, {2, 1, 1}, REF_FAIL},
        {"a branch closed back to the root", {{0, 0, 1}, {0, 1, 2}, {2, 0, 3}}, {3, 0, 0}, REF_FAIL},
        {"a diamond closed at its foot", {{0, 0, 1}, {0, 1, 2}, {1, 0, 3}, {2, 0, 3}}, {3, 0, 0}, REF_FAIL},
        {"a diamond met twice by the walk", {{0, 0, 1}, {0, 1, 2}, {1, 0, 3}, {2, 0, 3}}, {4, 0, 0}, REF_SUCCEED},
        {"a second side of a diamond", {{0, 0, 1}, {0, 1, 2}, {1, 0, 3}}, {2, 0, 3}, REF_SUCCEED},
        {"a second link to the same target", {{0, 0, 1}}, {0, 1, 1}, REF_SUCCEED},
        {"a link across two chains", {{0, 0, 1}, {2, 0, 3}}, {1, 0, 2}, REF_SUCCEED},
    };
    for (const Case& c : cases) {
        Hub hubs[5];
        for (const Link& l : c.made)
            ASSERT_EQ(hubs[l.maker].MakeRefByID(ForeverInterval, l.slot, &hubs[l.target]), REF_SUCCEED) << c.what;
        Hub& maker = hubs[c.tried.maker];
        RefTargetHandle before = maker.slots[c.tried.slot];
        EXPECT_EQ(maker.MakeRefByID(ForeverInterval, c.tried.slot, &hubs[c.tried.target]), c.expected) << c.what;
        // The same link is tried through the second entry point. In the allowed cases the slot
        // already holds this target, so replacing a target by itself must succeed too.
        EXPECT_EQ(maker.ReplaceReference(c.tried.slot, &hubs[c.tried.target], 0), c.expected) << c.what;
        if (c.expected == REF_FAIL) {
            EXPECT_EQ(maker.slots[c.tried.slot], before) << c.what;
        }
        // The hubs refer to one another, so the links are all dropped before the array is
        // destroyed element by element.
        for (Hub& h : hubs) h.DeleteAllRefsFromMe();
    }
}

TEST(References, EachDependentHearsOnceInTheOrderItFirstReferenced) {
    auto* t = new Target();
    Hub first, second;
    // second links first and again last, with both links of first in between. Its place comes from
    // its earliest link, so the list reads second, first, and two links still bring one message.
    second.MakeRefByID(ForeverInterval, 0, t);
    first.MakeRefByID(ForeverInterval, 0, t);
    first.MakeRefByID(ForeverInterval, 1, t);
    second.MakeRefByID(ForeverInterval, 1, t);
    t->Change();
    EXPECT_EQ(first.heard.size(), 1u);
    EXPECT_EQ(second.heard.size(), 1u);
    EXPECT_EQ(t->Dependents(), (std::vector<ReferenceMaker*>{&second, &first}));
    second.DeleteAllRefsFromMe();
    first.DeleteAllRefsFromMe();
}

// Deletes another dependent of the same target, or the target, when it hears of a change.
class Killer : public ReferenceTarget {
public:
    SClass_ID SuperClassID() override { return 0x79; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage msg) override {
        // Deleting the target sends this object a message as well; anything but a change is
        // ignored.
        if (msg != REFMSG_CHANGE) return REF_SUCCEED;
        // The member is emptied before the deletion, so a change arriving during or after it
        // cannot delete the same object twice.
        if (victim) std::exchange(victim, nullptr)->DeleteMe();
        if (targetToDelete) std::exchange(targetToDelete, nullptr)->DeleteMe();
        return REF_SUCCEED;
    }
    Watcher* victim = nullptr;
    ReferenceTarget* targetToDelete = nullptr;
};

TEST(References, ADependentDeletedByAnEarlierOneIsNotNotified) {
    int deaths = 0;
    auto* t = new Target();
    Killer killer;
    auto* victim = new Watcher(&deaths);
    auto* last = new Watcher(&deaths);
    killer.victim = victim;
    killer.MakeRefByID(ForeverInterval, 0, t);
    victim->MakeRefByID(ForeverInterval, 0, t);
    last->MakeRefByID(ForeverInterval, 0, t);
    // killer is first in the list and deletes victim before its turn comes. The walk must notice
    // that the entry is gone and still go on to last.
    t->Change();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(last->heard, std::vector<RefMessage>{REFMSG_CHANGE});
    EXPECT_EQ(t->Dependents(), (std::vector<ReferenceMaker*>{&killer, last}));
    last->DeleteMe();
}

TEST(References, ATargetDeletedByItsDependentStopsItsNotification) {
    auto* t = new Target();
    Killer first;
    Watcher second;
    first.MakeRefByID(ForeverInterval, 0, t);
    second.MakeRefByID(ForeverInterval, 0, t);
    auto keep = t->AliveToken();
    first.targetToDelete = t;
    // The target is deleted while its own notification is still running, so that walk must stop
    // without using the target again. second learns of the deletion but not of the change that led
    // to it.
    t->Change();
    EXPECT_FALSE(*keep);
    EXPECT_EQ(second.heard, std::vector<RefMessage>{REFMSG_TARGET_DELETED});  // never the change
    EXPECT_EQ(second.ref, nullptr);
}

// A maker's or target's links against a plain list: growing past the room kept in place and
// past each block, erased from either end or the middle, emptied and grown again.
TEST(References, LinksKeepTheirOrderThroughGrowthAndErasure) {
    enum Pick { FRONT, BACK, MIDDLE };
    const struct {
        int count;
        Pick pick;
    } cases[] = {{1, FRONT},  {2, FRONT}, {2, BACK},   {3, MIDDLE}, {4, BACK},   {5, FRONT},
                 {5, MIDDLE}, {9, BACK},  {9, MIDDLE}, {17, FRONT}, {33, MIDDLE}};
    Target pool[40];
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " links, pick " << c.pick);
        RefLinks<ReferenceTarget> links;
        std::vector<ReferenceTarget*> model;
        auto same = [&] { return std::vector<ReferenceTarget*>(links.begin(), links.end()) == model; };
        // The second round fills the same container after it has been emptied, which covers reuse
        // of whatever room it kept.
        for (int round = 0; round < 2; ++round) {
            for (int i = 0; i < c.count; ++i) {
                links.push_back(&pool[i]);
                model.push_back(&pool[i]);
                ASSERT_TRUE(same());
                ASSERT_EQ(links.back(), model.back());
            }
            while (!model.empty()) {
                // From five links, MIDDLE erases at 2, 2, 1, 1 and 0, so it also covers the last
                // element and the only one.
                const std::size_t at = c.pick == FRONT ? 0 : c.pick == BACK ? model.size() - 1 : model.size() / 2;
                links.erase(links.begin() + at);
                model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
                ASSERT_TRUE(same());
                ASSERT_EQ(links.size(), model.size());
            }
            EXPECT_TRUE(links.empty());
        }
        for (int i = 0; i < c.count; ++i) links.push_back(&pool[i]);  // freed with links
    }
}

TEST(AppData, ChunksAreKeyedAndReplaced) {
    Target t;
    // The buffers come from malloc and are not freed here: the object takes them over.
    void* a = std::malloc(3);
    std::memcpy(a, "abc", 3);
    t.AddAppDataChunk(Class_ID(1, 2), 0x10, 7, 3, a);
    void* b = std::malloc(2);
    std::memcpy(b, "xy", 2);
    t.AddAppDataChunk(Class_ID(1, 2), 0x10, 7, 2, b);
    AppDataChunk* c = t.GetAppDataChunk(Class_ID(1, 2), 0x10, 7);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->length, 2u);
    EXPECT_EQ(t.GetAppDataChunk(Class_ID(1, 2), 0x20, 7), nullptr);
    EXPECT_TRUE(t.RemoveAppDataChunk(Class_ID(1, 2), 0x10, 7));
    // Zero after one removal shows that the second chunk replaced the first; had both been kept,
    // one would remain.
    EXPECT_EQ(t.AppData().Count(), 0);
}

}  // namespace
