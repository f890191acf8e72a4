/*
 * Gives the stair classes one way to describe, enable, limit and fill the controls of their
 * rollups. Functions work on a page window and find parameters through the class's index table, so
 * the same code serves blocks of different layout. The row builders fix each spinner's range,
 * which WithinSpinner later applies to plain values as well. Rise values travel from the block
 * through ReadRise to a reconciliation elsewhere and return through ApplyRise. Enabling follows
 * the same pattern for rails, where RailingsMask condenses four parameters into the mask that
 * EnableRailingsRollup expects.
 */
#include "stairui.h"

#include <algorithm>
#include <map>

#include "custcont.h"
#include "interface.h"
#include "railpathnodes.h"
#include "resource.h"
#include "stairimages.h"
#include "stairs.h"

namespace {
// Stands for no practical limit: the high end of every WorldRow and, negated, the low end of rows
// that accept negative values.
constexpr float Big = 1e30f;
// Order matters: the position of a button is the step type, and EnableStepType takes type 0 as
// open.
const int stepTypeIds[] = {IDC_TYPE_OPEN, IDC_TYPE_CLOSED, IDC_TYPE_BOX};
// The index in this table is the height type (0 overall height, 1 riser height, 2 riser count).
// pinTips and the comparisons in EnableHeightType rely on the same order, so change all three
// together.
const int pinIds[3] = {IDC_PIN_OVERALL, IDC_PIN_RISERHT, IDC_PIN_RISERCT};
const int pinTips[3] = {IDS_TIP_PIN_OVERALL, IDS_TIP_PIN_RISER_HEIGHT, IDS_TIP_PIN_RISER_COUNT};
}  // namespace

// Edit box and spinner are looked up separately, so if one is absent the other is still switched.
void EnableEditSpinner(HWND page, int enable, int editId, int spinId) {
    if (!page) return;
    if (ICustEdit* edit = GetICustEdit(GetDlgItem(page, editId))) {
        edit->Enable(enable);
        ReleaseICustEdit(edit);
    }
    if (ISpinnerControl* spin = GetISpinner(GetDlgItem(page, spinId))) {
        spin->Enable(enable);
        ReleaseISpinner(spin);
    }
}

void EnableCustButton(HWND page, int enable, int id) {
    if (!page) return;
    if (ICustButton* button = GetICustButton(GetDlgItem(page, id))) {
        button->Enable(enable);
        ReleaseICustButton(button);
    }
}

void EnableControls(HWND page, int enable, int id1, int id2, int id3, int id4) {
    if (!page) return;
    for (int id : {id1, id2, id3, id4})
        if (id) EnableWindow(GetDlgItem(page, id), enable);
}

float SpinnerValue(HWND page, int spinId, float fallback) {
    ISpinnerControl* spin = page ? GetISpinner(GetDlgItem(page, spinId)) : nullptr;
    if (!spin) return fallback;
    float v = spin->GetFVal();
    ReleaseISpinner(spin);
    return v;
}

void ShowSpinnerValue(HWND page, int spinId, float value) {
    if (ISpinnerControl* spin = page ? GetISpinner(GetDlgItem(page, spinId)) : nullptr) {
        spin->SetValue(value, FALSE);
        ReleaseISpinner(spin);
    }
}

// A high below low collapses the range to low alone; std::clamp needs that guard, as its behaviour
// is undefined when the bounds are reversed. With a range of 0 to 15, a value of 20 becomes 15 and
// the page is notified, while a value of 10 stays and sends nothing. The value is moved before the
// limits are set because SetLimits is told not to adjust it.
void LimitSpinner(HWND page, int spinId, float low, float high) {
    ISpinnerControl* spin = page ? GetISpinner(GetDlgItem(page, spinId)) : nullptr;
    if (!spin) return;
    float v = spin->GetFVal();
    float inside = std::clamp(v, low, std::max(low, high));
    if (inside != v) spin->SetValue(inside, TRUE);
    spin->SetLimits(low, std::max(low, high), FALSE);
    ReleaseISpinner(spin);
}

// Map entries do not move when others are added, so a pointer for one id outlives loads of other
// ids. Asking for the same id again reassigns its text, so use the newest pointer.
const char* KeptResText(int id) {
    static std::map<int, CStr> kept;
    CStr& text = kept[id];
    text = LoadResText(id);
    return text.data();
}

ParamUIDesc WorldRow(int param, int editId, int spinId, float low) {
    return ParamUIDesc(param, EDITTYPE_UNIVERSE, editId, spinId, low, Big, -1.0f);
}

// The first spinner row for param decides; check box and radio rows are passed over. With the
// railing segments row (3 to 32), 40 gives 32 and 1 gives 3. The test is written as value >=
// lowLimit because any comparison with a NaN is false, which sends it to the low end; std::clamp
// would let it through.
float WithinSpinner(const StairRollupSpec* specs, int rollups, int param, float value) {
    for (int r = 0; r < rollups; ++r)
        for (const ParamUIDesc& row : specs[r].rows)
            if (row.type == TYPE_SPINNER && row.index == param)
                return value >= row.lowLimit ? std::min(value, row.highLimit) : row.lowLimit;
    return value;
}

// Compares in float but returns the original int when nothing was clamped. A parameter without a
// spinner holding 16777217 becomes 16777216 as a float, yet still comes back as 16777217.
int WithinSpinner(const StairRollupSpec* specs, int rollups, int param, int value) {
    const float within = WithinSpinner(specs, rollups, param, static_cast<float>(value));
    // Unchanged, the int keeps every digit; changed, it lies within a spinner's small range.
    return within == static_cast<float>(value) ? value : static_cast<int>(within);
}

// The limits set here bind the spinners and also any value passed through WithinSpinner with these
// specs. minRisers is therefore the lowest riser count in both places, and 99999 the highest,
// small enough for a float to hold exactly.
std::vector<StairRollupSpec> FlightRollups(const StairParamIndices& x, int minRisers, int paramsDialog,
                                           const std::vector<ParamUIDesc>& layout) {
    std::vector<ParamUIDesc> params = {
        ParamUIDesc(x.stepType, TYPE_RADIO, stepTypeIds, 3),
        ParamUIDesc(x.genStringers, TYPE_SINGLECHEKBOX, IDC_GEN_STRINGERS),
        ParamUIDesc(x.genCarriage, TYPE_SINGLECHEKBOX, IDC_GEN_CARRIAGE),
        ParamUIDesc(x.genInsideRail, TYPE_SINGLECHEKBOX, IDC_GEN_LEFT_RAIL),
        ParamUIDesc(x.genOutsideRail, TYPE_SINGLECHEKBOX, IDC_GEN_RIGHT_RAIL),
        ParamUIDesc(x.genInsidePath, TYPE_SINGLECHEKBOX, IDC_GEN_LEFT_PATH),
        ParamUIDesc(x.genOutsidePath, TYPE_SINGLECHEKBOX, IDC_GEN_RIGHT_PATH),
    };
    params.insert(params.end(), layout.begin(), layout.end());
    params.insert(params.end(), {
                                    WorldRow(x.totalHeight, IDC_OVERALL_EDIT, IDC_OVERALL_SPIN),
                                    WorldRow(x.stepHeight, IDC_RISERHT_EDIT, IDC_RISERHT_SPIN),
                                    ParamUIDesc(x.stepCount, EDITTYPE_INT, IDC_RISERCT_EDIT, IDC_RISERCT_SPIN,
                                                static_cast<float>(minRisers), 99999.0f, -1.0f),
                                    WorldRow(x.stepThickness, IDC_THICKNESS_EDIT, IDC_THICKNESS_SPIN),
                                    ParamUIDesc(x.stepDepthX, TYPE_SINGLECHEKBOX, IDC_DEPTH_CHECK),
                                    WorldRow(x.stepDepth, IDC_DEPTH_EDIT, IDC_DEPTH_SPIN),
                                    ParamUIDesc(x.genMapping, TYPE_SINGLECHEKBOX, IDC_MAPPING),
                                });
    return {
        {params, paramsDialog, IDS_ROLLUP_PARAMETERS, 0},
        {StringersRows(x), IDD_STAIR_STRINGERS, IDS_ROLLUP_STRINGERS, APPENDROLL_CLOSED},
        {CarriageRows(x), IDD_STAIR_CARRIAGE, IDS_ROLLUP_CARRIAGE, APPENDROLL_CLOSED},
        {RailingsRows(x), IDD_STAIR_RAILINGS, IDS_ROLLUP_RAILINGS, APPENDROLL_CLOSED},
    };
}

// The offset may be negative. Its row has no practical low end because the real one, minus the
// riser height, changes with the stair and is set on the open spinner by LimitStringerOffset.
std::vector<ParamUIDesc> StringersRows(const StairParamIndices& x) {
    return {
        WorldRow(x.stringerDepth, IDC_STRINGER_DEPTH_EDIT, IDC_STRINGER_DEPTH_SPIN),
        WorldRow(x.stringerWidth, IDC_STRINGER_WIDTH_EDIT, IDC_STRINGER_WIDTH_SPIN),
        WorldRow(x.stringerOffset, IDC_STRINGER_OFFSET_EDIT, IDC_STRINGER_OFFSET_SPIN, -Big),
        ParamUIDesc(x.stringerSpringFloor, TYPE_SINGLECHEKBOX, IDC_STRINGER_FLOOR),
    };
}

std::vector<ParamUIDesc> CarriageRows(const StairParamIndices& x) {
    return {
        WorldRow(x.carriageHeight, IDC_CARRIAGE_DEPTH_EDIT, IDC_CARRIAGE_DEPTH_SPIN),
        WorldRow(x.carriageWidth, IDC_CARRIAGE_WIDTH_EDIT, IDC_CARRIAGE_WIDTH_SPIN),
        ParamUIDesc(x.carriageSpringFloor, TYPE_SINGLECHEKBOX, IDC_CARRIAGE_FLOOR),
    };
}

// Railing height may go below zero, railing offset may not. The offset's upper end depends on the
// step width, so LimitRailingOffset narrows it on the open page.
std::vector<ParamUIDesc> RailingsRows(const StairParamIndices& x) {
    return {
        WorldRow(x.railingHeight, IDC_RAIL_HEIGHT_EDIT, IDC_RAIL_HEIGHT_SPIN, -Big),
        WorldRow(x.railingOffs, IDC_RAIL_OFFSET_EDIT, IDC_RAIL_OFFSET_SPIN),
        ParamUIDesc(x.railingSegments, EDITTYPE_INT, IDC_RAIL_SEGMENTS_EDIT, IDC_RAIL_SEGMENTS_SPIN, 3.0f, 32.0f,
                    -1.0f),
        WorldRow(x.railingRadius, IDC_RAIL_RADIUS_EDIT, IDC_RAIL_RADIUS_SPIN),
    };
}

// Thickness, the carriage check box and the depth check box apply to open steps (type 0). The
// depth spinner needs both an open type and its check box on, so type 0 with depthX 0 leaves it
// disabled while the check box stays usable.
void EnableStepType(HWND page, int type, int depthX) {
    const int open = type == 0;
    EnableEditSpinner(page, open, IDC_THICKNESS_EDIT, IDC_THICKNESS_SPIN);
    EnableControls(page, open, IDC_GEN_CARRIAGE, IDC_DEPTH_CHECK);
    EnableEditSpinner(page, open && depthX, IDC_DEPTH_EDIT, IDC_DEPTH_SPIN);
}

// The pinned quantity is locked and the other two can be edited: h = 1 disables riser height and
// enables overall height and riser count.
void EnableHeightType(HWND page, int h) {
    EnableEditSpinner(page, h != 0, IDC_OVERALL_EDIT, IDC_OVERALL_SPIN);
    EnableEditSpinner(page, h != 1, IDC_RISERHT_EDIT, IDC_RISERHT_SPIN);
    EnableEditSpinner(page, h != 2, IDC_RISERCT_EDIT, IDC_RISERCT_SPIN);
}

// Pressing one pin releases the others, since each gets the result of h == i. An h outside 0 to 2
// leaves all three released.
void ShowPins(HWND page, int h) {
    for (int i = 0; i < 3; ++i)
        if (ICustButton* pin = page ? GetICustButton(GetDlgItem(page, pinIds[i])) : nullptr) {
            pin->SetCheck(h == i);
            ReleaseICustButton(pin);
        }
}

// The buttons must become check buttons before ShowPins sets their pressed state, so that call
// comes last.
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

int PinType(int id) {
    for (int i = 0; i < 3; ++i)
        if (pinIds[i] == id) return i;
    return -1;
}

void EnableStringersRollup(HWND page, int on) {
    EnableEditSpinner(page, on, IDC_STRINGER_DEPTH_EDIT, IDC_STRINGER_DEPTH_SPIN);
    EnableEditSpinner(page, on, IDC_STRINGER_WIDTH_EDIT, IDC_STRINGER_WIDTH_SPIN);
    EnableEditSpinner(page, on, IDC_STRINGER_OFFSET_EDIT, IDC_STRINGER_OFFSET_SPIN);
    EnableControls(page, on, IDC_STRINGER_FLOOR);
}

// The spacing button is a host custom control and goes through EnableCustButton; the floor check
// box is a plain window and goes through EnableControls.
void EnableCarriageRollup(HWND page, int on) {
    EnableEditSpinner(page, on, IDC_CARRIAGE_DEPTH_EDIT, IDC_CARRIAGE_DEPTH_SPIN);
    EnableEditSpinner(page, on, IDC_CARRIAGE_WIDTH_EDIT, IDC_CARRIAGE_WIDTH_SPIN);
    EnableCustButton(page, on, IDC_CARRIAGE_SPACING);
    EnableControls(page, on, IDC_CARRIAGE_FLOOR);
}

// Either side is enough to set a bit: an inside rail with an outside path gives 3, two paths
// without a rail give 2.
int RailingsMask(IParamBlock* pb, TimeValue t, const StairParamIndices& x) {
    int mask = 0;
    if (pb->GetInt(x.genInsideRail, t) || pb->GetInt(x.genOutsideRail, t)) mask |= 1;
    if (pb->GetInt(x.genInsidePath, t) || pb->GetInt(x.genOutsidePath, t)) mask |= 2;
    return mask;
}

// Height and offset serve rails and paths alike, so any bit enables them. Segments and radius need
// bit 0, so a mask of 2 leaves them disabled.
void EnableRailingsRollup(HWND page, int mask) {
    EnableEditSpinner(page, mask != 0, IDC_RAIL_HEIGHT_EDIT, IDC_RAIL_HEIGHT_SPIN);
    EnableEditSpinner(page, mask != 0, IDC_RAIL_OFFSET_EDIT, IDC_RAIL_OFFSET_SPIN);
    EnableEditSpinner(page, mask & 1, IDC_RAIL_SEGMENTS_EDIT, IDC_RAIL_SEGMENTS_SPIN);
    EnableEditSpinner(page, mask & 1, IDC_RAIL_RADIUS_EDIT, IDC_RAIL_RADIUS_SPIN);
}

// Image 0 serves both enabled states and image 1 both disabled ones, so a press does not change
// the picture.
void SetUpSpacingButton(HWND page) {
    if (ICustButton* button = GetICustButton(GetDlgItem(page, IDC_CARRIAGE_SPACING))) {
        button->SetImage(SpacingImages(), 0, 0, 1, 1, 16, 15);
        CStr tip = LoadResText(IDS_TIP_CARRIAGE_SPACING);
        button->SetTooltip(TRUE, tip.data());
        ReleaseICustButton(button);
    }
}

// A step may be no thicker than its riser is high: with a riser of 7, a thickness of 10 is brought
// down to 7. Both spinners are on one page, so when it is closed nothing happens.
void LimitStepThickness(HWND params) {
    LimitSpinner(params, IDC_THICKNESS_SPIN, 0.0f, SpinnerValue(params, IDC_RISERHT_SPIN, 0.0f));
}

// The stringer may drop by at most one riser height: with a riser of 7, an offset of -10 becomes
// -7.
void LimitStringerOffset(HWND params, HWND stringers) {
    const float riser = SpinnerValue(params, IDC_RISERHT_SPIN, 0.0f);
    LimitSpinner(stringers, IDC_STRINGER_OFFSET_SPIN, -riser, Big);
}

// Half the step width is the furthest a rail can move in: a width of 40 allows offsets from 0 to
// 20.
void LimitRailingOffset(HWND params, HWND railings) {
    const float width = SpinnerValue(params, IDC_WIDTH_SPIN, 0.0f);
    LimitSpinner(railings, IDC_RAIL_OFFSET_SPIN, 0.0f, 0.5f * width);
}

Rise ReadRise(IParamBlock* pb, TimeValue t, const StairParamIndices& x) {
    return {pb->GetFloat(x.totalHeight, t), pb->GetFloat(x.stepHeight, t), pb->GetInt(x.stepCount, t)};
}

// Each flag guards both the block write and the spinner, so a quantity the reconciliation left
// alone gets no write at time t. The block is updated even when page is null, as ShowSpinnerValue
// then does nothing.
void ApplyRise(IParamBlock* pb, TimeValue t, HWND page, const RiseChange& c, const StairParamIndices& x) {
    if (c.setN) pb->SetValue(x.stepCount, t, c.rise.n);
    if (c.setH) {
        pb->SetValue(x.totalHeight, t, c.rise.H);
        ShowSpinnerValue(page, IDC_OVERALL_SPIN, c.rise.H);
    }
    if (c.setR) {
        pb->SetValue(x.stepHeight, t, c.rise.r);
        ShowSpinnerValue(page, IDC_RISERHT_SPIN, c.rise.r);
    }
    if (c.setN) ShowSpinnerValue(page, IDC_RISERCT_SPIN, static_cast<float>(c.rise.n));
}

// The check state is read from the block, so call this after the new value is stored there. Side 0
// is the inside path, any other value the outside one.
void RailPathCheckChanged(Interface* ip, ReferenceTarget* stair, RailPathSource* source, IParamBlock* pb,
                          const StairParamIndices& x, TimeValue t, int side) {
    const int on = pb->GetInt(side == 0 ? x.genInsidePath : x.genOutsidePath, t);
    if (ip->SelectedNodeCount() != 1) return;
    INode* node = ip->GetSelectedNode(0);
    Object* obj = node ? node->GetNodeObject() : nullptr;
    if (!obj || obj->ClassID() != stair->ClassID()) return;
    // A new path is given the stair node's transform at t, so the two start out aligned.
    if (on)
        MakeRailPathNode(ip, stair, source, side, node, t, node->GetNodeTransform(t));
    else
        DeleteRailPathNodes(ip, node, side);
}
