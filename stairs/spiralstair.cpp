/*
 * Defines the spiral stair's parameter block and the object methods that create, load, name and
 * destroy a stair. A single row table drives both the current block descriptor and the parameter
 * names, and compact id ranges describe the older block layouts. The descriptor tables are empty
 * until FillDescriptors has run, so the constructor, Load and SpiralStairBlockVersions call it
 * before they pass the tables on. A new stair takes its values from the class-wide defaults in
 * state, except for the radius and overall height, which it works out from them.
 */
#include "spiralstair.h"

#include <initializer_list>
#include <optional>

#include "interface.h"
#include "resource.h"
#include "spacingpath.h"

namespace {
constexpr DefaultKind I = DefaultKind::Integer, F = DefaultKind::Float, D = DefaultKind::Distance;

// One row per parameter in index order: its descriptor id, its type and its name's string.
struct SpiralParamRow {
    uint32_t id;
    ParamType type;
    int name;
};
constexpr ParamType Fl = TYPE_FLOAT, In = TYPE_INT;
// A row's position is the parameter's index in the block, while its id is what ties it to saved
// layouts. The two differ from index 8 on, where the id is 15, and ids need not ascend: 37 stands
// before 33. Moving a row changes the index that the SP_ constants must match; changing an id cuts
// the link to parameters in older layouts.
const SpiralParamRow rows[SPIRAL_STAIR_PARAMS] = {
    {0, Fl, 540},   {1, Fl, 513},   {2, Fl, 509},  {3, In, 541},   {4, In, 500},
    {5, Fl, 514},   {6, Fl, 516},   {7, Fl, 518},  {15, In, 515}, {22, In, 512},
    {23, In, 519},  {29, Fl, 542}, {30, In, 535}, {37, In, 517}, {33, Fl, 524},
    {35, In, 527},  {38, In, 543},  {39, In, 544},  {40, In, 545},  {41, Fl, 546},
    {42, In, 547}, {44, In, 538},  {46, In, 503},  {47, In, 504},  {48, Fl, 536},
    {49, Fl, 537},  {50, Fl, 539},  {52, In, 501},  {53, In, 502},  {54, In, 505},
    {55, In, 506},  {56, Fl, 520},  {57, Fl, 521},  {58, Fl, 522},  {59, In, 523},
    {60, Fl, 525},  {61, In, 526},  {62, Fl, 529}, {63, In, 528},  {64, Fl, 531},
    {65, In, 530},  {66, Fl, 533},  {67, In, 532},  {68, In, 534}, {69, Fl, 548},
    {70, In, 549},
};

// Zero-filled until FillDescriptors runs; a nonzero id in the last entry marks the table as
// filled.
ParamBlockDescID current[SPIRAL_STAIR_PARAMS];

// Older layouts, by descriptor id and type.
ParamBlockDescID version0[] = {{Fl, nullptr, 1, 0}, {Fl, nullptr, 1, 1}};
// The sizes here and the counts in oldVersions must equal the number of ids in the matching
// FillLayout call. For version2 the ranges hold 3 + 2 + 3 + 1 + 5 + 1 + 1 + 3 + 2 = 21 ids.
ParamBlockDescID version1[30];
ParamBlockDescID version2[21];
ParamBlockDescID version3[22];
ParamBlockDescID version4[34];
ParamVersionDesc oldVersions[] = {
    {version0, 2, 0}, {version1, 30, 1}, {version2, 21, 2}, {version3, 22, 3}, {version4, 34, 4},
};
ParamVersionDesc currentVersion = {current, SPIRAL_STAIR_PARAMS, SpiralStairVersion};

// Fills a layout from (first id, last id, type) ranges.
struct IdRange {
    uint32_t first, last;
    ParamType type;
};
// Both ends of a range are included, and entries are written in the order the ranges are given,
// which is the layout's parameter order and need not follow the ids. Nothing checks the room in
// out, so the caller's ranges must fit the array. Id 23 is the one entry flagged as not
// animatable, as GenMapping is in the current layout.
void FillLayout(ParamBlockDescID* out, std::initializer_list<IdRange> ranges) {
    int k = 0;
    for (const IdRange& r : ranges)
        for (uint32_t id = r.first; id <= r.last; ++id) out[k++] = {r.type, nullptr, id == 23 ? 0 : 1, id};
}

void FillDescriptors() {
    // The last row's id is 70, so once the loop below has run this test ends later calls at once.
    // A new last row must also have a nonzero id for that to hold.
    if (current[SPIRAL_STAIR_PARAMS - 1].id != 0) return;
    for (int i = 0; i < SPIRAL_STAIR_PARAMS; ++i)
        current[i] = {rows[i].type, nullptr, i == SP_GENMAPPING ? 0 : 1, rows[i].id};
    FillLayout(version1, {{0, 2, Fl}, {3, 4, In}, {5, 14, Fl}, {15, 20, In}, {21, 21, Fl}, {22, 28, In}, {29, 29, Fl}});
    FillLayout(version2, {{0, 2, Fl}, {3, 4, In}, {5, 7, Fl}, {15, 15, In}, {22, 26, In}, {29, 29, Fl}, {30, 30, In},
                          {31, 33, Fl}, {34, 35, In}});
    FillLayout(version3, {{0, 2, Fl}, {3, 4, In}, {5, 7, Fl}, {15, 15, In}, {22, 23, In}, {29, 29, Fl}, {30, 30, In},
                          {36, 37, In}, {31, 33, Fl}, {34, 35, In}, {38, 39, In}});
    // The first eleven ranges repeat version3's 22 entries in the same order; the last four add 12
    // more, giving 34.
    FillLayout(version4, {{0, 2, Fl}, {3, 4, In}, {5, 7, Fl}, {15, 15, In}, {22, 23, In}, {29, 29, Fl}, {30, 30, In},
                          {36, 37, In}, {31, 33, Fl}, {34, 35, In}, {38, 39, In}, {40, 40, In}, {41, 41, Fl},
                          {42, 47, In}, {48, 51, Fl}});
}

// Picks out the lengths, which are shown in world units. Counts, switches, choices and the
// revolutions fall to the default case, as does an index outside the block.
bool IsWorld(int i) {
    switch (i) {
    case SP_RADIUS: case SP_TOTALHEIGHT: case SP_STEPWIDTH: case SP_STEPHEIGHT: case SP_STEPTHICKNESS:
    case SP_STEPDEPTH: case SP_CARRIAGEHEIGHT: case SP_CENTERPOLERADIUS: case SP_RAILINGHEIGHT: case SP_RAILINGOFFS:
    case SP_RAILINGRADIUS: case SP_STRINGERDEPTH: case SP_STRINGERWIDTH: case SP_STRINGEROFFSET: case SP_CARRIAGEWIDTH:
    case SP_CARRIAGESPACE: case SP_CARRIAGEINTOFFS: case SP_CARRIAGEEXTOFFS: case SP_CENTERPOLEHEIGHT:
        return true;
    default:
        return false;
    }
}

// Radius and TotalHeight are computed from the other defaults, never stored in the record.
}  // namespace

StairClassState SpiralStair::state{CreationDefaults{
    {SP_STEPWIDTH, D, 39},          {SP_DIRECTION, I, 0},          {SP_STEPTYPE, I, 0},
    {SP_STEPHEIGHT, D, 6},          {SP_STEPTHICKNESS, D, 2},      {SP_STEPDEPTH, D, 12},
    {SP_STEPCOUNT, I, 12},          {SP_STEPHEIGHTTYPE, I, 0},     {SP_GENMAPPING, I, 0},
    {SP_REVOLUTIONS, F, 0.75f},     {SP_CARRIAGESPRINGFLOOR, I, 1}, {SP_STEPDEPTH_X, I, 0},
    {SP_CARRIAGEHEIGHT, D, 8},      {SP_CARRIAGECOUNT, I, 1},      {SP_STEPSEGMENTS_X, I, 0},
    {SP_STEPSEGMENTS, I, 1},        {SP_GENCENTERPOLE, I, 0},      {SP_CENTERPOLERADIUS, D, 10},
    {SP_CENTERPOLESEGMENTS, I, 16}, {SP_RAILINGSEGMENTS, I, 3},    {SP_GENINSIDERAIL, I, 0},
    {SP_GENOUTSIDERAIL, I, 0},      {SP_RAILINGHEIGHT, D, 42},     {SP_RAILINGOFFS, D, 2},
    {SP_RAILINGRADIUS, D, 1},       {SP_GENSTRINGERS, I, 0},       {SP_GENCARRIAGE, I, 1},
    {SP_GENINSIDEPATH, I, 0},       {SP_GENOUTSIDEPATH, I, 0},     {SP_STRINGERDEPTH, D, 6},
    {SP_STRINGERWIDTH, D, 1},       {SP_STRINGEROFFSET, D, 1},     {SP_STRINGERSPRINGFLOOR, I, 1},
    {SP_CARRIAGEWIDTH, D, 3},       {SP_CARRIAGECOUNT_X, I, 1},    {SP_CARRIAGESPACE, D, 10},
    {SP_CARRIAGESPACE_X, I, 0},     {SP_CARRIAGEINTOFFS, D, 3},    {SP_CARRIAGEINTOFFS_X, I, 1},
    {SP_CARRIAGEEXTOFFS, D, 3},     {SP_CARRIAGEEXTOFFS_X, I, 1},  {SP_CARRIAGELOCKOFFS, I, 18},
    {SP_CENTERPOLEHEIGHT, D, 240},  {SP_CENTERPOLEHEIGHT_X, I, 0},
}};
// Filled by position, so the order must follow the fields of StairParamIndices. The entries are
// plain indices, and two swapped ones would still compile.
const StairParamIndices SpiralStair::indices = {
    SP_STEPTYPE,        SP_GENSTRINGERS,    SP_GENCARRIAGE,      SP_GENINSIDERAIL,    SP_GENOUTSIDERAIL,
    SP_GENINSIDEPATH,   SP_GENOUTSIDEPATH,  SP_STEPWIDTH,        SP_STEPHEIGHTTYPE,   SP_TOTALHEIGHT,
    SP_STEPHEIGHT,      SP_STEPCOUNT,       SP_STEPTHICKNESS,    SP_STEPDEPTH_X,      SP_STEPDEPTH,
    SP_GENMAPPING,      SP_STRINGERDEPTH,   SP_STRINGERWIDTH,    SP_STRINGEROFFSET,   SP_STRINGERSPRINGFLOOR,
    SP_CARRIAGEHEIGHT,  SP_CARRIAGEWIDTH,   SP_CARRIAGESPRINGFLOOR, SP_RAILINGHEIGHT, SP_RAILINGOFFS,
    SP_RAILINGSEGMENTS, SP_RAILINGRADIUS,
    {SP_CARRIAGEINTOFFS, SP_CARRIAGEEXTOFFS, SP_CARRIAGESPACE, SP_CARRIAGECOUNT, SP_CARRIAGELOCKOFFS,
     SP_CARRIAGESPACE_X},
};
// A pin reconciles with the overall height as read; the limits follow every pin but the riser
// height's.
const StairRiseRules SpiralStair::riseRules = {3, false, true};
IParamMap* SpiralStair::rollups[RollupCount] = {};
IObjParam* SpiralStair::editIp = nullptr;

SpiralStairClassDesc spiralStairDesc;

// Fills the tables first, because a caller may ask for them before any stair has been constructed.
// The returned pointers refer to this file's static tables, so the caller must not free them.
SpiralBlockVersions SpiralStairBlockVersions() {
    FillDescriptors();
    return {oldVersions, 5, &currentVersion};
}

// The descriptors must be filled before CreateBlock reads them through currentVersion. The lambda
// supplies the two values that have no default of their own: with the initial defaults the radius
// is 39 + 1 = 40 and the overall height 12 * 6 = 72. It returns nullopt for the other indices.
SpiralStair::SpiralStair() {
    FillDescriptors();
    CreateBlock(currentVersion);
    SetFromDefaults({}, [](const CreationDefaults& d, int i) -> std::optional<float> {
        if (i == SP_RADIUS) return d.GetFloat(SP_STEPWIDTH) + d.GetFloat(SP_STRINGERWIDTH);
        if (i == SP_TOTALHEIGHT) return d.GetInt(SP_STEPCOUNT) * d.GetFloat(SP_STEPHEIGHT);
        return std::nullopt;
    });
}

// The creation callback is a static object that outlives the stair, so it has to let go of this
// one before the stair is gone.
SpiralStair::~SpiralStair() {
    EndSpiralCreation(this);
    FreeSpacingPath(record);
}

const TCHAR* SpiralStair::GetObjectName() { return LoadResText(IDS_SPIRAL_OBJECT_NAME); }

IOResult SpiralStair::Load(ILoad* iload) {
    FillDescriptors();
    return LoadBlock(iload, oldVersions, 5, &currentVersion);
}

// The bounds test guards the lookup in rows; an index outside the block gets an empty name.
CStr SpiralStair::GetParameterName(int i) {
    if (i < 0 || i >= SPIRAL_STAIR_PARAMS) return CStr("");
    return CStr(LoadResText(rows[i].name));
}

ParamDimension* SpiralStair::GetParameterDim(int i) { return IsWorld(i) ? stdWorldDim : defaultDim; }

SpiralStairClassDesc::SpiralStairClassDesc()
    : StairObjectClassDesc({IDS_SPIRAL_CLASS_NAME, GeomObjectSuperClass, SpiralStairClassId, IDS_CATEGORY_STAIRS}) {}
