// The spiral stair's five rollups: the template's four with the spiral's own controls (centre
// pole, radius, revolutions, segments) and the spinner couplings that follow the radius, and the
// centre-pole rollup; and the editing that binds them.
#include <algorithm>

#include "resource.h"
#include "spiralstair.h"
#include "stairrollups.h"

namespace {
constexpr float Pi = 3.14159265358979323846f;
using Rollups = StairRollups<SpiralStair>;
using S = SpiralStair;

// A button's position is the stored value, so this order must match the step types 0, 1 and 2 in
// BuildMesh; below, 1 likewise means clockwise.
const int stepTypeIds[] = {IDC_TYPE_OPEN, IDC_TYPE_CLOSED, IDC_TYPE_BOX};
const int directionIds[] = {IDC_SPIRAL_CCW, IDC_SPIRAL_CW};

// The step type's rules, and the segments edit that follows StepSegments_X.
void EnableSpiralStepType(HWND page, IParamBlock* pb, TimeValue t) {
    EnableStepType(page, pb->GetInt(SP_STEPTYPE, t), pb->GetInt(SP_STEPDEPTH_X, t));
    EnableEditSpinner(page, pb->GetInt(SP_STEPSEGMENTS_X, t), IDC_SPIRAL_SEGS_EDIT, IDC_SPIRAL_SEGS_SPIN);
}

// The height edit needs both the pole and its own height switch, because BuildMesh uses the
// stair's height while that switch is off.
void EnableCenterPoleRollup(IParamBlock* pb, TimeValue t, int on) {
    HWND page = S::Page(S::CenterPoleRollup);
    EnableEditSpinner(page, on, IDC_POLE_RADIUS_EDIT, IDC_POLE_RADIUS_SPIN);
    EnableEditSpinner(page, on, IDC_POLE_SEGMENTS_EDIT, IDC_POLE_SEGMENTS_SPIN);
    EnableControls(page, on, IDC_POLE_HEIGHT_CHECK);
    EnableEditSpinner(page, on && pb->GetInt(SP_CENTERPOLEHEIGHT_X, t), IDC_POLE_HEIGHT_EDIT, IDC_POLE_HEIGHT_SPIN);
}

// Handles the controls that only the spiral has and hands the others to the shared rollup code,
// adding the limits that depend on the radius.
BOOL SpiralParamsDlgProc(SpiralStair* stair, TimeValue t, IParamMap* map, HWND page, UINT msg, WPARAM wParam, LPARAM) {
    IParamBlock* pb = stair->pblock;
    const int id = LOWORD(wParam);
    if (msg == WM_INITDIALOG) {
        Rollups::InitParams(stair, t, page);
        EnableSpiralStepType(page, pb, t);
        // Runs after the page is set up, because the limits are computed from the values shown in
        // its spinners.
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
        case IDC_DEPTH_CHECK:
        case IDC_SPIRAL_SEGS_CHECK:
            EnableSpiralStepType(page, pb, t);
            return FALSE;
        default:
            break;
        }
        // The shared code knows nothing of the segments parameters, which are not in the index
        // table it is given, so the segments edit is set again after a change of step type.
        // Toggling the stringers changes the room left for the treads and needs the limits redone.
        const BOOL handled = Rollups::Command(stair, t, map, page, id);
        if (id == IDC_TYPE_OPEN || id == IDC_TYPE_CLOSED || id == IDC_TYPE_BOX)
            EnableEditSpinner(page, pb->GetInt(SP_STEPSEGMENTS_X, t), IDC_SPIRAL_SEGS_EDIT, IDC_SPIRAL_SEGS_SPIN);
        if (id == IDC_GEN_STRINGERS) stair->LimitStringerWidth();
        return handled;
    }
    if (msg == CC_SPINNER_CHANGE) {
        // A new radius can lower the limits of stringer, tread width and depth in turn; the
        // refresh then brings the shown controls up to date.
        if (id == IDC_SPIRAL_RADIUS_SPIN) {
            stair->LimitStringerWidth();
            map->RefreshControls();
            return TRUE;
        }
        // The greatest depth is measured at the middle of the tread, so it moves with the width.
        if (id == IDC_WIDTH_SPIN) stair->LimitStepDepth();
        // The comparison turns any result other than TRUE into FALSE.
        return Rollups::Spinner(stair, t, map, page, id) == TRUE;
    }
    return FALSE;
}

BOOL SpiralStringersDlgProc(SpiralStair* stair, TimeValue t, IParamMap* map, HWND page, UINT msg, WPARAM wParam,
                            LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
        Rollups::StringersDlgProc(stair, t, map, page, msg, wParam, lParam);
        // Repeated here because the limit set from the parameters page acts on this page's
        // spinner, which has to exist first.
        stair->LimitStringerWidth();
        return FALSE;
    }
    if (msg == CC_SPINNER_CHANGE && LOWORD(wParam) == IDC_STRINGER_WIDTH_SPIN) {
        // The radius has not changed, so the stringer's own limit stands and the chain starts one
        // step further down.
        stair->LimitStepWidth();
        map->RefreshControls();
        return TRUE;
    }
    return FALSE;
}

BOOL SpiralCenterPoleDlgProc(SpiralStair* stair, TimeValue t, IParamMap*, HWND, UINT msg, WPARAM wParam, LPARAM) {
    IParamBlock* pb = stair->pblock;
    // Only these two events change what is enabled on this page; the pole's own switch sits on the
    // parameters page, which calls the same helper.
    if (msg == WM_INITDIALOG || (msg == WM_COMMAND && LOWORD(wParam) == IDC_POLE_HEIGHT_CHECK))
        EnableCenterPoleRollup(pb, t, pb->GetInt(SP_GENCENTERPOLE, t));
    return FALSE;
}

// Indexed by the Rollup enum and parallel to the list in RollupSpecs, so all three must keep the
// same order.
const Rollups::Proc rollupProcs[S::RollupCount] = {SpiralParamsDlgProc, SpiralStringersDlgProc,
                                                   Rollups::CarriageDlgProc, SpiralCenterPoleDlgProc,
                                                   Rollups::RailingsDlgProc};

// Reads the button rather than the parameter block. With no parameters page open it answers false,
// and no stringer width is taken off.
bool StringersChecked() {
    HWND page = S::Page(S::ParamsRollup);
    return page && IsDlgButtonChecked(page, IDC_GEN_STRINGERS) == BST_CHECKED;
}
}  // namespace

// The list is built on the first call and kept for the life of the program, so the returned
// pointer stays valid. It carries no length; callers rely on RollupCount entries.
const StairRollupSpec* SpiralStair::RollupSpecs() {
    static const std::vector<StairRollupSpec> specs = [] {
        const StairParamIndices& x = S::indices;
        // The numeric limits match the ones BuildMesh clamps to: 3 to 99999 risers as in
        // MaxSpiralRisers, 1 to 16 segments as in MaxSpiralSegments. Change them together, or the
        // spinners will offer values that the mesh does not use.
        std::vector<ParamUIDesc> params = {
            ParamUIDesc(SP_STEPTYPE, TYPE_RADIO, stepTypeIds, 3),
            ParamUIDesc(SP_GENSTRINGERS, TYPE_SINGLECHEKBOX, IDC_GEN_STRINGERS),
            ParamUIDesc(SP_GENCARRIAGE, TYPE_SINGLECHEKBOX, IDC_GEN_CARRIAGE),
            ParamUIDesc(SP_GENCENTERPOLE, TYPE_SINGLECHEKBOX, IDC_SPIRAL_GEN_POLE),
            ParamUIDesc(SP_GENINSIDERAIL, TYPE_SINGLECHEKBOX, IDC_GEN_LEFT_RAIL),
            ParamUIDesc(SP_GENOUTSIDERAIL, TYPE_SINGLECHEKBOX, IDC_GEN_RIGHT_RAIL),
            ParamUIDesc(SP_GENINSIDEPATH, TYPE_SINGLECHEKBOX, IDC_GEN_LEFT_PATH),
            ParamUIDesc(SP_GENOUTSIDEPATH, TYPE_SINGLECHEKBOX, IDC_GEN_RIGHT_PATH),
            ParamUIDesc(SP_DIRECTION, TYPE_RADIO, directionIds, 2),
            WorldRow(SP_RADIUS, IDC_SPIRAL_RADIUS_EDIT, IDC_SPIRAL_RADIUS_SPIN),
            ParamUIDesc(SP_REVOLUTIONS, EDITTYPE_FLOAT, IDC_SPIRAL_REVS_EDIT, IDC_SPIRAL_REVS_SPIN, 0.01f, 999.0f,
                        -1.0f),
            WorldRow(SP_STEPWIDTH, IDC_WIDTH_EDIT, IDC_WIDTH_SPIN),
            WorldRow(SP_TOTALHEIGHT, IDC_OVERALL_EDIT, IDC_OVERALL_SPIN),
            WorldRow(SP_STEPHEIGHT, IDC_RISERHT_EDIT, IDC_RISERHT_SPIN),
            ParamUIDesc(SP_STEPCOUNT, EDITTYPE_INT, IDC_RISERCT_EDIT, IDC_RISERCT_SPIN, 3.0f, 99999.0f, -1.0f),
            WorldRow(SP_STEPTHICKNESS, IDC_THICKNESS_EDIT, IDC_THICKNESS_SPIN),
            ParamUIDesc(SP_STEPDEPTH_X, TYPE_SINGLECHEKBOX, IDC_DEPTH_CHECK),
            WorldRow(SP_STEPDEPTH, IDC_DEPTH_EDIT, IDC_DEPTH_SPIN),
            ParamUIDesc(SP_STEPSEGMENTS_X, TYPE_SINGLECHEKBOX, IDC_SPIRAL_SEGS_CHECK),
            ParamUIDesc(SP_STEPSEGMENTS, EDITTYPE_INT, IDC_SPIRAL_SEGS_EDIT, IDC_SPIRAL_SEGS_SPIN, 1.0f, 16.0f, -1.0f),
            ParamUIDesc(SP_GENMAPPING, TYPE_SINGLECHEKBOX, IDC_MAPPING),
        };
        // The pole's 3 to 999 sides likewise match the clamp with MaxCenterPoleSides.
        std::vector<ParamUIDesc> centerPole = {
            WorldRow(SP_CENTERPOLERADIUS, IDC_POLE_RADIUS_EDIT, IDC_POLE_RADIUS_SPIN),
            ParamUIDesc(SP_CENTERPOLESEGMENTS, EDITTYPE_INT, IDC_POLE_SEGMENTS_EDIT, IDC_POLE_SEGMENTS_SPIN, 3.0f,
                        999.0f, -1.0f),
            ParamUIDesc(SP_CENTERPOLEHEIGHT_X, TYPE_SINGLECHEKBOX, IDC_POLE_HEIGHT_CHECK),
            WorldRow(SP_CENTERPOLEHEIGHT, IDC_POLE_HEIGHT_EDIT, IDC_POLE_HEIGHT_SPIN),
        };
        return std::vector<StairRollupSpec>{
            {params, IDD_SPIRAL_PARAMETERS, IDS_ROLLUP_PARAMETERS, 0},
            {StringersRows(x), IDD_STAIR_STRINGERS, IDS_ROLLUP_STRINGERS, APPENDROLL_CLOSED},
            {CarriageRows(x), IDD_STAIR_CARRIAGE, IDS_ROLLUP_CARRIAGE, APPENDROLL_CLOSED},
            {centerPole, IDD_SPIRAL_CENTER_POLE, IDS_ROLLUP_CENTER_POLE, APPENDROLL_CLOSED},
            {RailingsRows(x), IDD_STAIR_RAILINGS, IDS_ROLLUP_RAILINGS, APPENDROLL_CLOSED},
        };
    }();
    return specs.data();
}

// Top of a chain that runs from radius to stringer width to tread width to depth. Each limit reads
// spinners that the one before may just have lowered, so the order cannot be changed. A radius of
// 40 allows a stringer of up to 40.
void SpiralStair::LimitStringerWidth() {
    const float radius = SpinnerValue(Page(ParamsRollup), IDC_SPIRAL_RADIUS_SPIN, 0.0f);
    LimitSpinner(Page(StringersRollup), IDC_STRINGER_WIDTH_SPIN, 0.0f, radius);
    LimitStepWidth();
}

void SpiralStair::LimitStepWidth() {
    HWND page = Page(ParamsRollup);
    float w = SpinnerValue(page, IDC_SPIRAL_RADIUS_SPIN, 0.0f);
    // The stringer takes room only while it is switched on, as in BuildMesh. With a radius of 40
    // and a stringer of 1 the tread may be 39 wide.
    if (StringersChecked()) w -= SpinnerValue(Page(StringersRollup), IDC_STRINGER_WIDTH_SPIN, 0.0f);
    // The lower bound of 0 keeps the spinner's range from turning over when the stringer uses up
    // the radius.
    LimitSpinner(page, IDC_WIDTH_SPIN, 0.0f, std::max(w, 0.0f));
    // These three depend on the tread width and so follow its new limit.
    LimitStepDepth();
    LimitRailingOffset();
    RefreshCarriageSpacing();
}

// The greatest depth is half a turn along the tread's middle radius, the same cap BuildMesh puts
// on the sweep. For a radius of 40 and a width of 39 it is 20.5 * Pi, about 64.4.
void SpiralStair::LimitStepDepth() {
    HWND page = Page(ParamsRollup);
    const float radius = SpinnerValue(page, IDC_SPIRAL_RADIUS_SPIN, 0.0f);
    const float width = SpinnerValue(page, IDC_WIDTH_SPIN, 0.0f);
    LimitSpinner(page, IDC_DEPTH_SPIN, 0.0f, std::max((radius - width * 0.5f) * Pi, 0.0f));
}

void SpiralStair::BeginEditParams(IObjParam* ip, ULONG flags, Animatable* prev) {
    Rollups::BeginEdit(this, ip, flags, prev, RollupSpecs(), rollupProcs);
}

// Radius and TotalHeight have no creation defaults: a new stair derives them from the others.
void SpiralStair::EndEditParams(IObjParam* ip, ULONG flags, Animatable* next) {
    // Hands over EndSpiralCreation so that the shared code can also end a creation of this stair
    // that is still under way.
    Rollups::EndEdit(this, ip, flags, next, EndSpiralCreation);
}
