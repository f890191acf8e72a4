/*
 * Runs the select-by-name dialog without a user and checks both what it shows and what becomes of
 * the choice. A driver function receives the dialog's window, records the title, button and list
 * in a Seen, makes the choice and sends the closing command, all before RunSelectByNameDialog
 * returns. The callback then holds the names it was handed, or, when it does no processing, the
 * scene's selection holds the result. The scene has five boxes, of which d is hidden and e is
 * frozen, so the two appear just when the callback asks for them.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <headless.h>

#include <string>
#include <vector>

#include "interfacecontrols.h"
#include "testobjects.h"

using namespace testobjects;

namespace {

constexpr int NodeList = 1000;

// A callback whose answers the test sets, writing down the nodes it was handed.
struct Chooser : HostSelectByNameCallback {
    const TCHAR* DialogTitle() override { return "Pick Boxes"; }
    const TCHAR* ButtonText() override { return "Take"; }
    BOOL SingleSelect() override { return single; }
    BOOL UseFilter() override { return filtered; }
    // Turns away b and a null node, but counts only while UseFilter answers TRUE: with filtered at
    // FALSE the list still shows b.
    int Filter(INode* node) override { return node && std::string(node->GetNodeName()) != "b"; }
    BOOL UseProc() override { return processed; }
    void Process(Tab<INode*>& nodes) override {
        // Names are kept instead of pointers, so a row can state the expected nodes and their
        // order as plain text.
        for (int i = 0; i < nodes.Count(); ++i) handed.push_back(nodes[i]->GetNodeName());
    }
    BOOL DoCustomHilite() override { return hilite; }
    BOOL DoHilite(INode* node) override { return std::string(node->GetNodeName()) == "c"; }
    BOOL ShowHiddenAndFrozen() override { return hidden; }

    BOOL single = FALSE, filtered = FALSE, processed = TRUE, hilite = FALSE, hidden = FALSE;
    std::vector<std::string> handed;
};

// What the dialog showed before the driver chose anything; selectedAtStart holds positions in the
// list, not names.
struct Seen {
    std::string title, button;
    std::vector<std::string> listed;
    std::vector<int> selectedAtStart;
};

class SelectByNameTest : public testing::Test {
protected:
    void SetUp() override {
        FreshScene();
        ip = GetCOREInterface();
        for (const char* name : {"a", "b", "c", "d", "e"}) ip->CreateObjectNode(new TestBox())->SetNodeName(name);
        ip->GetINodeByName("d")->HideNode(1);
        ip->GetINodeByName("e")->Freeze(1);
    }
    void TearDown() override {
        // The driver captures Run's locals by reference, so it must not stay installed once Run
        // has returned.
        headless::SetDialogDriver(nullptr);
        standin::ResetScene(ip);
    }
    // Runs the dialog: the driver notes what it shows, chooses the listed items and presses the
    // button (or Cancel).
    int Run(Chooser& chooser, const std::vector<int>& choose, bool ok, Seen& seen) {
        headless::SetDialogDriver([&](HWND d) {
            char text[64] = {};
            GetWindowText(d, text, sizeof text);
            seen.title = text;
            GetDlgItemText(d, IDOK, text, sizeof text);
            seen.button = text;
            HWND list = GetDlgItem(d, NodeList);
            const int count = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
            for (int i = 0; i < count; ++i) {
                // LB_GETTEXT takes no buffer size, so a node name has to fit the 64 characters of
                // text, terminator included.
                SendMessage(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
                seen.listed.push_back(text);
                // LB_GETSEL gives a positive value for a selected item and LB_ERR, which is
                // negative, on failure, hence the test for more than 0.
                if (SendMessage(list, LB_GETSEL, i, 0) > 0) seen.selectedAtStart.push_back(i);
            }
            for (int i : choose) {
                // LB_SETSEL works on multiple-selection lists only. LB_SETCURSEL replaces the
                // earlier choice, so choosing 0 and then 1 leaves just item 1, which is b in the
                // "one only" row.
                if (chooser.single)
                    SendMessage(list, LB_SETCURSEL, i, 0);
                else
                    SendMessage(list, LB_SETSEL, TRUE, i);
            }
            SendMessage(d, WM_COMMAND, ok ? IDOK : IDCANCEL, 0);
        });
        return ip->RunSelectByNameDialog(&chooser);
    }
    IObjParam* ip = nullptr;
};

}  // namespace

// The list holds what the callback lets through; the chosen nodes reach its processing in list
// order, or nothing on Cancel.
TEST_F(SelectByNameTest, TheCallbackDecidesTheListAndGetsTheChoice) {
    struct Row {
        const char* name;
        BOOL filtered, hidden, hilite, single;
        std::vector<int> choose;
        bool ok;
        std::vector<std::string> listed;
        std::vector<int> selectedAtStart;
        std::vector<std::string> handed;
    };
    // The numbers in choose are list positions after filtering: in the "filtered" row b is gone,
    // so position 1 is c. The "highlighted" row chooses nothing and still hands over c, which was
    // selected from the start.
    const Row rows[] = {
        {"all shown", FALSE, FALSE, FALSE, FALSE, {2, 0}, true, {"a", "b", "c"}, {}, {"a", "c"}},
        {"filtered", TRUE, FALSE, FALSE, FALSE, {1}, true, {"a", "c"}, {}, {"c"}},
        {"hidden and frozen too", FALSE, TRUE, FALSE, FALSE, {3, 4}, true, {"a", "b", "c", "d", "e"}, {}, {"d", "e"}},
        {"highlighted", FALSE, FALSE, TRUE, FALSE, {}, true, {"a", "b", "c"}, {2}, {"c"}},
        {"one only", FALSE, FALSE, FALSE, TRUE, {0, 1}, true, {"a", "b", "c"}, {}, {"b"}},
        {"cancelled", FALSE, FALSE, FALSE, FALSE, {0}, false, {"a", "b", "c"}, {}, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Chooser and Seen both append to their vectors, so each row needs new ones.
        Chooser chooser;
        chooser.filtered = r.filtered;
        chooser.hidden = r.hidden;
        chooser.hilite = r.hilite;
        chooser.single = r.single;
        Seen seen;
        EXPECT_EQ(Run(chooser, r.choose, r.ok, seen), r.ok ? 1 : 0);
        EXPECT_EQ(seen.title, "Pick Boxes");
        EXPECT_EQ(seen.button, "Take");
        EXPECT_EQ(seen.listed, r.listed);
        EXPECT_EQ(seen.selectedAtStart, r.selectedAtStart);
        EXPECT_EQ(chooser.handed, r.handed);
    }
}

// Without processing of its own the choice becomes the selection.
TEST_F(SelectByNameTest, WithoutProcessingTheChoiceIsSelected) {
    // With a selected beforehand, a count of 2 afterwards shows that the choice replaces the
    // selection and is not added to it.
    ip->SelectNode(ip->GetINodeByName("a"));
    Chooser chooser;
    chooser.processed = FALSE;
    Seen seen;
    ASSERT_EQ(Run(chooser, {1, 2}, true, seen), 1);
    ASSERT_EQ(ip->SelectedNodeCount(), 2);
    EXPECT_STREQ(ip->GetSelectedNode(0)->GetNodeName(), "b");
    EXPECT_STREQ(ip->GetSelectedNode(1)->GetNodeName(), "c");
}
