// The spiral stair: steps winding about a vertical axis, rebuilt from its 46-parameter block,
// edited in five rollups (the template's four and the centre pole's), spaced by the host's
// spacing tool and the source of its helical rail paths. Its statics are its own.
#pragma once

#include "iparamm.h"
#include "lineargen.h"
#include "spiralstairparams.h"
#include "stairclassdesc.h"
#include "stairclassstate.h"
#include "stairtemplate.h"

inline constexpr Class_ID SpiralStairClassId(0x589D2C12, 0x3D713EC9);
// Index of Stepwidth in the class's parameter block.
inline constexpr int SpiralStairStepWidth = SP_STEPWIDTH;

// Upper bounds of the counts a spiral mesh build uses, so that no count formula can overflow.
inline constexpr int MaxSpiralRisers = 99999;
inline constexpr int MaxSpiralSegments = 16;
inline constexpr int MaxSpiralCarriages = 100;
inline constexpr int MaxSpiralRailingSides = 32;
inline constexpr int MaxCenterPoleSides = 999;

// The values the last mesh build used for the helical rails.
struct SpiralRailCache {
    int valid = 0;
    int risers = 0;
    int segments = 0;
    float riserHeight = 0;
    float angle = 0;
    float base = 0;
    float insideRadius = 0;
    float outsideRadius = 0;
    float railHeight = 0;
};

class SpiralStair : public StairTemplate<SpiralStair> {
public:
    static StairClassState state;
    static const StairParamIndices indices;
    static const StairRiseRules riseRules;
    enum Rollup { ParamsRollup, StringersRollup, CarriageRollup, CenterPoleRollup, RailingsRollup, RollupCount };
    static IParamMap* rollups[RollupCount];
    // The rows, dialogs and titles of those rollups, which also bound the values a build reads.
    static const StairRollupSpec* RollupSpecs();
    static IObjParam* editIp;

    SpiralStair();
    ~SpiralStair() override;

    Class_ID ClassID() override { return SpiralStairClassId; }
    void BeginEditParams(IObjParam* ip, ULONG flags, Animatable* prev) override;
    void EndEditParams(IObjParam* ip, ULONG flags, Animatable* next) override;
    IOResult Load(ILoad* iload) override;
    CreateMouseCallBack* GetCreateMouseCallBack() override;
    const TCHAR* GetObjectName() override;
    void BuildMesh(TimeValue t) override;
    ParamDimension* GetParameterDim(int i) override;
    CStr GetParameterName(int i) override;
    void BuildRailPath(TimeValue t, BezierShape& shape, int side) override;

    // Spinner couplings of the rollups (spiralstairui.cpp); the step width and depth limits
    // follow the radius.
    void LimitStringerWidth();
    void LimitStepWidth();
    void LimitStepDepth();

    SpiralRailCache railCache;
};

// Ends a creation of this stair that is under way: the class's creation phase goes back to 0.
void EndSpiralCreation(SpiralStair* stair);

// The descriptors of the block layouts this class has saved, oldest first, and the current one.
struct SpiralBlockVersions {
    ParamVersionDesc* old;
    int count;
    ParamVersionDesc* current;
};
SpiralBlockVersions SpiralStairBlockVersions();

class SpiralStairClassDesc : public StairObjectClassDesc<SpiralStair> {
public:
    SpiralStairClassDesc();
};

extern SpiralStairClassDesc spiralStairDesc;
