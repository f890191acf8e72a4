// The spiral stair's five rollups: their controls, enabling rules, the spinner couplings that
// follow the radius, rise reconciliation, rail-path check boxes and carriage spacing, and the
// editing that binds them.
#include <algorithm>

#include "carriagespacing.h"
#include "custcont.h"
#include "hold.h"
#include "interface.h"
#include "paramdlghandler.h"
#include "railpathnodes.h"
#include "resource.h"
#include "risereconcile.h"
#include "spiralstair.h"
#include "stairui.h"

namespace {
constexpr float Big = 1e30f;
constexpr float Pi = 3.14159265358979323846f;
const int stepTypeIds[] = {IDC_TYPE_OPEN, IDC_TYPE_CLOSED, IDC_TYPE_BOX};
const int directionIds[] = {IDC_SPIRAL_CCW, IDC_SPIRAL_CW};

ParamUIDesc World(int param, int edit, int spin, float low = 0.0f) {
    return ParamUIDesc(param, EDITTYPE_UNIVERSE, edit, spin, low, Big, -1.0f);
}

ParamUIDesc paramsUI[] = {
    ParamUIDesc(SP_STEPTYPE, TYPE_RADIO, stepTypeIds, 3),
    ParamUIDesc(SP_GENSTRINGERS, TYPE_SINGLECHEKBOX, IDC_GEN_STRINGERS),
    ParamUIDesc(SP_GENCARRIAGE, TYPE_SINGLECHEKBOX, IDC_GEN_CARRIAGE),
    ParamUIDesc(SP_GENCENTERPOLE, TYPE_SINGLECHEKBOX, IDC_SPIRAL_GEN_POLE),
    ParamUIDesc(SP_GENINSIDERAIL, TYPE_SINGLECHEKBOX, IDC_GEN_LEFT_RAIL),
    ParamUIDesc(SP_GENOUTSIDERAIL, TYPE_SINGLECHEKBOX, IDC_GEN_RIGHT_RAIL),
    ParamUIDesc(SP_GENINSIDEPATH, TYPE_SINGLECHEKBOX, IDC_GEN_LEFT_PATH),
    ParamUIDesc(SP_GENOUTSIDEPATH, TYPE_SINGLECHEKBOX, IDC_GEN_RIGHT_PATH),
    ParamUIDesc(SP_DIRECTION, TYPE_RADIO, directionIds, 2),
    World(SP_RADIUS, IDC_SPIRAL_RADIUS_EDIT, IDC_SPIRAL_RADIUS_SPIN),
    ParamUIDesc(SP_REVOLUTIONS, EDITTYPE_FLOAT, IDC_SPIRAL_REVS_EDIT, IDC_SPIRAL_REVS_SPIN, 0.01f, 999.0f, -1.0f),
    World(SP_STEPWIDTH, IDC_WIDTH_EDIT, IDC_WIDTH_SPIN),
    World(SP_TOTALHEIGHT, IDC_OVERALL_EDIT, IDC_OVERALL_SPIN),
    World(SP_STEPHEIGHT, IDC_RISERHT_EDIT, IDC_RISERHT_SPIN),
    ParamUIDesc(SP_STEPCOUNT, EDITTYPE_INT, IDC_RISERCT_EDIT, IDC_RISERCT_SPIN, 3.0f, 99999.0f, -1.0f),
    World(SP_STEPTHICKNESS, IDC_THICKNESS_EDIT, IDC_THICKNESS_SPIN),
    ParamUIDesc(SP_STEPDEPTH_X, TYPE_SINGLECHEKBOX, IDC_DEPTH_CHECK),
    World(SP_STEPDEPTH, IDC_DEPTH_EDIT, IDC_DEPTH_SPIN),
    ParamUIDesc(SP_STEPSEGMENTS_X, TYPE_SINGLECHEKBOX, IDC_SPIRAL_SEGS_CHECK),
    ParamUIDesc(SP_STEPSEGMENTS, EDITTYPE_INT, IDC_SPIRAL_SEGS_EDIT, IDC_SPIRAL_SEGS_SPIN, 1.0f, 16.0f, -1.0f),
    ParamUIDesc(SP_GENMAPPING, TYPE_SINGLECHEKBOX, IDC_MAPPING),
};
ParamUIDesc stringersUI[] = {
    World(SP_STRINGERDEPTH, IDC_STRINGER_DEPTH_EDIT, IDC_STRINGER_DEPTH_SPIN),
    World(SP_STRINGERWIDTH, IDC_STRINGER_WIDTH_EDIT, IDC_STRINGER_WIDTH_SPIN),
    World(SP_STRINGEROFFSET, IDC_STRINGER_OFFSET_EDIT, IDC_STRINGER_OFFSET_SPIN, -Big),
    ParamUIDesc(SP_STRINGERSPRINGFLOOR, TYPE_SINGLECHEKBOX, IDC_STRINGER_FLOOR),
};
ParamUIDesc carriageUI[] = {
    World(SP_CARRIAGEHEIGHT, IDC_CARRIAGE_DEPTH_EDIT, IDC_CARRIAGE_DEPTH_SPIN),
    World(SP_CARRIAGEWIDTH, IDC_CARRIAGE_WIDTH_EDIT, IDC_CARRIAGE_WIDTH_SPIN),
    ParamUIDesc(SP_CARRIAGESPRINGFLOOR, TYPE_SINGLECHEKBOX, IDC_CARRIAGE_FLOOR),
};
ParamUIDesc centerPoleUI[] = {
    World(SP_CENTERPOLERADIUS, IDC_POLE_RADIUS_EDIT, IDC_POLE_RADIUS_SPIN),
    ParamUIDesc(SP_CENTERPOLESEGMENTS, EDITTYPE_INT, IDC_POLE_SEGMENTS_EDIT, IDC_POLE_SEGMENTS_SPIN, 3.0f, 999.0f,
                -1.0f),
    ParamUIDesc(SP_CENTERPOLEHEIGHT_X, TYPE_SINGLECHEKBOX, IDC_POLE_HEIGHT_CHECK),
    World(SP_CENTERPOLEHEIGHT, IDC_POLE_HEIGHT_EDIT, IDC_POLE_HEIGHT_SPIN),
};
ParamUIDesc railingsUI[] = {
    World(SP_RAILINGHEIGHT, IDC_RAIL_HEIGHT_EDIT, IDC_RAIL_HEIGHT_SPIN, -Big),
    World(SP_RAILINGOFFS, IDC_RAIL_OFFSET_EDIT, IDC_RAIL_OFFSET_SPIN),
    ParamUIDesc(SP_RAILINGSEGMENTS, EDITTYPE_INT, IDC_RAIL_SEGMENTS_EDIT, IDC_RAIL_SEGMENTS_SPIN, 3.0f, 32.0f, -1.0f),
    World(SP_RAILINGRADIUS, IDC_RAIL_RADIUS_EDIT, IDC_RAIL_RADIUS_SPIN),
};

struct RollupSpec {
    ParamUIDesc* ui;
    int count;
    int dialog;
    int title;
    DWORD flags;
};
const RollupSpec rollupSpecs[SpiralStair::RollupCount] = {
    {paramsUI, 21, IDD_SPIRAL_PARAMETERS, IDS_ROLLUP_PARAMETERS, 0},
    {stringersUI, 4, IDD_STAIR_STRINGERS, IDS_ROLLUP_STRINGERS, APPENDROLL_CLOSED},
    {carriageUI, 3, IDD_STAIR_CARRIAGE, IDS_ROLLUP_CARRIAGE, APPENDROLL_CLOSED},
    {centerPoleUI, 4, IDD_SPIRAL_CENTER_POLE, IDS_ROLLUP_CENTER_POLE, APPENDROLL_CLOSED},
    {railingsUI, 4, IDD_STAIR_RAILINGS, IDS_ROLLUP_RAILINGS, APPENDROLL_CLOSED},
};

const int pinIds[3] = {IDC_PIN_OVERALL, IDC_PIN_RISERHT, IDC_PIN_RISERCT};
const int pinTips[3] = {IDS_TIP_PIN_OVERALL, IDS_TIP_PIN_RISER_HEIGHT, IDS_TIP_PIN_RISER_COUNT};

const CarriageSpacingParams carriageParams = {SP_CARRIAGEINTOFFS, SP_CARRIAGEEXTOFFS, SP_CARRIAGESPACE,
                                              SP_CARRIAGECOUNT, SP_CARRIAGELOCKOFFS, SP_CARRIAGESPACE_X};

HWND Page(SpiralStair::Rollup r) {
    IParamMap* map = SpiralStair::rollups[r];
    return map ? map->GetHWnd() : nullptr;
}

void EnableStepType(HWND page, int type, int depthX, int segsX) {
    const int open = type == 0;
    EnableEditSpinner(page, open, IDC_THICKNESS_EDIT, IDC_THICKNESS_SPIN);
    EnableControls(page, open, IDC_GEN_CARRIAGE, IDC_DEPTH_CHECK);
    EnableEditSpinner(page, open && depthX, IDC_DEPTH_EDIT, IDC_DEPTH_SPIN);
    EnableEditSpinner(page, segsX, IDC_SPIRAL_SEGS_EDIT, IDC_SPIRAL_SEGS_SPIN);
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
            CStr tip = LoadResText(pinTips[i]);
            pin->SetTooltip(TRUE, tip.data());
            ReleaseICustButton(pin);
        }
    ShowPins(page, h);
}

void EnableStringersRollup(int on) {
    HWND page = Page(SpiralStair::StringersRollup);
    EnableEditSpinner(page, on, IDC_STRINGER_DEPTH_EDIT, IDC_STRINGER_DEPTH_SPIN);
    EnableEditSpinner(page, on, IDC_STRINGER_WIDTH_EDIT, IDC_STRINGER_WIDTH_SPIN);
    EnableEditSpinner(page, on, IDC_STRINGER_OFFSET_EDIT, IDC_STRINGER_OFFSET_SPIN);
    EnableControls(page, on, IDC_STRINGER_FLOOR);
}

void EnableCarriageRollup(int on) {
    HWND page = Page(SpiralStair::CarriageRollup);
    EnableEditSpinner(page, on, IDC_CARRIAGE_DEPTH_EDIT, IDC_CARRIAGE_DEPTH_SPIN);
    EnableEditSpinner(page, on, IDC_CARRIAGE_WIDTH_EDIT, IDC_CARRIAGE_WIDTH_SPIN);
    EnableCustButton(page, on, IDC_CARRIAGE_SPACING);
    EnableControls(page, on, IDC_CARRIAGE_FLOOR);
}

void EnableCenterPoleRollup(IParamBlock* pb, TimeValue t, int on) {
    HWND page = Page(SpiralStair::CenterPoleRollup);
    EnableEditSpinner(page, on, IDC_POLE_RADIUS_EDIT, IDC_POLE_RADIUS_SPIN);
    EnableEditSpinner(page, on, IDC_POLE_SEGMENTS_EDIT, IDC_POLE_SEGMENTS_SPIN);
    EnableControls(page, on, IDC_POLE_HEIGHT_CHECK);
    EnableEditSpinner(page, on && pb->GetInt(SP_CENTERPOLEHEIGHT_X, t), IDC_POLE_HEIGHT_EDIT, IDC_POLE_HEIGHT_SPIN);
}

int RailingsMask(IParamBlock* pb, TimeValue t) {
    int mask = 0;
    if (pb->GetInt(SP_GENINSIDERAIL, t) || pb->GetInt(SP_GENOUTSIDERAIL, t)) mask |= 1;
    if (pb->GetInt(SP_GENINSIDEPATH, t) || pb->GetInt(SP_GENOUTSIDEPATH, t)) mask |= 2;
    return mask;
}

void EnableRailingsRollup(int mask) {
    HWND page = Page(SpiralStair::RailingsRollup);
    EnableEditSpinner(page, mask != 0, IDC_RAIL_HEIGHT_EDIT, IDC_RAIL_HEIGHT_SPIN);
    EnableEditSpinner(page, mask != 0, IDC_RAIL_OFFSET_EDIT, IDC_RAIL_OFFSET_SPIN);
    EnableEditSpinner(page, mask & 1, IDC_RAIL_SEGMENTS_EDIT, IDC_RAIL_SEGMENTS_SPIN);
    EnableEditSpinner(page, mask & 1, IDC_RAIL_RADIUS_EDIT, IDC_RAIL_RADIUS_SPIN);
}

void ApplyRise(SpiralStair* stair, TimeValue t, HWND page, const RiseChange& c) {
    IParamBlock* pb = stair->pblock;
    if (c.setN) pb->SetValue(SP_STEPCOUNT, t, c.rise.n);
    if (c.setH) {
        pb->SetValue(SP_TOTALHEIGHT, t, c.rise.H);
        ShowSpinnerValue(page, IDC_OVERALL_SPIN, c.rise.H);
    }
    if (c.setR) {
        pb->SetValue(SP_STEPHEIGHT, t, c.rise.r);
        ShowSpinnerValue(page, IDC_RISERHT_SPIN, c.rise.r);
    }
    if (c.setN) ShowSpinnerValue(page, IDC_RISERCT_SPIN, static_cast<float>(c.rise.n));
}

Rise ReadRise(IParamBlock* pb, TimeValue t) {
    return {pb->GetFloat(SP_TOTALHEIGHT, t), pb->GetFloat(SP_STEPHEIGHT, t), pb->GetInt(SP_STEPCOUNT, t)};
}

void RailPathCheckChanged(SpiralStair* stair, TimeValue t, int side) {
    IObjParam* ip = SpiralStair::editIp ? SpiralStair::editIp : GetCOREInterface();
    const int on = stair->pblock->GetInt(side == 0 ? SP_GENINSIDEPATH : SP_GENOUTSIDEPATH, t);
    if (ip->SelectedNodeCount() != 1) return;
    INode* node = ip->GetSelectedNode(0);
    Object* obj = node ? node->GetNodeObject() : nullptr;
    if (!obj || obj->ClassID() != SpiralStairClassId) return;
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

BOOL SpiralParamsDlgProc(SpiralStair* stair, TimeValue t, IParamMap* map, HWND page, UINT msg, WPARAM wParam,
                         LPARAM) {
    IParamBlock* pb = stair->pblock;
    const int id = LOWORD(wParam);
    if (msg == WM_INITDIALOG) {
        EnableStepType(page, pb->GetInt(SP_STEPTYPE, t), pb->GetInt(SP_STEPDEPTH_X, t), pb->GetInt(SP_STEPSEGMENTS_X, t));
        EnableHeightType(page, pb->GetInt(SP_STEPHEIGHTTYPE, t));
        SetUpPins(page, pb->GetInt(SP_STEPHEIGHTTYPE, t));
        stair->LimitStringerWidth();
        stair->LimitStepThickness();
        stair->LimitStringerOffset();
        return FALSE;
    }
    if (msg == WM_COMMAND) {
        switch (id) {
        case IDC_SPIRAL_GEN_POLE:
            EnableCenterPoleRollup(pb, t, pb->GetInt(SP_GENCENTERPOLE, t));
            return FALSE;
        case IDC_TYPE_OPEN:
            EnableStepType(page, 0, pb->GetInt(SP_STEPDEPTH_X, t), pb->GetInt(SP_STEPSEGMENTS_X, t));
            EnableCarriageRollup(pb->GetInt(SP_GENCARRIAGE, t));
            return FALSE;
        case IDC_TYPE_CLOSED:
        case IDC_TYPE_BOX:
            EnableStepType(page, 1, 0, pb->GetInt(SP_STEPSEGMENTS_X, t));
            EnableCarriageRollup(0);
            return FALSE;
        case IDC_DEPTH_CHECK:
        case IDC_SPIRAL_SEGS_CHECK:
            EnableStepType(page, pb->GetInt(SP_STEPTYPE, t), pb->GetInt(SP_STEPDEPTH_X, t),
                           pb->GetInt(SP_STEPSEGMENTS_X, t));
            return FALSE;
        case IDC_GEN_STRINGERS:
            EnableStringersRollup(pb->GetInt(SP_GENSTRINGERS, t));
            stair->LimitStringerWidth();
            return FALSE;
        case IDC_GEN_CARRIAGE:
            EnableCarriageRollup(pb->GetInt(SP_GENCARRIAGE, t));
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
            const int previous = pb->GetInt(SP_STEPHEIGHTTYPE, t);
            pb->SetValue(SP_STEPHEIGHTTYPE, t, type);
            EnableHeightType(page, type);
            ShowPins(page, type);
            RiseChange c = ReconcilePin(previous, type, ReadRise(pb, t));
            ApplyRise(stair, t, page, c);
            if (type != 1) {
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
            const int type = pb->GetInt(SP_STEPHEIGHTTYPE, t);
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
        if (id == IDC_SPIRAL_RADIUS_SPIN) {
            stair->LimitStringerWidth();
            map->RefreshControls();
            return TRUE;
        }
        if (id == IDC_WIDTH_SPIN) {
            stair->LimitStepDepth();
            stair->RefreshCarriageSpacing();
            stair->LimitRailingOffset();
            map->RefreshControls();
            return TRUE;
        }
    }
    return FALSE;
}

BOOL SpiralStringersDlgProc(SpiralStair* stair, TimeValue t, IParamMap* map, HWND, UINT msg, WPARAM wParam, LPARAM) {
    if (msg == WM_INITDIALOG) {
        EnableStringersRollup(stair->pblock->GetInt(SP_GENSTRINGERS, t));
        stair->LimitStringerWidth();
        return FALSE;
    }
    if (msg == CC_SPINNER_CHANGE && LOWORD(wParam) == IDC_STRINGER_WIDTH_SPIN) {
        stair->LimitStepWidth();
        map->RefreshControls();
        return TRUE;
    }
    return FALSE;
}

BOOL SpiralCarriageDlgProc(SpiralStair* stair, TimeValue t, IParamMap*, HWND page, UINT msg, WPARAM wParam, LPARAM) {
    stair->spacingTime = t;
    IParamBlock* pb = stair->pblock;
    if (msg == WM_INITDIALOG) {
        if (ICustButton* button = GetICustButton(GetDlgItem(page, IDC_CARRIAGE_SPACING))) {
            CStr tip = LoadResText(IDS_TIP_CARRIAGE_SPACING);
            button->SetTooltip(TRUE, tip.data());
            ReleaseICustButton(button);
        }
        EnableCarriageRollup(pb->GetInt(SP_STEPTYPE, t) == 0 ? pb->GetInt(SP_GENCARRIAGE, t) : 0);
        return FALSE;
    }
    if (msg == WM_COMMAND && LOWORD(wParam) == IDC_CARRIAGE_SPACING) {
        stair->RunCarriageSpacing(t, 0);
        return FALSE;
    }
    if (msg == CC_SPINNER_CHANGE && LOWORD(wParam) == IDC_CARRIAGE_WIDTH_SPIN &&
        pb->GetInt(SP_CARRIAGESPACE_X, t) == 1) {
        stair->RunCarriageSpacing(t, 1);
        return TRUE;
    }
    return FALSE;
}

BOOL SpiralCenterPoleDlgProc(SpiralStair* stair, TimeValue t, IParamMap*, HWND, UINT msg, WPARAM wParam, LPARAM) {
    IParamBlock* pb = stair->pblock;
    if (msg == WM_INITDIALOG || (msg == WM_COMMAND && LOWORD(wParam) == IDC_POLE_HEIGHT_CHECK))
        EnableCenterPoleRollup(pb, t, pb->GetInt(SP_GENCENTERPOLE, t));
    return FALSE;
}

BOOL SpiralRailingsDlgProc(SpiralStair* stair, TimeValue t, IParamMap* map, HWND, UINT msg, WPARAM wParam, LPARAM) {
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

using Handler = ParamMapDlgHandler<SpiralStair>;
const Handler::Proc rollupProcs[SpiralStair::RollupCount] = {SpiralParamsDlgProc, SpiralStringersDlgProc,
                                                             SpiralCarriageDlgProc, SpiralCenterPoleDlgProc,
                                                             SpiralRailingsDlgProc};

bool StringersChecked() {
    HWND page = Page(SpiralStair::ParamsRollup);
    return page && IsDlgButtonChecked(page, IDC_GEN_STRINGERS) == BST_CHECKED;
}
}  // namespace

void SpiralStair::LimitStringerWidth() {
    const float radius = SpinnerValue(Page(ParamsRollup), IDC_SPIRAL_RADIUS_SPIN, 0.0f);
    LimitSpinner(Page(StringersRollup), IDC_STRINGER_WIDTH_SPIN, 0.0f, radius);
    LimitStepWidth();
}

void SpiralStair::LimitStepWidth() {
    HWND page = Page(ParamsRollup);
    float w = SpinnerValue(page, IDC_SPIRAL_RADIUS_SPIN, 0.0f);
    if (StringersChecked()) w -= SpinnerValue(Page(StringersRollup), IDC_STRINGER_WIDTH_SPIN, 0.0f);
    LimitSpinner(page, IDC_WIDTH_SPIN, 0.0f, std::max(w, 0.0f));
    LimitStepDepth();
    LimitRailingOffset();
    RefreshCarriageSpacing();
}

void SpiralStair::LimitStepDepth() {
    HWND page = Page(ParamsRollup);
    const float radius = SpinnerValue(page, IDC_SPIRAL_RADIUS_SPIN, 0.0f);
    const float width = SpinnerValue(page, IDC_WIDTH_SPIN, 0.0f);
    LimitSpinner(page, IDC_DEPTH_SPIN, 0.0f, std::max((radius - width * 0.5f) * Pi, 0.0f));
}

void SpiralStair::LimitRailingOffset() {
    const float width = SpinnerValue(Page(ParamsRollup), IDC_WIDTH_SPIN, 0.0f);
    LimitSpinner(Page(RailingsRollup), IDC_RAIL_OFFSET_SPIN, 0.0f, 0.5f * width);
}

void SpiralStair::LimitStepThickness() {
    HWND page = Page(ParamsRollup);
    LimitSpinner(page, IDC_THICKNESS_SPIN, 0.0f, SpinnerValue(page, IDC_RISERHT_SPIN, 0.0f));
}

void SpiralStair::LimitStringerOffset() {
    const float riser = SpinnerValue(Page(ParamsRollup), IDC_RISERHT_SPIN, 0.0f);
    LimitSpinner(Page(StringersRollup), IDC_STRINGER_OFFSET_SPIN, -riser, Big);
}

void SpiralStair::FillSpacingRecord(TimeValue t, float stepWidth, float carriageWidth) {
    FillCarriageSpacing(record, pblock, carriageParams, t, stepWidth, carriageWidth);
}

void SpiralStair::RunCarriageSpacing(TimeValue t, int widthChanged) {
    FillSpacingRecord(t, pblock->GetFloat(SP_STEPWIDTH, t), pblock->GetFloat(SP_CARRIAGEWIDTH, t));
    RunCarriageSpacingTool(this, silentRun, widthChanged != 0, widthChanged != 0);
}

void SpiralStair::RefreshCarriageSpacing() {
    Interface* ip = editIp ? editIp : GetCOREInterface();
    spacingTime = ip->CurrentTime();
    const float stepWidth = SpinnerValue(Page(ParamsRollup), IDC_WIDTH_SPIN, pblock->GetFloat(SP_STEPWIDTH, spacingTime));
    const float carriageWidth =
        SpinnerValue(Page(CarriageRollup), IDC_CARRIAGE_WIDTH_SPIN, pblock->GetFloat(SP_CARRIAGEWIDTH, spacingTime));
    FillSpacingRecord(spacingTime, stepWidth, carriageWidth);
    RunCarriageSpacingTool(this, silentRun, true, false);
}

void SpiralStair::BeginEditParams(IObjParam* ip, ULONG flags, Animatable* prev) {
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

void SpiralStair::EndEditParams(IObjParam* ip, ULONG flags, Animatable* next) {
    SimpleObject::EndEditParams(ip, flags, next);
    EndSpiralCreation(this);
    editIp = nullptr;
    if (flags & END_EDIT_REMOVEUI)
        for (IParamMap*& map : rollups) {
            DestroyCPParamMap(map);
            map = nullptr;
        }
    CopySpiralDefaults(pblock, ip ? ip->CurrentTime() : 0);
}
