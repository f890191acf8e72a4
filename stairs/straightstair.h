// The straight stair: a procedural object rebuilt from its 37-parameter block, edited in four
// rollups, spaced by the host's spacing tool, and the source of its rail paths. Everything it
// has of the stair template (stairtemplate.h, stairrollups.h) the other classes have too; each
// class keeps its own statics.
#pragma once

#include "iparamm.h"
#include "lineargen.h"
#include "stairclassdesc.h"
#include "stairclassstate.h"
#include "stairtemplate.h"
#include "straightstairparams.h"

inline constexpr Class_ID StraightStairClassId(0x2C693321, 0x63BE1109);
// Index of Stepwidth in the class's parameter block.
inline constexpr int StraightStairStepWidth = PB_STEPWIDTH;

// Upper bounds of the counts a mesh build uses, so that no count formula can overflow.
inline constexpr int MaxRiserCount = 99999;
inline constexpr int MaxCarriageCount = 100;
inline constexpr int MaxRailingSegments = 32;

class StraightStair : public StairTemplate<StraightStair> {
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

    StraightStair();
    ~StraightStair() override;

    Class_ID ClassID() override { return StraightStairClassId; }
    void BeginEditParams(IObjParam* ip, ULONG flags, Animatable* prev) override;
    void EndEditParams(IObjParam* ip, ULONG flags, Animatable* next) override;
    IOResult Load(ILoad* iload) override;
    CreateMouseCallBack* GetCreateMouseCallBack() override;
    const TCHAR* GetObjectName() override;
    void BuildMesh(TimeValue t) override;
    ParamDimension* GetParameterDim(int i) override;
    CStr GetParameterName(int i) override;
    void BuildRailPath(TimeValue t, BezierShape& shape, int side) override;

    RailPathCache railCache;
};

// Ends a creation of this stair that is under way: the class's creation phase goes back to 0.
void EndCreation(StraightStair* stair);

class StraightStairClassDesc : public StairObjectClassDesc<StraightStair> {
public:
    StraightStairClassDesc();
};

extern StraightStairClassDesc straightStairDesc;
