/*
 * Describes the U-type stair's parameters to the code that stairs share and manages a stair's
 * block from construction to loading. One FlightBlock, made from the parameter count, version and
 * integer test, supplies the layout for new stairs and the older layouts that Load accepts. The
 * tables of defaults and indices must agree with that layout, because shared code reaches the
 * parameters through them. Creation phase, rollups and defaults belong to the class, so they
 * outlive a single stair.
 */
#include "utypestair.h"

#include "flightblock.h"
#include "interface.h"
#include "resource.h"
#include "spacingpath.h"

namespace {
constexpr DefaultKind I = DefaultKind::Integer, F = DefaultKind::Float, D = DefaultKind::Distance;

// Must agree with the Integer entries in the defaults below. The carriage count is absent because
// it is kept as a float, though mesh builds ask for it as an int.
bool IsIntParam(int i) {
    switch (i) {
    case UT_STEPTYPE: case UT_GENSTRINGERS: case UT_GENCARRIAGE: case UT_GENINSIDERAIL: case UT_GENOUTSIDERAIL:
    case UT_GENINSIDEPATH: case UT_GENOUTSIDEPATH: case UT_DIRECTION: case UT_STEPHEIGHTTYPE: case UT_STEPCOUNT: case UT_STEPDEPTH_X:
    case UT_GENMAPPING: case UT_STRINGERSPRINGFLOOR: case UT_CARRIAGECOUNT_X: case UT_CARRIAGESPACE_X:
    case UT_CARRIAGEINTOFFS_X: case UT_CARRIAGEEXTOFFS_X: case UT_CARRIAGELOCKOFFS: case UT_CARRIAGESPRINGFLOOR:
    case UT_RAILINGSEGMENTS:
        return true;
    default:
        return false;
    }
}

// Built on first use, so it is ready even for a stair made during static initialisation, and
// shared by all stairs of the class.
FlightBlock& Block() {
    static FlightBlock block(UTYPE_STAIR_PARAMS, UTypeStairVersion, IsIntParam);
    return block;
}

// Covers the parameters that IsIntParam does not, except the carriage count, which is a plain
// number without units.
bool IsWorldDistance(int i) {
    switch (i) {
    case UT_LENGTH: case UT_LENGTH2: case UT_STEPWIDTH: case UT_UPPEROFFSET: case UT_TOTALHEIGHT:
    case UT_STEPHEIGHT: case UT_STEPTHICKNESS: case UT_STEPDEPTH: case UT_STRINGERDEPTH: case UT_STRINGERWIDTH:
    case UT_STRINGEROFFSET: case UT_CARRIAGEHEIGHT: case UT_CARRIAGEWIDTH: case UT_CARRIAGESPACE:
    case UT_CARRIAGEINTOFFS: case UT_CARRIAGEEXTOFFS: case UT_RAILINGHEIGHT: case UT_RAILINGOFFS:
    case UT_RAILINGRADIUS:
        return true;
    default:
        return false;
    }
}

}  // namespace

// Direction, Length, Length2 and TotalHeight have no entry here; a parameter added to the block
// needs its default added too.
StairClassState UTypeStair::state{CreationDefaults{
    {UT_STEPTYPE, I, 0},           {UT_GENSTRINGERS, I, 0},        {UT_GENCARRIAGE, I, 1},
    {UT_GENINSIDERAIL, I, 0},      {UT_GENOUTSIDERAIL, I, 0},      {UT_GENINSIDEPATH, I, 0},
    {UT_GENOUTSIDEPATH, I, 0},     {UT_STEPWIDTH, D, 39},
    {UT_UPPEROFFSET, D, 0},        {UT_STEPHEIGHTTYPE, I, 0},      {UT_STEPHEIGHT, D, 6},
    {UT_STEPCOUNT, I, 12},         {UT_STEPTHICKNESS, D, 2},       {UT_STEPDEPTH_X, I, 0},
    {UT_STEPDEPTH, D, 12},         {UT_GENMAPPING, I, 0},          {UT_STRINGERDEPTH, D, 6},
    {UT_STRINGERWIDTH, D, 1},      {UT_STRINGEROFFSET, D, 1},      {UT_STRINGERSPRINGFLOOR, I, 1},
    {UT_CARRIAGEHEIGHT, D, 8},     {UT_CARRIAGEWIDTH, D, 3},       {UT_CARRIAGECOUNT_X, I, 1},
    {UT_CARRIAGECOUNT, F, 1},      {UT_CARRIAGESPACE_X, I, 0},     {UT_CARRIAGESPACE, D, 10},
    {UT_CARRIAGEINTOFFS_X, I, 1},  {UT_CARRIAGEINTOFFS, D, 3},     {UT_CARRIAGEEXTOFFS_X, I, 1},
    {UT_CARRIAGEEXTOFFS, D, 3},    {UT_CARRIAGELOCKOFFS, I, 18},   {UT_CARRIAGESPRINGFLOOR, I, 1},
    {UT_RAILINGHEIGHT, D, 42},     {UT_RAILINGOFFS, D, 2},         {UT_RAILINGSEGMENTS, I, 3},
    {UT_RAILINGRADIUS, D, 1},
}};
// Filled by position, so the order must follow StairParamIndices; two swapped entries would still
// compile. The lengths, upper offset and direction are not among them, as they are particular to
// this layout.
const StairParamIndices UTypeStair::indices = {
    UT_STEPTYPE,        UT_GENSTRINGERS,    UT_GENCARRIAGE,      UT_GENINSIDERAIL,    UT_GENOUTSIDERAIL,
    UT_GENINSIDEPATH,   UT_GENOUTSIDEPATH,  UT_STEPWIDTH,        UT_STEPHEIGHTTYPE,   UT_TOTALHEIGHT,
    UT_STEPHEIGHT,      UT_STEPCOUNT,       UT_STEPTHICKNESS,    UT_STEPDEPTH_X,      UT_STEPDEPTH,
    UT_GENMAPPING,      UT_STRINGERDEPTH,   UT_STRINGERWIDTH,    UT_STRINGEROFFSET,   UT_STRINGERSPRINGFLOOR,
    UT_CARRIAGEHEIGHT,  UT_CARRIAGEWIDTH,   UT_CARRIAGESPRINGFLOOR, UT_RAILINGHEIGHT, UT_RAILINGOFFS,
    UT_RAILINGSEGMENTS, UT_RAILINGRADIUS,
    {UT_CARRIAGEINTOFFS, UT_CARRIAGEEXTOFFS, UT_CARRIAGESPACE, UT_CARRIAGECOUNT, UT_CARRIAGELOCKOFFS,
     UT_CARRIAGESPACE_X},
};
// Two flights need at least two risers each.
const StairRiseRules UTypeStair::riseRules = {4, true, false};
// Null until rollups open; there is one set for the class, not one per stair.
IParamMap* UTypeStair::rollups[RollupCount] = {};
IObjParam* UTypeStair::editIp = nullptr;

UTypeStairClassDesc uTypeStairDesc;

UTypeStair::UTypeStair() {
    // The block must exist before the defaults are written into it.
    CreateBlock(Block().current);
    SetFromDefaults({UT_DIRECTION, UT_LENGTH, UT_LENGTH2}, FlightRise);
}

UTypeStair::~UTypeStair() {
    // The creation phase is static and would outlast the stair; left above 0, it would make later
    // builds drop their carriages.
    EndUTypeCreation(this);
    FreeSpacingPath(record);
}

const TCHAR* UTypeStair::GetObjectName() { return LoadResText(IDS_UTYPE_OBJECT_NAME); }

IOResult UTypeStair::Load(ILoad* iload) {
    FlightBlock& block = Block();
    // Older blocks are converted to the current layout: a version 0 block holding just a step type
    // of 1 comes back with 40 parameters and that step type.
    return LoadBlock(iload, block.versions, 1, &block.current);
}

CStr UTypeStair::GetParameterName(int i) {
    // Direction, Length, Length2, Stepwidth and UpperOffset keep the names the other stairs gave
    // them in the shared string table.
    static const int inserted[] = {541, 507, 508, 509, 511};
    // This range must be tested before the general one, which also contains it. Index 9 picks
    // entry 2, string 508, for Length2; an index outside the block, such as 40, falls through to
    // an empty name.
    if (i >= UT_DIRECTION && i <= UT_UPPEROFFSET) return CStr(LoadResText(inserted[i - UT_DIRECTION]));
    if (i >= 0 && i < UTYPE_STAIR_PARAMS) return CStr(LoadResText(IDS_PARAM_FIRST + i));
    return CStr("");
}

ParamDimension* UTypeStair::GetParameterDim(int i) { return IsWorldDistance(i) ? stdWorldDim : defaultDim; }

// Scene files identify an object's class by its superclass and class ids, so changing either would
// stop saved stairs from loading as this class.
UTypeStairClassDesc::UTypeStairClassDesc()
    : StairObjectClassDesc({IDS_UTYPE_CLASS_NAME, GeomObjectSuperClass, UTypeStairClassId, IDS_CATEGORY_STAIRS}) {}
