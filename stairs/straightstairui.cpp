// The straight stair's four rollups and the editing that binds them: every control of theirs is
// one that every stair has.
#include "resource.h"
#include "stairrollups.h"
#include "straightstair.h"

namespace {
using Rollups = StairRollups<StraightStair>;

std::vector<ParamUIDesc> Layout() {
    return {
        WorldRow(PB_LENGTH, IDC_LENGTH_EDIT, IDC_LENGTH_SPIN),
        WorldRow(PB_STEPWIDTH, IDC_WIDTH_EDIT, IDC_WIDTH_SPIN),
    };
}
}  // namespace

const StairRollupSpec* StraightStair::RollupSpecs() {
    static const std::vector<StairRollupSpec> specs =
        FlightRollups(indices, riseRules.minRisers, IDD_STAIR_PARAMETERS, Layout());
    return specs.data();
}

void StraightStair::BeginEditParams(IObjParam* ip, ULONG flags, Animatable* prev) {
    Rollups::BeginFlightEdit(this, ip, flags, prev, Rollups::ParamsDlgProc);
}

void StraightStair::EndEditParams(IObjParam* ip, ULONG flags, Animatable* next) {
    Rollups::EndEdit(this, ip, flags, next, EndCreation);
}
