#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "hold.h"
#include "inode.h"
#include "interfacecontrols.h"
#include "namemaker.h"
#include "notify.h"
#include "testobjects.h"

using namespace testobjects;

namespace {

// Finding by name and unique names against a walk of the scene, for every name any node bore.
class NodeNameLookups : public testing::Test {
protected:
    void SetUp() override {
        FreshScene();
        ip = GetCOREInterface();
    }
    void TearDown() override { standin::ResetScene(ip); }
    INode* MakeBox() { return Named(ip->CreateObjectNode(new TestBox())); }
    INode* Named(INode* node) {
        seen.insert(node->GetNodeName());
        return node;
    }
    void Rename(INode* node, const std::string& name) {
        node->SetNodeName(name.c_str());
        seen.insert(name);
    }
    INode* Walk(const std::string& name) {
        for (INode* n : ip->AllNodes())
            if (name == n->GetNodeName()) return n;
        return nullptr;
    }
    std::string FirstFree(const std::string& base) {
        for (int n = 1;; ++n) {
            const std::string name = base + (n < 10 ? "0" : "") + std::to_string(n);
            if (!Walk(name)) return name;
        }
    }
    void Check(const std::string& step) {
        SCOPED_TRACE(step);
        for (const std::string& name : seen) ASSERT_EQ(ip->GetINodeByName(name.c_str()), Walk(name)) << name;
        for (const char* base : {"TestBox", "Box", "Box1"})
            ASSERT_EQ(ip->MakeUniqueNodeName(base).str(), FirstFree(base)) << base;
    }
    IObjParam* ip;
    std::set<std::string> seen;
};

// A node deleted and another made, most often at the same address, then renamed and looked for:
// every order of the steps, the deletion kept for undo or not, by the scene or by deleting the
// node's object.
TEST_F(NodeNameLookups, ANodeMadeWhereOneWasDeletedIsFoundOnlyUnderItsOwnName) {
    enum Step { kDelete, kCreate, kRenameNew, kRenameKept };
    enum Deletion { kByScene, kHeld, kByObject };
    for (Deletion deletion : {kByScene, kHeld, kByObject}) {
        std::vector<Step> steps{kDelete, kCreate, kRenameNew, kRenameKept};
        do {
            standin::ResetScene(ip);
            seen.clear();
            INode* gone = MakeBox();
            Rename(gone, "Box07");
            INode* kept = MakeBox();
            Rename(kept, "Box1");
            INode* made = nullptr;
            Check("made");
            std::string trace = std::to_string(deletion);
            for (Step step : steps) {
                trace += " " + std::to_string(step);
                switch (step) {
                case kDelete:
                    if (deletion == kHeld) theHold.Begin();
                    if (deletion == kByObject)
                        gone->GetNodeObject()->DeleteMe();
                    else
                        ip->DeleteSceneNode(gone);
                    if (deletion == kHeld) theHold.Accept("Delete");
                    break;
                case kCreate:
                    made = MakeBox();
                    break;
                case kRenameNew:
                    if (made) Rename(made, "Box07");
                    break;
                case kRenameKept:
                    Rename(kept, "Box08");
                    break;
                }
                Check(trace);
            }
            if (deletion == kHeld) {
                ip->Undo();
                Check(trace + " undone");
                ip->Redo();
                Check(trace + " redone");
            }
        } while (std::next_permutation(steps.begin(), steps.end()));
    }
}

// Several nodes bear one name: the first in the scene's order is found while they are deleted or
// renamed away in any order.
TEST_F(NodeNameLookups, ASharedNameIsFoundWhileItsNodesGoInAnyOrder) {
    for (bool rename : {false, true}) {
        std::vector<int> order{0, 1, 2, 3};
        do {
            standin::ResetScene(ip);
            seen.clear();
            std::vector<INode*> twins;
            for (int i = 0; i < 4; ++i) {
                twins.push_back(MakeBox());
                Rename(twins.back(), "Twin");
            }
            twins[1]->AttachChild(twins[3], 1);
            std::string trace = rename ? "renamed" : "deleted";
            for (int i : order) {
                trace += " " + std::to_string(i);
                if (rename)
                    Rename(twins[i], "Box0" + std::to_string(i + 1));
                else if (twins[i])
                    ip->DeleteSceneNode(twins[i]);
                // A deleted node's children go to the root: they stay.
                if (!rename) twins[i] = nullptr;
                Check(trace);
            }
        } while (std::next_permutation(order.begin(), order.end()));
    }
}

// A node renamed again while it is told of its rename is found under its last name only.
TEST_F(NodeNameLookups, ARenameDuringARenameLeavesTheLastName) {
    INode* node = MakeBox();
    Rename(node, "Box05");
    seen.insert("Box06");
    static int renames;
    renames = 0;
    const NotifyFunction again = [](void*, int, void* node) {
        if (renames++ == 0) static_cast<INode*>(node)->SetNodeName("Box06");
    };
    RegisterNotification(again, nullptr, NOTIFY_NODE_RENAMED);
    Rename(node, "Twin");
    UnRegisterNotification(again, nullptr, NOTIFY_NODE_RENAMED);
    EXPECT_STREQ(node->GetNodeName(), "Box06");
    Check("renamed twice");
    ip->DeleteSceneNode(node);
    Check("deleted");
}

// A node made outside the scene and hung into its tree by hand cannot tell the index of its
// deletion, so it is not entered: its name is not found, before or after the scene is indexed again.
TEST_F(NodeNameLookups, ANodeTheSceneDidNotMakeIsNotEntered) {
    INode* kept = MakeBox();
    Rename(kept, "Kept");
    auto* stray = static_cast<INode*>(static_cast<Animatable*>(ip->CreateInstance(BaseNodeSuperClass, NodeClassID)));
    ASSERT_NE(stray, nullptr);
    stray->SetNodeName("Stray");
    kept->AttachChild(stray, 0);
    EXPECT_EQ(ip->GetINodeByName("Stray"), nullptr);
    BroadcastNotification(NOTIFY_FILE_POST_OPEN);
    EXPECT_EQ(ip->GetINodeByName("Stray"), nullptr);
    EXPECT_EQ(ip->GetINodeByName("Kept"), kept);
    EXPECT_EQ(ip->MakeUniqueNodeName("Kept").str(), "Kept01");
}

// Long random sessions over many nodes, so the index grows and its slots move as names go:
// creations, deletions (kept for undo or not, of the node or of its object), renames to names
// ending in digits, shared names and the node's own name, undo, redo, re-parenting, and a reset.
TEST_F(NodeNameLookups, LookupsFollowLongSessionsOfManyNodes) {
    const char* const renames[] = {"Box05",  "Box123", "Box1",   "Box10", "Box0102",
                                   "Box001", "Twin",   "Box107", "Box2",  ""};
    for (unsigned seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE(seed);
        standin::ResetScene(ip);
        seen.clear();
        std::srand(seed);
        auto pick = [](int n) { return std::rand() % n; };
        for (int i = 0; i < 120; ++i) MakeBox();
        for (int step = 0; step < 600; ++step) {
            std::vector<INode*> nodes = ip->AllNodes();
            INode* some = nodes.empty() ? nullptr : nodes[pick(static_cast<int>(nodes.size()))];
            INode* other = nodes.empty() ? nullptr : nodes[pick(static_cast<int>(nodes.size()))];
            switch (pick(12)) {
            case 0:
            case 1:
                MakeBox();
                break;
            case 2:
                if (some) Rename(some, renames[pick(std::size(renames))] + std::to_string(pick(3)));
                break;
            case 3:
                if (some) Rename(some, renames[pick(std::size(renames))]);
                break;
            case 4:
                if (some) Rename(some, some->GetNodeName());
                break;
            case 5:
                theHold.Begin();
                ip->DeleteSceneNode(some);
                theHold.Accept("Delete");
                break;
            case 6:
                ip->DeleteSceneNode(some);
                break;
            case 7:
                if (some) some->GetNodeObject()->DeleteMe();
                break;
            case 8:
                ip->Undo();
                break;
            case 9:
                ip->Redo();
                break;
            case 10:
                if (some && other) other->AttachChild(some, 1);
                break;
            default:
                if (step % 200 == 0) {
                    standin::ResetScene(ip);
                    for (int i = 0; i < 60; ++i) MakeBox();
                }
            }
            if (pick(4) == 0) Check("step " + std::to_string(step));
        }
    }
}

// What the name maker hands out, after the names it handed before and those the scene's nodes bear.
TEST_F(NodeNameLookups, TheNameMakerHandsOutEachNameOnce) {
    const struct {
        std::vector<const char*> scene;
        std::vector<const char*> asked;
        std::vector<const char*> handed;
    } cases[] = {
        {{}, {"Box", "Box", "Box"}, {"Box", "Box01", "Box02"}},
        {{"Box", "Box02"}, {"Box", "Box"}, {"Box01", "Box03"}},
        {{}, {"Box01", "Box", "Box"}, {"Box01", "Box", "Box02"}},
        {{}, {"Box1", "Box1", "Box", "Box101"}, {"Box1", "Box101", "Box", "Box10101"}},
        {{}, {"", "", ""}, {"", "01", "02"}},
        {{"A name longer than a short string"},
         {"A name longer than a short string", "A name longer than a short string"},
         {"A name longer than a short string01", "A name longer than a short string02"}},
        {{"Box01", "Box03"}, {"Box", "Box", "Box", "Box"}, {"Box", "Box02", "Box04", "Box05"}},
    };
    for (const auto& c : cases) {
        standin::ResetScene(ip);
        for (const char* name : c.scene) MakeBox()->SetNodeName(name);
        std::unique_ptr<NameMaker> maker(ip->GetNameMaker(1));
        ASSERT_EQ(c.asked.size(), c.handed.size());
        for (size_t i = 0; i < c.asked.size(); ++i) {
            CStr name(c.asked[i]);
            maker->MakeNameUnique(name);
            EXPECT_EQ(name.str(), c.handed[i]) << c.asked[0] << " " << i;
        }
    }
}

// A name handed out stays taken when its node is renamed or deleted, the maker's memory grows
// past many names, and a second maker knows only the scene.
TEST_F(NodeNameLookups, TheNameMakerRemembersWhatItHandedOut) {
    std::unique_ptr<NameMaker> maker(ip->GetNameMaker(1));
    std::set<std::string> handed;
    std::vector<INode*> nodes;
    for (int i = 0; i < 600; ++i) {
        CStr name(i % 3 == 0 ? "Box" : "Part" + std::to_string(i % 250));
        maker->MakeNameUnique(name);
        EXPECT_TRUE(handed.insert(name.str()).second) << name.str();
        if (i % 2 == 0) {
            nodes.push_back(MakeBox());
            nodes.back()->SetNodeName(name);
        }
    }
    for (size_t i = 0; i < nodes.size(); ++i)
        if (i % 2 == 0)
            nodes[i]->SetNodeName("Elsewhere");
        else
            ip->DeleteSceneNode(nodes[i]);
    for (const char* base : {"Box", "Part7", "Part249"}) {
        CStr name(base);
        maker->MakeNameUnique(name);
        EXPECT_TRUE(handed.insert(name.str()).second) << name.str();
    }
    std::unique_ptr<NameMaker> fresh(ip->GetNameMaker(1));
    CStr name("Box");
    fresh->MakeNameUnique(name);
    EXPECT_EQ(name.str(), "Box");
}

}  // namespace
