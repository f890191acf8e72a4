/*
 * Binds the L-type stair to its parameter block: which parameters are integers, which are
 * distances, what a new stair starts with and how each one is named. One shared block description
 * serves both the constructor, which creates the block and then fills it from the class defaults,
 * and loading. The index table gives the role of each parameter to code that does not know this
 * class's numbering, such as the reader the mesh build calls. Destruction ends a creation still
 * under way before the spacing path is freed.
 */
#include "ltypestair.h"

#include "flightblock.h"
#include "interface.h"
#include "resource.h"
#include "spacingpath.h"

namespace {
constexpr DefaultKind I = DefaultKind::Integer, F = DefaultKind::Float, D = DefaultKind::Distance;

bool IsIntParam(int i) {
    switch (i) {
    case LT_STEPTYPE: case LT_GENSTRINGERS: case LT_GENCARRIAGE: case LT_GENINSIDERAIL: case LT_GENOUTSIDERAIL:
    case LT_GENINSIDEPATH: case LT_GENOUTSIDEPATH: case LT_STEPHEIGHTTYPE: case LT_STEPCOUNT: case LT_STEPDEPTH_X:
    case LT_GENMAPPING: case LT_STRINGERSPRINGFLOOR: case LT_CARRIAGECOUNT_X: case LT_CARRIAGESPACE_X:
    case LT_CARRIAGEINTOFFS_X: case LT_CARRIAGEEXTOFFS_X: case LT_CARRIAGELOCKOFFS: case LT_CARRIAGESPRINGFLOOR:
    case LT_RAILINGSEGMENTS:
        return true;
    default:
        return false;
    }
}

// Built on the first call, so it does not depend on the start-up order of static objects, and the
// constructor and Load work from the same description.
FlightBlock& Block() {
    static FlightBlock block(LTYPE_STAIR_PARAMS, LTypeStairVersion, IsIntParam);
    return block;
}

// The angle and the carriage count are floats but not lengths, so they get the default dimension
// together with the integers.
bool IsWorldDistance(int i) {
    switch (i) {
    case LT_LENGTH: case LT_LENGTH2: case LT_STEPWIDTH: case LT_UPPEROFFSET: case LT_TOTALHEIGHT:
    case LT_STEPHEIGHT: case LT_STEPTHICKNESS: case LT_STEPDEPTH: case LT_STRINGERDEPTH: case LT_STRINGERWIDTH:
    case LT_STRINGEROFFSET: case LT_CARRIAGEHEIGHT: case LT_CARRIAGEWIDTH: case LT_CARRIAGESPACE:
    case LT_CARRIAGEINTOFFS: case LT_CARRIAGEEXTOFFS: case LT_RAILINGHEIGHT: case LT_RAILINGOFFS:
    case LT_RAILINGRADIUS:
        return true;
    default:
        return false;
    }
}

}  // namespace

// Covers 37 of the 40 parameters. LT_LENGTH, LT_LENGTH2 and LT_TOTALHEIGHT have no entry; the
// constructor names the two legs when it applies the defaults.
StairClassState LTypeStair::state{CreationDefaults{
    {LT_STEPTYPE, I, 0},           {LT_GENSTRINGERS, I, 0},        {LT_GENCARRIAGE, I, 1},
    {LT_GENINSIDERAIL, I, 0},      {LT_GENOUTSIDERAIL, I, 0},      {LT_GENINSIDEPATH, I, 0},
    {LT_GENOUTSIDEPATH, I, 0},     {LT_STEPWIDTH, D, 39},          {LT_ANGLE, F, 45},
    {LT_UPPEROFFSET, D, 0},        {LT_STEPHEIGHTTYPE, I, 0},      {LT_STEPHEIGHT, D, 6},
    {LT_STEPCOUNT, I, 12},         {LT_STEPTHICKNESS, D, 2},       {LT_STEPDEPTH_X, I, 0},
    {LT_STEPDEPTH, D, 12},         {LT_GENMAPPING, I, 0},          {LT_STRINGERDEPTH, D, 6},
    {LT_STRINGERWIDTH, D, 1},      {LT_STRINGEROFFSET, D, 1},      {LT_STRINGERSPRINGFLOOR, I, 1},
    {LT_CARRIAGEHEIGHT, D, 8},     {LT_CARRIAGEWIDTH, D, 3},       {LT_CARRIAGECOUNT_X, I, 1},
    {LT_CARRIAGECOUNT, F, 1},      {LT_CARRIAGESPACE_X, I, 0},     {LT_CARRIAGESPACE, D, 10},
    {LT_CARRIAGEINTOFFS_X, I, 1},  {LT_CARRIAGEINTOFFS, D, 3},     {LT_CARRIAGEEXTOFFS_X, I, 1},
    {LT_CARRIAGEEXTOFFS, D, 3},    {LT_CARRIAGELOCKOFFS, I, 18},   {LT_CARRIAGESPRINGFLOOR, I, 1},
    {LT_RAILINGHEIGHT, D, 42},     {LT_RAILINGOFFS, D, 2},         {LT_RAILINGSEGMENTS, I, 3},
    {LT_RAILINGRADIUS, D, 1},
}};
// Filled by position, so the order must follow the members of StairParamIndices. The legs, the
// angle and the upper offset are not in it; the mesh build handles those itself.
const StairParamIndices LTypeStair::indices = {
    LT_STEPTYPE,        LT_GENSTRINGERS,    LT_GENCARRIAGE,      LT_GENINSIDERAIL,    LT_GENOUTSIDERAIL,
    LT_GENINSIDEPATH,   LT_GENOUTSIDEPATH,  LT_STEPWIDTH,        LT_STEPHEIGHTTYPE,   LT_TOTALHEIGHT,
    LT_STEPHEIGHT,      LT_STEPCOUNT,       LT_STEPTHICKNESS,    LT_STEPDEPTH_X,      LT_STEPDEPTH,
    LT_GENMAPPING,      LT_STRINGERDEPTH,   LT_STRINGERWIDTH,    LT_STRINGEROFFSET,   LT_STRINGERSPRINGFLOOR,
    LT_CARRIAGEHEIGHT,  LT_CARRIAGEWIDTH,   LT_CARRIAGESPRINGFLOOR, LT_RAILINGHEIGHT, LT_RAILINGOFFS,
    LT_RAILINGSEGMENTS, LT_RAILINGRADIUS,
    {LT_CARRIAGEINTOFFS, LT_CARRIAGEEXTOFFS, LT_CARRIAGESPACE, LT_CARRIAGECOUNT, LT_CARRIAGELOCKOFFS,
     LT_CARRIAGESPACE_X},
};
// Two flights need at least two risers each.
const StairRiseRules LTypeStair::riseRules = {4, true, false};
IParamMap* LTypeStair::rollups[RollupCount] = {};
IObjParam* LTypeStair::editIp = nullptr;

LTypeStairClassDesc lTypeStairDesc;

LTypeStair::LTypeStair() {
    CreateBlock(Block().current);
    SetFromDefaults({LT_LENGTH, LT_LENGTH2}, FlightRise);
}

LTypeStair::~LTypeStair() {
    // The creation callback is one object for the whole class and may still hold this stair, so it
    // has to let go before the stair is gone.
    EndLTypeCreation(this);
    FreeSpacingPath(record);
}

const TCHAR* LTypeStair::GetObjectName() { return LoadResText(IDS_LTYPE_OBJECT_NAME); }

IOResult LTypeStair::Load(ILoad* iload) {
    FlightBlock& block = Block();
    return LoadBlock(iload, block.versions, 1, &block.current);
}

CStr LTypeStair::GetParameterName(int i) {
    // Relies on the name strings having consecutive resource ids in parameter order; an index
    // outside the block gives an empty name.
    if (i >= 0 && i < LTYPE_STAIR_PARAMS) return CStr(LoadResText(IDS_PARAM_FIRST + i));
    return CStr("");
}

ParamDimension* LTypeStair::GetParameterDim(int i) { return IsWorldDistance(i) ? stdWorldDim : defaultDim; }

LTypeStairClassDesc::LTypeStairClassDesc()
    : StairObjectClassDesc({IDS_LTYPE_CLASS_NAME, GeomObjectSuperClass, LTypeStairClassId, IDS_CATEGORY_STAIRS}) {}
