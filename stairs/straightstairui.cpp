// The straight stair's four rollups: their controls, enabling rules, spinner limits, rise
// reconciliation, rail-path check boxes and carriage spacing, and the editing that binds them.
#include <cmath>
#include <string>

#include "carriagespacing.h"
#include "custcont.h"
#include "hold.h"
#include "interface.h"
#include "paramdlghandler.h"
#include "railpathnodes.h"
#include "resource.h"
#include "risereconcile.h"
#include "stairimages.h"
#include "stairui.h"
#include "straightstair.h"

namespace {
constexpr float Big = 1e30f;
const int stepTypeIds[] = {IDC_TYPE_OPEN, IDC_TYPE_CLOSED, IDC_TYPE_BOX};

ParamUIDesc paramsUI[] = {
    ParamUIDesc(PB_STEPTYPE, TYPE_RADIO, stepTypeIds, 3),
    ParamUIDesc(PB_GENSTRINGERS, TYPE_SINGLECHEKBOX, IDC_GEN_STRINGERS),
    ParamUIDesc(PB_GENCARRIAGE, TYPE_SINGLECHEKBOX, IDC_GEN_CARRIAGE),
    ParamUIDesc(PB_GENINSIDERAIL, TYPE_SINGLECHEKBOX, IDC_GEN_LEFT_RAIL),
    ParamUIDesc(PB_GENOUTSIDERAIL, TYPE_SINGLECHEKBOX, IDC_GEN_RIGHT_RAIL),
    ParamUIDesc(PB_GENINSIDEPATH, TYPE_SINGLECHEKBOX, IDC_GEN_LEFT_PATH),
    ParamUIDesc(PB_GENOUTSIDEPATH, TYPE_SINGLECHEKBOX, IDC_GEN_RIGHT_PATH),
    ParamUIDesc(PB_LENGTH, EDITTYPE_UNIVERSE, IDC_LENGTH_EDIT, IDC_LENGTH_SPIN, 0.0f, Big, -1.0f),
    ParamUIDesc(PB_STEPWIDTH, EDITTYPE_UNIVERSE, IDC_WIDTH_EDIT, IDC_WIDTH_SPIN, 0.0f, Big, -1.0f),
    ParamUIDesc(PB_TOTALHEIGHT, EDITTYPE_UNIVERSE, IDC_OVERALL_EDIT, IDC_OVERALL_SPIN, 0.0f, Big, -1.0f),
    ParamUIDesc(PB_STEPHEIGHT, EDITTYPE_UNIVERSE, IDC_RISERHT_EDIT, IDC_RISERHT_SPIN, 0.0f, Big, -1.0f),
    ParamUIDesc(PB_STEPCOUNT, EDITTYPE_INT, IDC_RISERCT_EDIT, IDC_RISERCT_SPIN, 3.0f, 99999.0f, -1.0f),
    ParamUIDesc(PB_STEPTHICKNESS, EDITTYPE_UNIVERSE, IDC_THICKNESS_EDIT, IDC_THICKNESS_SPIN, 0.0f, Big, -1.0f),
    ParamUIDesc(PB_STEPDEPTH_X, TYPE_SINGLECHEKBOX, IDC_DEPTH_CHECK),
    ParamUIDesc(PB_STEPDEPTH, EDITTYPE_UNIVERSE, IDC_DEPTH_EDIT, IDC_DEPTH_SPIN, 0.0f, Big, -1.0f),
    ParamUIDesc(PB_GENMAPPING, TYPE_SINGLECHEKBOX, IDC_MAPPING),
};
ParamUIDesc stringersUI[] = {
    ParamUIDesc(PB_STRINGERDEPTH, EDITTYPE_UNIVERSE, IDC_STRINGER_DEPTH_EDIT, IDC_STRINGER_DEPTH_SPIN, 0.0f, Big, -1.0f),
    ParamUIDesc(PB_STRINGERWIDTH, EDITTYPE_UNIVERSE, IDC_STRINGER_WIDTH_EDIT, IDC_STRINGER_WIDTH_SPIN, 0.0f, Big, -1.0f),
    ParamUIDesc(PB_STRINGEROFFSET, EDITTYPE_UNIVERSE, IDC_STRINGER_OFFSET_EDIT, IDC_STRINGER_OFFSET_SPIN, -Big, Big,
                -1.0f),
    ParamUIDesc(PB_STRINGERSPRINGFLOOR, TYPE_SINGLECHEKBOX, IDC_STRINGER_FLOOR),
};
ParamUIDesc carriageUI[] = {
    ParamUIDesc(PB_CARRIAGEHEIGHT, EDITTYPE_UNIVERSE, IDC_CARRIAGE_DEPTH_EDIT, IDC_CARRIAGE_DEPTH_SPIN, 0.0f, Big, -1.0f),
    ParamUIDesc(PB_CARRIAGEWIDTH, EDITTYPE_UNIVERSE, IDC_CARRIAGE_WIDTH_EDIT, IDC_CARRIAGE_WIDTH_SPIN, 0.0f, Big, -1.0f),
    ParamUIDesc(PB_CARRIAGESPRINGFLOOR, TYPE_SINGLECHEKBOX, IDC_CARRIAGE_FLOOR),
};
ParamUIDesc railingsUI[] = {
    ParamUIDesc(PB_RAILINGHEIGHT, EDITTYPE_UNIVERSE, IDC_RAIL_HEIGHT_EDIT, IDC_RAIL_HEIGHT_SPIN, -Big, Big, -1.0f),
    ParamUIDesc(PB_RAILINGOFFS, EDITTYPE_UNIVERSE, IDC_RAIL_OFFSET_EDIT, IDC_RAIL_OFFSET_SPIN, 0.0f, Big, -1.0f),
    ParamUIDesc(PB_RAILINGSEGMENTS, EDITTYPE_INT, IDC_RAIL_SEGMENTS_EDIT, IDC_RAIL_SEGMENTS_SPIN, 3.0f, 32.0f, -1.0f),
    ParamUIDesc(PB_RAILINGRADIUS, EDITTYPE_UNIVERSE, IDC_RAIL_RADIUS_EDIT, IDC_RAIL_RADIUS_SPIN, 0.0f, Big, -1.0f),
};

struct RollupSpec {
    ParamUIDesc* ui;
    int count;
    int dialog;
    int title;
    DWORD flags;
};
const RollupSpec rollupSpecs[StraightStair::RollupCount] = {
    {paramsUI, 16, IDD_STAIR_PARAMETERS, IDS_ROLLUP_PARAMETERS, 0},
    {stringersUI, 4, IDD_STAIR_STRINGERS, IDS_ROLLUP_STRINGERS, APPENDROLL_CLOSED},
    {carriageUI, 3, IDD_STAIR_CARRIAGE, IDS_ROLLUP_CARRIAGE, APPENDROLL_CLOSED},
    {railingsUI, 4, IDD_STAIR_RAILINGS, IDS_ROLLUP_RAILINGS, APPENDROLL_CLOSED},
};

const CarriageSpacingParams carriageParams = {PB_CARRIAGEINTOFFS, PB_CARRIAGEEXTOFFS, PB_CARRIAGESPACE,
                                              PB_CARRIAGECOUNT, PB_CARRIAGELOCKOFFS, PB_CARRIAGESPACE_X};

const int pinIds[3] = {IDC_PIN_OVERALL, IDC_PIN_RISERHT, IDC_PIN_RISERCT};
const int pinTips[3] = {IDS_TIP_PIN_OVERALL, IDS_TIP_PIN_RISER_HEIGHT, IDS_TIP_PIN_RISER_COUNT};

HWND Page(StraightStair::Rollup r) {
    IParamMap* map = StraightStair::rollups[r];
    return map ? map->GetHWnd() : nullptr;
}

void EnableStepType(HWND page, int type, int depthX) {
    const int open = type == 0;
    EnableEditSpinner(page, open, IDC_THICKNESS_EDIT, IDC_THICKNESS_SPIN);
    EnableControls(page, open, IDC_GEN_CARRIAGE, IDC_DEPTH_CHECK);
    EnableEditSpinner(page, open && depthX, IDC_DEPTH_EDIT, IDC_DEPTH_SPIN);
}

void EnableHeightType(HWND page, int h) {
    EnableEditSpinner(page, h != 0, IDC_OVERALL_EDIT, IDC_OVERALL_SPIN);
    EnableEditSpinner(page, h != 1, IDC_RISERHT_EDIT, IDC_RISERHT_SPIN);
    EnableEditSpinner(page, h != 2, IDC_RISERCT_EDIT, IDC_RISERCT_SPIN);
}

void ShowPins(HWND page, int h) {
    for (int i = 0; i < 3; ++i)
        if (ICustButton* pin = page ? GetICustButton(GetDlgItem(page, pinIds[i])) : nullptr) {
            pin->SetCheck(h == i);
            ReleaseICustButton(pin);
        }
}

void SetUpPins(HWND page, int h) {
    for (int i = 0; i < 3; ++i)
        if (ICustButton* pin = GetICustButton(GetDlgItem(page, pinIds[i]))) {
            pin->SetType(CBT_CHECK);
            // The overall-height pin shows no disabled look; the other two do, at 16 x 11.
            if (pinIds[i] == IDC_PIN_OVERALL)
                pin->SetImage(PinImages(), 0, 1, 0, 1, 12, 11);
            else
                pin->SetImage(PinImages(), 0, 1, 2, 3, 16, 11);
            CStr tip = LoadResText(pinTips[i]);
            pin->SetTooltip(TRUE, tip.data());
            ReleaseICustButton(pin);
        }
    ShowPins(page, h);
}

void EnableStringersRollup(int on) {
    HWND page = Page(StraightStair::StringersRollup);
    EnableEditSpinner(page, on, IDC_STRINGER_DEPTH_EDIT, IDC_STRINGER_DEPTH_SPIN);
    EnableEditSpinner(page, on, IDC_STRINGER_WIDTH_EDIT, IDC_STRINGER_WIDTH_SPIN);
    EnableEditSpinner(page, on, IDC_STRINGER_OFFSET_EDIT, IDC_STRINGER_OFFSET_SPIN);
    EnableControls(page, on, IDC_STRINGER_FLOOR);
}

void EnableCarriageRollup(int on) {
    HWND page = Page(StraightStair::CarriageRollup);
    EnableEditSpinner(page, on, IDC_CARRIAGE_DEPTH_EDIT, IDC_CARRIAGE_DEPTH_SPIN);
    EnableEditSpinner(page, on, IDC_CARRIAGE_WIDTH_EDIT, IDC_CARRIAGE_WIDTH_SPIN);
    EnableCustButton(page, on, IDC_CARRIAGE_SPACING);
    EnableControls(page, on, IDC_CARRIAGE_FLOOR);
}

int RailingsMask(IParamBlock* pb, TimeValue t) {
    int mask = 0;
    if (pb->GetInt(PB_GENINSIDERAIL, t) || pb->GetInt(PB_GENOUTSIDERAIL, t)) mask |= 1;
    if (pb->GetInt(PB_GENINSIDEPATH, t) || pb->GetInt(PB_GENOUTSIDEPATH, t)) mask |= 2;
    return mask;
}

void EnableRailingsRollup(int mask) {
    HWND page = Page(StraightStair::RailingsRollup);
    EnableEditSpinner(page, mask != 0, IDC_RAIL_HEIGHT_EDIT, IDC_RAIL_HEIGHT_SPIN);
    EnableEditSpinner(page, mask != 0, IDC_RAIL_OFFSET_EDIT, IDC_RAIL_OFFSET_SPIN);
    EnableEditSpinner(page, mask & 1, IDC_RAIL_SEGMENTS_EDIT, IDC_RAIL_SEGMENTS_SPIN);
    EnableEditSpinner(page, mask & 1, IDC_RAIL_RADIUS_EDIT, IDC_RAIL_RADIUS_SPIN);
}

// Writes what the reconciliation changed into the block and shows it in the spinners without
// notifying, so the change does not come back into the handler as the user's.
void ApplyRise(StraightStair* stair, TimeValue t, HWND page, const RiseChange& c) {
    IParamBlock* pb = stair->pblock;
    if (c.setN) pb->SetValue(PB_STEPCOUNT, t, c.rise.n);
    if (c.setH) {
        pb->SetValue(PB_TOTALHEIGHT, t, c.rise.H);
        ShowSpinnerValue(page, IDC_OVERALL_SPIN, c.rise.H);
    }
    if (c.setR) {
        pb->SetValue(PB_STEPHEIGHT, t, c.rise.r);
        ShowSpinnerValue(page, IDC_RISERHT_SPIN, c.rise.r);
    }
    if (c.setN) ShowSpinnerValue(page, IDC_RISERCT_SPIN, static_cast<float>(c.rise.n));
}

Rise ReadRise(IParamBlock* pb, TimeValue t) {
    return {pb->GetFloat(PB_TOTALHEIGHT, t), pb->GetFloat(PB_STEPHEIGHT, t), pb->GetInt(PB_STEPCOUNT, t)};
}

void RailPathCheckChanged(StraightStair* stair, TimeValue t, int side) {
    IObjParam* ip = StraightStair::editIp ? StraightStair::editIp : GetCOREInterface();
    const int on = stair->pblock->GetInt(side == 0 ? PB_GENINSIDEPATH : PB_GENOUTSIDEPATH, t);
    if (ip->SelectedNodeCount() != 1) return;
    INode* node = ip->GetSelectedNode(0);
    Object* obj = node ? node->GetNodeObject() : nullptr;
    if (!obj || obj->ClassID() != StraightStairClassId) return;
    if (on)
        MakeRailPathNode(ip, stair, stair, side, node, t, node->GetNodeTransform(t));
    else
        DeleteRailPathNodes(ip, node, side);
}

// Values the pins and reconciliations write form one undo step with the change that caused them.
struct ParameterHold {
    bool own = !theHold.Holding();
    ParameterHold() {
        if (own) theHold.Begin();
    }
    ~ParameterHold() {
        if (own) theHold.Accept("Parameter Change");
    }
};

BOOL StairParamsDlgProc(StraightStair* stair, TimeValue t, IParamMap* map, HWND page, UINT msg, WPARAM wParam,
                        LPARAM) {
    IParamBlock* pb = stair->pblock;
    const int id = LOWORD(wParam);
    if (msg == WM_INITDIALOG) {
        EnableStepType(page, pb->GetInt(PB_STEPTYPE, t), pb->GetInt(PB_STEPDEPTH_X, t));
        EnableHeightType(page, pb->GetInt(PB_STEPHEIGHTTYPE, t));
        SetUpPins(page, pb->GetInt(PB_STEPHEIGHTTYPE, t));
        stair->LimitRailingOffset();
        stair->LimitStepThickness();
        stair->LimitStringerOffset();
        return FALSE;
    }
    if (msg == WM_COMMAND) {
        switch (id) {
        case IDC_TYPE_OPEN:
            EnableStepType(page, 0, pb->GetInt(PB_STEPDEPTH_X, t));
            EnableCarriageRollup(pb->GetInt(PB_GENCARRIAGE, t));
            return FALSE;
        case IDC_TYPE_CLOSED:
        case IDC_TYPE_BOX:
            EnableStepType(page, 1, 0);
            EnableCarriageRollup(0);
            return FALSE;
        case IDC_DEPTH_CHECK:
            EnableEditSpinner(page, pb->GetInt(PB_STEPDEPTH_X, t), IDC_DEPTH_EDIT, IDC_DEPTH_SPIN);
            return FALSE;
        case IDC_GEN_STRINGERS:
            EnableStringersRollup(pb->GetInt(PB_GENSTRINGERS, t));
            return FALSE;
        case IDC_GEN_CARRIAGE:
            EnableCarriageRollup(pb->GetInt(PB_GENCARRIAGE, t));
            return FALSE;
        case IDC_GEN_LEFT_PATH:
        case IDC_GEN_RIGHT_PATH:
            RailPathCheckChanged(stair, t, id == IDC_GEN_LEFT_PATH ? 0 : 1);
            [[fallthrough]];
        case IDC_GEN_LEFT_RAIL:
        case IDC_GEN_RIGHT_RAIL:
            EnableRailingsRollup(RailingsMask(pb, t));
            return FALSE;
        case IDC_PIN_OVERALL:
        case IDC_PIN_RISERHT:
        case IDC_PIN_RISERCT: {
            const int type = id == IDC_PIN_OVERALL ? 0 : id == IDC_PIN_RISERHT ? 1 : 2;
            ParameterHold hold;
            const int previous = pb->GetInt(PB_STEPHEIGHTTYPE, t);
            pb->SetValue(PB_STEPHEIGHTTYPE, t, type);
            EnableHeightType(page, type);
            ShowPins(page, type);
            RiseChange c = ReconcilePin(previous, type, ReadRise(pb, t));
            ApplyRise(stair, t, page, c);
            if (type == 0 && c.setR) {
                stair->LimitStepThickness();
                stair->LimitStringerOffset();
            }
            if (c.setH || c.setR || c.setN || previous != type) map->RefreshControls();
            return TRUE;
        }
        default:
            return FALSE;
        }
    }
    if (msg == CC_SPINNER_CHANGE) {
        if (id == IDC_OVERALL_SPIN || id == IDC_RISERHT_SPIN || id == IDC_RISERCT_SPIN) {
            ParameterHold hold;
            const int type = pb->GetInt(PB_STEPHEIGHTTYPE, t);
            const RiseEdit edited = id == IDC_OVERALL_SPIN   ? RiseEdit::Overall
                                    : id == IDC_RISERHT_SPIN ? RiseEdit::RiserHeight
                                                             : RiseEdit::RiserCount;
            ApplyRise(stair, t, page, ReconcileRise(type, edited, ReadRise(pb, t)));
            if (type != 1) {
                stair->LimitStepThickness();
                stair->LimitStringerOffset();
            }
            map->RefreshControls();
            return TRUE;
        }
        if (id == IDC_WIDTH_SPIN) {
            stair->RefreshCarriageSpacing();
            stair->LimitRailingOffset();
            map->RefreshControls();
            return TRUE;
        }
    }
    return FALSE;
}

BOOL StairStringersDlgProc(StraightStair* stair, TimeValue t, IParamMap*, HWND, UINT msg, WPARAM, LPARAM) {
    if (msg == WM_INITDIALOG) EnableStringersRollup(stair->pblock->GetInt(PB_GENSTRINGERS, t));
    return FALSE;
}

BOOL StairCarriageDlgProc(StraightStair* stair, TimeValue t, IParamMap*, HWND page, UINT msg, WPARAM wParam, LPARAM) {
    stair->spacingTime = t;
    IParamBlock* pb = stair->pblock;
    if (msg == WM_INITDIALOG) {
        if (ICustButton* button = GetICustButton(GetDlgItem(page, IDC_CARRIAGE_SPACING))) {
            button->SetImage(SpacingImages(), 0, 0, 1, 1, 16, 15);
            CStr tip = LoadResText(IDS_TIP_CARRIAGE_SPACING);
            button->SetTooltip(TRUE, tip.data());
            ReleaseICustButton(button);
        }
        EnableCarriageRollup(pb->GetInt(PB_STEPTYPE, t) == 0 ? pb->GetInt(PB_GENCARRIAGE, t) : 0);
        return FALSE;
    }
    if (msg == WM_COMMAND && LOWORD(wParam) == IDC_CARRIAGE_SPACING) {
        stair->RunCarriageSpacing(t, 0);
        return FALSE;
    }
    if (msg == CC_SPINNER_CHANGE && LOWORD(wParam) == IDC_CARRIAGE_WIDTH_SPIN &&
        pb->GetInt(PB_CARRIAGESPACE_X, t) == 1) {
        stair->RunCarriageSpacing(t, 1);
        return TRUE;
    }
    return FALSE;
}

BOOL StairRailingsDlgProc(StraightStair* stair, TimeValue t, IParamMap* map, HWND, UINT msg, WPARAM wParam, LPARAM) {
    if (msg == WM_INITDIALOG) {
        EnableRailingsRollup(RailingsMask(stair->pblock, t));
        stair->LimitRailingOffset();
        return FALSE;
    }
    if (msg == CC_SPINNER_CHANGE && LOWORD(wParam) == IDC_RAIL_RADIUS_SPIN) {
        stair->LimitRailingOffset();
        map->RefreshControls();
        return TRUE;
    }
    return FALSE;
}

using Handler = ParamMapDlgHandler<StraightStair>;
const Handler::Proc rollupProcs[StraightStair::RollupCount] = {StairParamsDlgProc, StairStringersDlgProc,
                                                               StairCarriageDlgProc, StairRailingsDlgProc};
}  // namespace

void StraightStair::LimitStepThickness() {
    HWND page = Page(ParamsRollup);
    LimitSpinner(page, IDC_THICKNESS_SPIN, 0.0f, SpinnerValue(page, IDC_RISERHT_SPIN, 0.0f));
}

void StraightStair::LimitStringerOffset() {
    const float riser = SpinnerValue(Page(ParamsRollup), IDC_RISERHT_SPIN, 0.0f);
    LimitSpinner(Page(StringersRollup), IDC_STRINGER_OFFSET_SPIN, -riser, Big);
}

void StraightStair::LimitRailingOffset() {
    const float width = SpinnerValue(Page(ParamsRollup), IDC_WIDTH_SPIN, 0.0f);
    LimitSpinner(Page(RailingsRollup), IDC_RAIL_OFFSET_SPIN, 0.0f, 0.5f * width);
}

void StraightStair::FillSpacingRecord(TimeValue t, float stepWidth, float carriageWidth) {
    FillCarriageSpacing(record, pblock, carriageParams, t, stepWidth, carriageWidth);
}

void StraightStair::RunCarriageSpacing(TimeValue t, int widthChanged) {
    FillSpacingRecord(t, pblock->GetFloat(PB_STEPWIDTH, t), pblock->GetFloat(PB_CARRIAGEWIDTH, t));
    RunCarriageSpacingTool(this, silentRun, widthChanged != 0, widthChanged != 0);
}

void StraightStair::RefreshCarriageSpacing() {
    Interface* ip = editIp ? editIp : GetCOREInterface();
    spacingTime = ip->CurrentTime();
    const float stepWidth = SpinnerValue(Page(ParamsRollup), IDC_WIDTH_SPIN, pblock->GetFloat(PB_STEPWIDTH, spacingTime));
    const float carriageWidth =
        SpinnerValue(Page(CarriageRollup), IDC_CARRIAGE_WIDTH_SPIN, pblock->GetFloat(PB_CARRIAGEWIDTH, spacingTime));
    FillSpacingRecord(spacingTime, stepWidth, carriageWidth);
    RunCarriageSpacingTool(this, silentRun, true, false);
}

void StraightStair::BeginEditParams(IObjParam* ip, ULONG flags, Animatable* prev) {
    SimpleObject::BeginEditParams(ip, flags, prev);
    editIp = ip;
    bool allOpen = true;
    for (IParamMap* map : rollups) allOpen = allOpen && map;
    if (allOpen) {
        for (IParamMap* map : rollups) map->BindBlock(pblock);
    } else {
        for (int r = 0; r < RollupCount; ++r) {
            const RollupSpec& s = rollupSpecs[r];
            CStr title = LoadResText(s.title);
            if (!rollups[r])
                rollups[r] = CreateCPParamMap(s.ui, s.count, pblock, ip, hInstance, MAKEINTRESOURCE(s.dialog),
                                              title.data(), s.flags);
        }
    }
    // Set last, when every page exists: each handler's set-up reaches across the rollups.
    for (int r = 0; r < RollupCount; ++r)
        if (rollups[r]) rollups[r]->SetUserDlgProc(new Handler(this, rollupProcs[r]));
}

void StraightStair::EndEditParams(IObjParam* ip, ULONG flags, Animatable* next) {
    SimpleObject::EndEditParams(ip, flags, next);
    EndCreation(this);
    editIp = nullptr;
    if (flags & END_EDIT_REMOVEUI)
        for (IParamMap*& map : rollups) {
            DestroyCPParamMap(map);
            map = nullptr;
        }
    const TimeValue t = ip ? ip->CurrentTime() : 0;
    for (int i = 0; i < STRAIGHT_STAIR_PARAMS; ++i) {
        if (i == PB_LENGTH || i == PB_TOTALHEIGHT) continue;
        if (pblock->GetParameterType(i) == TYPE_INT)
            state.defaults.SetInt(i, pblock->GetInt(i, t));
        else
            state.defaults.SetFloat(i, pblock->GetFloat(i, t));
    }
}
