// The U-type stair: two straight flights side by side joined by a landing across the far end,
// rebuilt from its 40-parameter block, edited in the four rollups of every stair (whose layout
// spinners keep its footprint), and the source of its rail paths. Its statics are its own.
#pragma once

#include "iparamm.h"
#include "lineargen.h"
#include "stairclassdesc.h"
#include "stairclassstate.h"
#include "stairtemplate.h"
#include "utypestairparams.h"

inline constexpr Class_ID UTypeStairClassId(0x5D56671C, 0x20264CEB);
// Index of Stepwidth in the class's parameter block.
inline constexpr int UTypeStairStepWidth = UT_STEPWIDTH;

// The values the last mesh build used for the rails.
struct UTypeRailCache {
    int valid = 0;
    int lowerRisers = 0;
    int upperRisers = 0;
    int direction = 0;
    float riserHeight = 0;
    float run = 0;
    float width = 0;
    float upperOffset = 0;
    float railOffset = 0;
    float railHeight = 0;
};

// The six points of a rail: up the first flight, along and across the landing, into the second
// flight and up it to its top; c < 0 when the crossing lies over the second flight already.
struct UTypeRailLine {
    Point3 p[6];
    float c;
};
UTypeRailLine MakeUTypeRailLine(const UTypeRailCache& c, int side);

// Risers of the first flight for n risers over legs of the given lengths (each flight at least 2).
int UTypeLowerRisers(int n, float length, float length2);

// The footprint that the layout keeps: overall width (-1 when none is remembered) and the
// overall runs of the two flights.
struct UTypeFootprint {
    float width = -1;
    float run1 = 0;
    float run2 = 0;
};

class UTypeStair : public StairTemplate<UTypeStair> {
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

    UTypeStair();
    ~UTypeStair() override;

    Class_ID ClassID() override { return UTypeStairClassId; }
    void BeginEditParams(IObjParam* ip, ULONG flags, Animatable* prev) override;
    void EndEditParams(IObjParam* ip, ULONG flags, Animatable* next) override;
    IOResult Load(ILoad* iload) override;
    CreateMouseCallBack* GetCreateMouseCallBack() override;
    const TCHAR* GetObjectName() override;
    void BuildMesh(TimeValue t) override;
    ParamDimension* GetParameterDim(int i) override;
    CStr GetParameterName(int i) override;
    void BuildRailPath(TimeValue t, BezierShape& shape, int side) override;

    UTypeFootprint footprint;
    UTypeRailCache railCache;
};

// Ends a creation of this stair that is under way: the class's creation phase goes back to 0.
void EndUTypeCreation(UTypeStair* stair);

int BuildUTypeLanding(const PartStart& at, float y0, float top, float x0, float depth, float thickness, float length,
                      const int* mtl, int mapping, PartCounts* out, int countOnly);
int BuildUTypeRailings(const PartStart& at, const UTypeRailCache& c, int left, int right, float radius, int sides,
                       const int* mtl, int mapping, PartCounts* out, int countOnly);

class UTypeStairClassDesc : public StairObjectClassDesc<UTypeStair> {
public:
    UTypeStairClassDesc();
};

extern UTypeStairClassDesc uTypeStairDesc;
