// The U-type stair's four rollups and the editing that binds them: the straight stair's, with the
// direction, the two lengths and the offset in the layout, whose spinners keep the footprint.
#include "resource.h"
#include "stairrollups.h"
#include "utypestair.h"

namespace {
using Rollups = StairRollups<UTypeStair>;
const int directionIds[] = {IDC_DIRECTION_LEFT, IDC_DIRECTION_RIGHT};

std::vector<ParamUIDesc> Layout() {
    return {
        ParamUIDesc(UT_DIRECTION, TYPE_RADIO, directionIds, 2),
        WorldRow(UT_LENGTH, IDC_LENGTH_EDIT, IDC_LENGTH_SPIN),
        WorldRow(UT_LENGTH2, IDC_LENGTH2_EDIT, IDC_LENGTH2_SPIN),
        WorldRow(UT_STEPWIDTH, IDC_WIDTH_EDIT, IDC_WIDTH_SPIN),
        WorldRow(UT_UPPEROFFSET, IDC_OFFSET_EDIT, IDC_OFFSET_SPIN),
    };
}

// A flight's length that keeps its overall run with the step width w; never below 0.01.
float RunLength(float run, float w) {
    return run > w ? run - w : 0.01f;
}

void SetLengths(UTypeStair* stair, TimeValue t, float w) {
    stair->pblock->SetValue(UT_LENGTH, t, RunLength(stair->footprint.run1, w));
    stair->pblock->SetValue(UT_LENGTH2, t, RunLength(stair->footprint.run2, w));
}

// The layout spinners: a width or offset change moves the lengths, the offset or the width so
// that the remembered footprint stays; a length change remembers a new run.
BOOL UTypeParamsDlgProc(UTypeStair* stair, TimeValue t, IParamMap* map, HWND page, UINT msg, WPARAM wParam,
                        LPARAM lParam) {
    if (msg != CC_SPINNER_CHANGE) return Rollups::ParamsDlgProc(stair, t, map, page, msg, wParam, lParam);
    IParamBlock* pb = stair->pblock;
    UTypeFootprint& f = stair->footprint;
    const float value = SpinnerValue(page, LOWORD(wParam), 0.0f);
    switch (LOWORD(wParam)) {
    case IDC_WIDTH_SPIN:
        SetLengths(stair, t, value);
        if (f.width > 0) {
            float o = f.width - 2 * value;
            if (o < 0) {
                o = 0;
                f.width = -1;
            }
            pb->SetValue(UT_UPPEROFFSET, t, o);
        }
        return Rollups::Spinner(stair, t, map, page, IDC_WIDTH_SPIN);
    case IDC_OFFSET_SPIN:
        if (f.width > 0) {
            float w = (f.width - value) * 0.5f;
            if (w < 0) {
                w = 0;
                f.width = value;
            }
            pb->SetValue(UT_STEPWIDTH, t, w);
            SetLengths(stair, t, w);
            map->RefreshControls();
        } else if (value > 0) {
            f.width = value + 2 * pb->GetFloat(UT_STEPWIDTH, t);
            map->RefreshControls();
        }
        return TRUE;
    case IDC_LENGTH_SPIN:
        f.run1 = pb->GetFloat(UT_STEPWIDTH, t) + value;
        return TRUE;
    case IDC_LENGTH2_SPIN:
        f.run2 = pb->GetFloat(UT_STEPWIDTH, t) + value;
        return TRUE;
    default:
        return Rollups::Spinner(stair, t, map, page, LOWORD(wParam)) == TRUE;
    }
}

}  // namespace

const StairRollupSpec* UTypeStair::RollupSpecs() {
    static const std::vector<StairRollupSpec> specs =
        FlightRollups(indices, riseRules.minRisers, IDD_UTYPE_PARAMETERS, Layout());
    return specs.data();
}

void UTypeStair::BeginEditParams(IObjParam* ip, ULONG flags, Animatable* prev) {
    Rollups::BeginFlightEdit(this, ip, flags, prev, UTypeParamsDlgProc);
    const TimeValue t = ip ? ip->CurrentTime() : 0;
    const float w = pblock->GetFloat(UT_STEPWIDTH, t), o = pblock->GetFloat(UT_UPPEROFFSET, t);
    footprint = {o > 0 ? o + 2 * w : -1.0f, w + pblock->GetFloat(UT_LENGTH, t), w + pblock->GetFloat(UT_LENGTH2, t)};
}

void UTypeStair::EndEditParams(IObjParam* ip, ULONG flags, Animatable* next) {
    Rollups::EndEdit(this, ip, flags, next, EndUTypeCreation);
}
