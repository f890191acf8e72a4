#include <gtest/gtest.h>

#include <memory>
#include <sstream>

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
