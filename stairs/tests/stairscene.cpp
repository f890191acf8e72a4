/*
 * Drives straight stairs through their rollup windows and checks that a test leaves nothing
 * behind. Edit opens a stair's rollups and records it in edited; Page then finds the window in
 * which Spin, Click, Press and Enabled look up their controls. TearDown closes a stair still held
 * in edited before it counts leftovers.
 */
#include "stairscene.h"

#include "custcont.h"
#include "masterscale.h"
#include "stairs.h"
#include "stairsexports.h"
#include "interfacecontrols.h"
#include "controldrivers.h"

void StairScene::SetUp() {
    ModuleScene::SetUp();
    SetMasterScale(1.0);
    straightStairDesc.ResetClassDefaults(FALSE);
}

void StairScene::TearDown() {
    if (edited) EndEdit(edited);
    ModuleScene::TearDown();
    EXPECT_EQ(standin::OpenTempNodes(ip), 0);
    EXPECT_EQ(CustomControlsOutstanding(), 0);
    EXPECT_EQ(StraightStair::state.creationPhase, 0);
}

INode* StairScene::AddStair(float length) {
    auto* stair = new StraightStair;
    stair->pblock->SetValue(PB_LENGTH, 0, length);
    return ip->CreateObjectNode(stair);
}

void StairScene::Edit(StraightStair* stair) {
    edited = stair;
    stair->BeginEditParams(ip, 0, nullptr);
}

void StairScene::EndEdit(StraightStair* stair) {
    stair->EndEditParams(ip, END_EDIT_REMOVEUI, nullptr);
    edited = nullptr;
}

HWND StairScene::Page(StraightStair::Rollup r) {
    IParamMap* map = StraightStair::rollups[r];
    // Null while the rollup is closed; GetDlgItem then finds no control, so Enabled reports false.
    return map ? map->GetHWnd() : nullptr;
}

void StairScene::Spin(StraightStair::Rollup r, int spinId, float value) {
    SimulateSpinnerChange(GetDlgItem(Page(r), spinId), value);
}

void StairScene::Click(StraightStair::Rollup r, int id) { SendMessage(GetDlgItem(Page(r), id), BM_CLICK, 0, 0); }

// For the custom buttons, such as the pins, where Click sends BM_CLICK to check boxes and radio
// buttons.
void StairScene::Press(StraightStair::Rollup r, int id) { SimulateButtonClick(GetDlgItem(Page(r), id)); }

bool StairScene::Enabled(StraightStair::Rollup r, int id) { return IsWindowEnabled(GetDlgItem(Page(r), id)) != 0; }

std::vector<double> StairScene::Values(StraightStair* stair) {
    std::vector<double> v;
    // Position i holds parameter i, so a test can index the result with the PB_ constants.
    for (int i = 0; i < STRAIGHT_STAIR_PARAMS; ++i)
        v.push_back(stair->pblock->GetParameterType(i) == TYPE_INT ? stair->pblock->GetInt(i, 0)
                                                                    : stair->pblock->GetFloat(i, 0));
    return v;
}

std::vector<INode*> StairScene::ChildrenNamed(INode* node, const std::string& suffix) {
    std::vector<INode*> found;
    // Direct children only, by whole name: under "Flight", the suffix ".LeftRail" matches just
    // "Flight.LeftRail".
    for (int i = 0; i < node->ChildCount(); ++i)
        if (std::string(node->ChildNodeAt(i)->GetNodeName()) == std::string(node->GetNodeName()) + suffix)
            found.push_back(node->ChildNodeAt(i));
    return found;
}
