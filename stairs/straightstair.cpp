/*
 * Gives the straight stair its class-wide data and the small methods the host calls on it. A new
 * stair gets a parameter block laid out by the shared block description, then the creation
 * defaults are written into it; loading uses the same description together with its older
 * versions. The defaults, the parameter types and the dimension test all speak of the same
 * parameter indices, so a change to one parameter has to be carried through each of them.
 */
#include "straightstair.h"

#include "flightblock.h"
#include "interface.h"
#include "resource.h"
#include "spacingpath.h"

namespace {
// Creation defaults: distances in inches, scaled once into system units (creationdefaults.h).
// Length and TotalHeight have none: creation sets the one, the other is derived.
constexpr DefaultKind I = DefaultKind::Integer, F = DefaultKind::Float, D = DefaultKind::Distance;

// Tells the block description which parameters are stored as integers. The list has to agree with
// the Integer entries of the creation defaults below. PB_CARRIAGECOUNT is left out on purpose of
// type: it is a float here and has the Float kind there.
bool IsIntParam(int i) {
    switch (i) {
    case PB_STEPTYPE: case PB_GENSTRINGERS: case PB_GENCARRIAGE: case PB_GENINSIDERAIL: case PB_GENOUTSIDERAIL:
    case PB_GENINSIDEPATH: case PB_GENOUTSIDEPATH: case PB_STEPHEIGHTTYPE: case PB_STEPCOUNT: case PB_STEPDEPTH_X:
    case PB_GENMAPPING: case PB_STRINGERSPRINGFLOOR: case PB_CARRIAGECOUNT_X: case PB_CARRIAGESPACE_X:
    case PB_CARRIAGEINTOFFS_X: case PB_CARRIAGEEXTOFFS_X: case PB_CARRIAGELOCKOFFS: case PB_CARRIAGESPRINGFLOOR:
    case PB_RAILINGSEGMENTS:
        return true;
    default:
        return false;
    }
}

FlightBlock& Block() {
    // Built on first use, so it is ready whenever the first stair is constructed or loaded, and
    // then shared by all stairs of the class.
    static FlightBlock block(STRAIGHT_STAIR_PARAMS, StraightStairVersion, IsIntParam);
    return block;
}

// Holds every Distance entry of the defaults plus length and total height, which have no default.
// A distance missing here would be shown to the host as a plain number.
bool IsWorldDistance(int i) {
    switch (i) {
    case PB_LENGTH: case PB_STEPWIDTH: case PB_TOTALHEIGHT: case PB_STEPHEIGHT: case PB_STEPTHICKNESS:
    case PB_STEPDEPTH: case PB_STRINGERDEPTH: case PB_STRINGERWIDTH: case PB_STRINGEROFFSET: case PB_CARRIAGEHEIGHT:
    case PB_CARRIAGEWIDTH: case PB_CARRIAGESPACE: case PB_CARRIAGEINTOFFS: case PB_CARRIAGEEXTOFFS:
    case PB_RAILINGHEIGHT: case PB_RAILINGOFFS: case PB_RAILINGRADIUS:
        return true;
    default:
        return false;
    }
}
}  // namespace

StairClassState StraightStair::state{CreationDefaults{
    {PB_STEPTYPE, I, 0},           {PB_GENSTRINGERS, I, 0},        {PB_GENCARRIAGE, I, 1},
    {PB_GENINSIDERAIL, I, 0},      {PB_GENOUTSIDERAIL, I, 0},      {PB_GENINSIDEPATH, I, 0},
    {PB_GENOUTSIDEPATH, I, 0},     {PB_STEPWIDTH, D, 39},          {PB_STEPHEIGHTTYPE, I, 0},
    {PB_STEPHEIGHT, D, 6},         {PB_STEPCOUNT, I, 12},          {PB_STEPTHICKNESS, D, 2},
    {PB_STEPDEPTH_X, I, 0},        {PB_STEPDEPTH, D, 12},          {PB_GENMAPPING, I, 0},
    {PB_STRINGERDEPTH, D, 6},      {PB_STRINGERWIDTH, D, 1},       {PB_STRINGEROFFSET, D, 1},
    {PB_STRINGERSPRINGFLOOR, I, 1}, {PB_CARRIAGEHEIGHT, D, 8},     {PB_CARRIAGEWIDTH, D, 3},
    {PB_CARRIAGECOUNT_X, I, 1},    {PB_CARRIAGECOUNT, F, 1},       {PB_CARRIAGESPACE_X, I, 0},
    {PB_CARRIAGESPACE, D, 10},     {PB_CARRIAGEINTOFFS_X, I, 1},   {PB_CARRIAGEINTOFFS, D, 3},
    {PB_CARRIAGEEXTOFFS_X, I, 1},  {PB_CARRIAGEEXTOFFS, D, 3},     {PB_CARRIAGELOCKOFFS, I, 18},
    {PB_CARRIAGESPRINGFLOOR, I, 1}, {PB_RAILINGHEIGHT, D, 42},     {PB_RAILINGOFFS, D, 2},
    {PB_RAILINGSEGMENTS, I, 3},    {PB_RAILINGRADIUS, D, 1},
}};
// Filled by position: the order must follow the fields of StairParamIndices, since two swapped
// indices would still compile. The inner braces group the carriage spacing parameters.
const StairParamIndices StraightStair::indices = {
    PB_STEPTYPE,        PB_GENSTRINGERS,    PB_GENCARRIAGE,      PB_GENINSIDERAIL,    PB_GENOUTSIDERAIL,
    PB_GENINSIDEPATH,   PB_GENOUTSIDEPATH,  PB_STEPWIDTH,        PB_STEPHEIGHTTYPE,   PB_TOTALHEIGHT,
    PB_STEPHEIGHT,      PB_STEPCOUNT,       PB_STEPTHICKNESS,    PB_STEPDEPTH_X,      PB_STEPDEPTH,
    PB_GENMAPPING,      PB_STRINGERDEPTH,   PB_STRINGERWIDTH,    PB_STRINGEROFFSET,   PB_STRINGERSPRINGFLOOR,
    PB_CARRIAGEHEIGHT,  PB_CARRIAGEWIDTH,   PB_CARRIAGESPRINGFLOOR, PB_RAILINGHEIGHT, PB_RAILINGOFFS,
    PB_RAILINGSEGMENTS, PB_RAILINGRADIUS,
    {PB_CARRIAGEINTOFFS, PB_CARRIAGEEXTOFFS, PB_CARRIAGESPACE, PB_CARRIAGECOUNT, PB_CARRIAGELOCKOFFS,
     PB_CARRIAGESPACE_X},
};
// The leading 3 is the least number of risers offered by the rollups; BuildMesh clamps to the same
// number, so change both together.
const StairRiseRules StraightStair::riseRules = {3, true, false};
// Shared by the class, not kept per stair, so they describe one editing session at a time.
IParamMap* StraightStair::rollups[RollupCount] = {};
IObjParam* StraightStair::editIp = nullptr;

StraightStairClassDesc straightStairDesc;

StraightStair::StraightStair() {
    // The block must exist before defaults can be stored in it. Length is passed as the exception
    // because it has no default.
    CreateBlock(Block().current);
    SetFromDefaults({PB_LENGTH}, FlightRise);
}

StraightStair::~StraightStair() {
    // The creation callback is a single static object that may still be bound to this stair, so
    // the tie is cut before the stair goes away.
    EndCreation(this);
    FreeSpacingPath(record);
}

const TCHAR* StraightStair::GetObjectName() { return LoadResText(IDS_STRAIGHT_OBJECT_NAME); }

IOResult StraightStair::Load(ILoad* iload) {
    FlightBlock& block = Block();
    return LoadBlock(iload, block.versions, 1, &block.current);
}

CStr StraightStair::GetParameterName(int i) {
    // Names are found by adding an offset to a string id, so within each range the ids must run in
    // the same order as the parameters. The parameter two after PB_STEPHEIGHTTYPE, for instance,
    // reads the string two after IDS_PARAM_STEPHEIGHTTYPE. An index outside the ranges gives an
    // empty name.
    if (i >= 0 && i <= PB_LENGTH) return CStr(LoadResText(IDS_PARAM_FIRST + i));
    if (i == PB_STEPWIDTH) return CStr(LoadResText(IDS_PARAM_STEPWIDTH));
    if (i >= PB_STEPHEIGHTTYPE && i < STRAIGHT_STAIR_PARAMS)
        return CStr(LoadResText(IDS_PARAM_STEPHEIGHTTYPE + (i - PB_STEPHEIGHTTYPE)));
    return CStr("");
}

ParamDimension* StraightStair::GetParameterDim(int i) { return IsWorldDistance(i) ? stdWorldDim : defaultDim; }

StraightStairClassDesc::StraightStairClassDesc()
    : StairObjectClassDesc(
          {IDS_STRAIGHT_CLASS_NAME, GeomObjectSuperClass, StraightStairClassId, IDS_CATEGORY_STAIRS}) {}
