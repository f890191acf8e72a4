// The L-type stair: two straight flights joined by a landing at a turn, rebuilt from its
// 40-parameter block, edited in the four rollups of every stair, and the source of its rail
// paths. Its statics are its own.
#pragma once

#include "iparamm.h"
#include "lineargen.h"
#include "ltypestairparams.h"
#include "stairclassdesc.h"
#include "stairclassstate.h"
#include "stairtemplate.h"

inline constexpr Class_ID LTypeStairClassId(0x71EF1F8C, 0x6C773E1F);
// Index of Stepwidth in the class's parameter block.
inline constexpr int LTypeStairStepWidth = LT_STEPWIDTH;

// The values the last mesh build used for the rails.
struct LTypeRailCache {
    int valid = 0;
    int lowerRisers = 0;
    int upperRisers = 0;
    float riserHeight = 0;
    float run = 0;
    float width = 0;
    float upperOffset = 0;
    float angle = 0;  // degrees
    float railOffset = 0;
    float railHeight = 0;
};

// The five points of the rail line of one side (0 left, 1 right): up the first flight, the
// mitre corner on the landing, the entry into the second flight and its end.
struct LTypeRailLine {
    Point3 p[5];
    // Distance past the corner at which the rail enters the second flight; negative when the
    // second flight starts before the rail reaches its corner.
    float c;
};
LTypeRailLine MakeLTypeRailLine(const LTypeRailCache& c, int side);

// Risers of the first flight for n risers over legs of the given lengths (each flight at least 2).
int LTypeLowerRisers(int n, float length, float length2);

class LTypeStair : public StairTemplate<LTypeStair> {
public:
    static StairClassState state;
    static const StairParamIndices indices;
    static const StairRiseRules riseRules;
    // The open rollups (Parameters, Stringers, Carriage, Railings) and the editing interface.
    enum Rollup { ParamsRollup, StringersRollup, CarriageRollup, RailingsRollup, RollupCount };
    static IParamMap* rollups[RollupCount];
    // The rows, dialogs and titles of those rollups, which also bound the values a build reads.
    static const StairRollupSpec* RollupSpecs();
    static IObjParam* editIp;

    LTypeStair();
    ~LTypeStair() override;

    Class_ID ClassID() override { return LTypeStairClassId; }
    void BeginEditParams(IObjParam* ip, ULONG flags, Animatable* prev) override;
    void EndEditParams(IObjParam* ip, ULONG flags, Animatable* next) override;
    IOResult Load(ILoad* iload) override;
    CreateMouseCallBack* GetCreateMouseCallBack() override;
    const TCHAR* GetObjectName() override;
    void BuildMesh(TimeValue t) override;
    ParamDimension* GetParameterDim(int i) override;
    CStr GetParameterName(int i) override;
    void BuildRailPath(TimeValue t, BezierShape& shape, int side) override;

    LTypeRailCache railCache;
};

// Ends a creation of this stair that is under way: the class's creation phase goes back to 0.
void EndLTypeCreation(LTypeStair* stair);

int BuildLTypeLanding(const PartStart& at, float y0, float top, float thickness, float width, float angle, float offset,
                      const int* mtl, int mapping, PartCounts* out, int countOnly);
int BuildLTypeRailings(const PartStart& at, const LTypeRailCache& c, int left, int right, float radius, int sides,
                       const int* mtl, int mapping, PartCounts* out, int countOnly);

class LTypeStairClassDesc : public StairObjectClassDesc<LTypeStair> {
public:
    LTypeStairClassDesc();
};

extern LTypeStairClassDesc lTypeStairDesc;
