/*
 * Drives the utility panel and the prompt line through the core interface and checks what they
 * report. RecordingUtility appends its begin, end and delete calls to a list that the fixture
 * owns, so one ordered list shows how the calls of several utilities interleave. The prompt test
 * needs no fixture and compares the shown prompt after a change instead.
 */
#include "utilitypanel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interfacecontrols.h"

namespace {

// A utility that records what the panel asks of it.
class RecordingUtility : public UtilityPluginBase {
public:
    explicit RecordingUtility(std::vector<std::string>& calls, const char* name) : calls(calls), name(name) {}
    void BeginEditParams(Interface*, IUtil* iu) override {
        panel = iu;
        calls.push_back(name + " begin");
    }
    void EndEditParams(Interface*, IUtil* iu) override {
        calls.push_back(name + " end");
        // Calls back into the panel in the middle of a close, when the panel has already forgotten
        // this utility.
        if (closeAgainOnEnd) iu->CloseUtility();
    }
    // Only records the call, because the tests keep their utilities on the stack and nothing may
    // free them.
    void DeleteThis() override { calls.push_back(name + " delete"); }

    std::vector<std::string>& calls;
    std::string name;
    IUtil* panel = nullptr;
    bool closeAgainOnEnd = false;
};

class UtilityPanelTest : public ::testing::Test {
protected:
    void TearDown() override { standin::CloseUtility(ip); }
    Interface* ip = GetCOREInterface();
    std::vector<std::string> calls;
};

TEST_F(UtilityPanelTest, OneUtilityIsOpenAtATime) {
    RecordingUtility first(calls, "first"), second(calls, "second");
    standin::OpenUtility(ip, &first);
    EXPECT_EQ(standin::OpenedUtility(ip), &first);
    ASSERT_NE(first.panel, nullptr);
    standin::OpenUtility(ip, &second);
    EXPECT_EQ(standin::OpenedUtility(ip), &second);
    second.panel->CloseUtility();
    EXPECT_EQ(standin::OpenedUtility(ip), nullptr);
    // Nothing is open by now, so this must add no second end or delete to the list.
    standin::CloseUtility(ip);
    EXPECT_EQ(calls, (std::vector<std::string>{"first begin", "first end", "first delete", "second begin", "second end",
                                               "second delete"}));
}

TEST_F(UtilityPanelTest, AUtilityClosingItselfWhileItClosesEndsOnce) {
    RecordingUtility utility(calls, "u");
    utility.closeAgainOnEnd = true;
    standin::OpenUtility(ip, &utility);
    standin::CloseUtility(ip);
    EXPECT_EQ(calls, (std::vector<std::string>{"u begin", "u end", "u delete"}));
}

TEST(StickyPrompts, StandOverEveryOtherPromptUntilRemoved) {
    Interface* ip = GetCOREInterface();
    ip->ShowPrompt("pick a node");
    ip->ShowStickyPrompt("no camera");
    EXPECT_EQ(standin::GetPrompt(ip), "no camera");
    ip->ShowPrompt("beneath");
    ip->PushPrompt("pushed");
    EXPECT_EQ(standin::GetPrompt(ip), "no camera");
    ip->PopPrompt();
    ip->RemoveStickyPrompt();
    EXPECT_EQ(standin::GetPrompt(ip), "beneath");
    // The history keeps the pushed text as its last entry, although popping and removing have
    // brought an older prompt back into view.
    EXPECT_EQ(standin::PromptHistory(ip).back(), "pushed");
    ip->RemoveStickyPrompt();
    EXPECT_EQ(standin::GetPrompt(ip), "beneath") << "removing none changes nothing";
}

}  // namespace
