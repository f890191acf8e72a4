// The L-type stair's four rollups and the editing that binds them: the straight stair's, with
// the two legs, the turn angle and the upper offset in the layout.
#include "ltypestair.h"
#include "resource.h"
#include "stairrollups.h"

namespace {
using Rollups = StairRollups<LTypeStair>;

std::vector<ParamUIDesc> Layout() {
    return {
        WorldRow(LT_LENGTH, IDC_LENGTH_EDIT, IDC_LENGTH_SPIN),
        WorldRow(LT_LENGTH2, IDC_LENGTH2_EDIT, IDC_LENGTH2_SPIN),
        WorldRow(LT_STEPWIDTH, IDC_WIDTH_EDIT, IDC_WIDTH_SPIN),
        ParamUIDesc(LT_ANGLE, EDITTYPE_FLOAT, IDC_ANGLE_EDIT, IDC_ANGLE_SPIN, -90.0f, 90.0f, -1.0f),
        WorldRow(LT_UPPEROFFSET, IDC_OFFSET_EDIT, IDC_OFFSET_SPIN),
    };
}
}  // namespace

const StairRollupSpec* LTypeStair::RollupSpecs() {
    static const std::vector<StairRollupSpec> specs =
        FlightRollups(indices, riseRules.minRisers, IDD_LTYPE_PARAMETERS, Layout());
    return specs.data();
}

void LTypeStair::BeginEditParams(IObjParam* ip, ULONG flags, Animatable* prev) {
    Rollups::BeginFlightEdit(this, ip, flags, prev, Rollups::ParamsDlgProc);
}

void LTypeStair::EndEditParams(IObjParam* ip, ULONG flags, Animatable* next) {
    Rollups::EndEdit(this, ip, flags, next, EndLTypeCreation);
}
