#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "commandtable.h"
#include "controldrivers.h"
#include "interface.h"
#include "interfacecontrols.h"
#include "scriptrunner.h"
#include "shellsession.h"

namespace {

// A script that ends with rollups open: the session closes them before its modules go, so no
// parameter map or custom control is left behind.
TEST(PanelCommands, RollupsLeftOpenCloseWithTheSession) {
    const struct {
        const char* script;
    } rows[] = {
        {"create \"Spiral Stair\"\nedit SpiralStair01\n"},
        {"create \"Straight Stair\"\nedit StraightStair01\npress 3042\n"},
        {"create \"Straight Stair\"\ncreate \"Spiral Stair\"\nedit StraightStair01\nedit SpiralStair01\n"},
    };
    for (const auto& row : rows) {
        standin::ResetScene(GetCOREInterface());
        const int maps = ParamMapsOutstanding();
        std::ostringstream out, err;
        {
            ShellSession session(out, err, MODULE_DIR);
            std::istringstream script(row.script);
            ASSERT_EQ(RunScript(session, script, "open.script"), 0) << err.str();
            ASSERT_GT(GetCOREInterface()->GetCommandPanelRollup()->GetNumPanels(), 0) << row.script;
        }
        EXPECT_EQ(GetCOREInterface()->GetCommandPanelRollup()->GetNumPanels(), 0) << row.script;
        EXPECT_EQ(standin::GetEditedObject(GetCOREInterface()), nullptr) << row.script;
        EXPECT_EQ(CustomControlsOutstanding(), 0) << row.script;
        EXPECT_EQ(ParamMapsOutstanding(), maps) << row.script;
        standin::ResetScene(GetCOREInterface());
    }
}

}  // namespace

namespace {

// The utility panel through plugin-host: the panorama utility opens with its two pages, leaves
// nothing behind when a script ends with it open, and wrong words are refused.
TEST(PanelCommands, TheUtilityCommandOpensAndClosesAUtility) {
    standin::ResetScene(GetCOREInterface());
    std::ostringstream out, err;
    {
        ShellSession session(out, err, MODULE_DIR);
        EXPECT_EQ(RunCommand(session, {"endutility"}), "no utility is open");
        EXPECT_EQ(RunCommand(session, {"utility", "Spiral Stair"}),
                  "no module offers a utility named \"Spiral Stair\"");
        EXPECT_EQ(RunCommand(session, {"utility"}), "usage: utility NAME");
        ASSERT_EQ(RunCommand(session, {"utility", "Glidera Panoramas"}), "");
        EXPECT_NE(out.str().find("page 0: Glidera Panoramas\npage 1: About Glidera Panoramas\n"), std::string::npos)
            << out.str();
        EXPECT_EQ(GetCOREInterface()->GetCommandPanelRollup()->GetNumPanels(), 2);
        ASSERT_EQ(RunCommand(session, {"endutility"}), "");
        EXPECT_EQ(GetCOREInterface()->GetCommandPanelRollup()->GetNumPanels(), 0);
        ASSERT_EQ(RunCommand(session, {"utility", "Glidera Panoramas"}), "");
    }
    EXPECT_EQ(GetCOREInterface()->GetCommandPanelRollup()->GetNumPanels(), 0) << "closed with the session";
    EXPECT_EQ(CustomControlsOutstanding(), 0);
    standin::ResetScene(GetCOREInterface());
}

}  // namespace
