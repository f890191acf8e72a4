// The straight stair's four rollups and the editing that binds them: every control of theirs is
// one that every stair has.
#include "resource.h"
#include "stairrollups.h"
#include "straightstair.h"

namespace {
using Rollups = StairRollups<StraightStair>;

const StairRollupSpec* RollupSpecs() {
    static const std::vector<StairRollupSpec> specs =
        FlightRollups(StraightStair::indices, StraightStair::riseRules.minRisers, IDD_STAIR_PARAMETERS,
                      {WorldRow(PB_LENGTH, IDC_LENGTH_EDIT, IDC_LENGTH_SPIN),
                       WorldRow(PB_STEPWIDTH, IDC_WIDTH_EDIT, IDC_WIDTH_SPIN)});
    return specs.data();
}

}  // namespace

void StraightStair::BeginEditParams(IObjParam* ip, ULONG flags, Animatable* prev) {
    Rollups::BeginEdit(this, ip, flags, prev, RollupSpecs(), Rollups::FlightProcs(Rollups::ParamsDlgProc).data());
}

void StraightStair::EndEditParams(IObjParam* ip, ULONG flags, Animatable* next) {
    Rollups::EndEdit(this, ip, flags, next, EndCreation);
}
