// The straight stair's creation procedure: four clicks give the lower corner, the length and
// direction, the width and the height.
#include <cmath>
#include <utility>

#include "resource.h"
#include "staircreate.h"
#include "straightstair.h"

namespace {
constexpr float HalfPi = 1.57079632679489661923f;
// Indexed by click, so the order must follow the cases of Click.
const int prompts[4] = {IDS_PROMPT_LOWER_CORNER, IDS_PROMPT_LENGTH, IDS_PROMPT_WIDTH, IDS_PROMPT_HEIGHT};

// Turns the clicks into parameter values and a placement matrix. One object serves every creation,
// so click 0 sets the working points afresh.
class StraightStairCreateCallBack : public StairCreateCallBack<StraightStair> {
public:
    StraightStairCreateCallBack() : StairCreateCallBack(prompts) {}

private:
    int Click(ViewExp* vpt, int msg, int point, IPoint2 m, Matrix3& mat) override;
    // The width of the first click's stand-in is no creation default to keep.
    void Aborted(int point) override {
        // From point 1 on, click 0 has stored savedWidth; before that there is nothing to put
        // back.
        if (point >= 1) stair->pblock->SetValue(PB_STEPWIDTH, 0, savedWidth);
    }

    float savedWidth = 0;
    // The first click stays untouched in first, while p0 is the stair's origin and can move
    // sideways when the width is dragged to the left.
    Point3 first, p0, p1, p2, p3;
    IPoint2 screen[3];
    Point3 local1, local2;
    float length = 0, width = 0;
    float angle = 0;
    Point3 correction;
};

StraightStairCreateCallBack createCallBack;

int StraightStairCreateCallBack::Click(ViewExp* vpt, int msg, int point, IPoint2 m, Matrix3& mat) {
    IParamBlock* pb = stair->pblock;
    switch (point) {
    case 0:
        // Any phase above 0 makes BuildMesh leave out the carriage.
        StraightStair::state.creationPhase = 2;
        screen[0] = m;
        stair->creation = 1;
        first = p0 = p1 = p2 = p3 = vpt->SnapScreenPoint(m, 0);
        SetTranslation(mat, p0.x, p0.y, p0.z);
        angle = 0;
        correction = Point3(0, 0, 0);
        pb->SetValue(PB_LENGTH, 0, 0.01f);
        pb->SetValue(PB_TOTALHEIGHT, 0, 0.01f);
        savedWidth = pb->GetFloat(PB_STEPWIDTH, 0);
        pb->SetValue(PB_STEPWIDTH, 0, 1.0f);
        StraightStair::RefreshParamsRollup();
        return CREATE_CONTINUE;
    case 1:
        screen[1] = m;
        p1 = vpt->SnapScreenPoint(m, 0);
        // Keeps the base level even if the snap hit something higher or lower.
        p1.z = p0.z;
        length = std::hypot(p1.x - p0.x, p1.y - p0.y);
        // The flight runs along local y, hence the quarter turn: a drag along world x gives atan2
        // = 0 and an angle of -90 degrees.
        angle = std::atan2(p1.y - p0.y, p1.x - p0.x) - HalfPi;
        mat = FlightAxes(p0, angle);
        p2 = p3 = p1;
        pb->SetValue(PB_LENGTH, 0, length);
        StraightStair::RefreshParamsRollup();
        return CREATE_CONTINUE;
    case 2: {
        StraightStair::state.creationPhase = 1;
        screen[2] = m;
        p2 = vpt->SnapScreenPoint(m, 0);
        p2.z = p1.z;
        // Starts again from the first click, so that an earlier pass with a negative width leaves
        // no shift behind.
        p0 = first;
        mat = FlightAxes(p0, angle);
        Matrix3 toLocal = Inverse(mat);
        local1 = p1 * toLocal;
        local2 = p2 * toLocal;
        // Only the sideways part of the drag counts; the point is moved onto the line through p1
        // square to the flight.
        local2.y = local1.y;
        p2 = p3 = local2 * mat;
        width = local2.x - local1.x;
        // The stair extends toward positive x only. Dragging from x = 0 to x = -30 therefore moves
        // the origin 30 to the left and stores a width of 30.
        if (width < 0) {
            correction = p2 - p1;
            p0 += correction;
            p3 -= correction;
            std::swap(local1, local2);
            width = -width;
            mat.SetTrans(p0);
        } else {
            correction = Point3(0, 0, 0);
        }
        pb->SetValue(PB_STEPWIDTH, 0, width);
        return WidthSet(msg);
    }
    case 3:
        // Rebuilt from first and p2, not adjusted in place, so repeated calls do not add the
        // correction twice.
        p0 = first + correction;
        p3 = p2 - correction;
        return HeightClick(vpt, msg, p3, screen[2], m, p0, mat);
    default:
        return CREATE_CONTINUE;
    }
}
}  // namespace

CreateMouseCallBack* StraightStair::GetCreateMouseCallBack() {
    return createCallBack.Take(this);
}

void EndCreation(StraightStair* stair) {
    createCallBack.Release(stair);
}
