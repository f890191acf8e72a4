// The U-type stair's creation procedure: four clicks give the start corner, the first flight's
// run and direction, the total width to the left or the right, and the height.
#include <cmath>
#include <utility>

#include "resource.h"
#include "staircreate.h"
#include "utypestair.h"

namespace {
constexpr float HalfPi = 1.57079632679489661923f;
const int prompts[4] = {IDS_PROMPT_LOWER_CORNER, IDS_PROMPT_FIRST_LEG, IDS_PROMPT_TOTAL_WIDTH, IDS_PROMPT_HEIGHT};

class UTypeStairCreateCallBack : public StairCreateCallBack<UTypeStair> {
public:
    UTypeStairCreateCallBack() : StairCreateCallBack(prompts) {}

private:
    int Click(ViewExp* vpt, int msg, int point, IPoint2 m, Matrix3& mat) override;
    // An abort after the first click gives the stair back the width it started with.
    void Aborted(int point) override {
        // The first click is what reads savedWidth; before it the field holds 0 or the width of an
        // earlier stair made with this same object.
        if (point > 0) stair->pblock->SetValue(UT_STEPWIDTH, 0, savedWidth);
    }

    // p0 stays at the first corner, while origin, the corner the matrix stands on, is worked out
    // anew from p0 at each width or height move. shift is zero, or for a left-hand stair the move
    // across to the other corner.
    Point3 origin, p0, p1, p2;
    IPoint2 sp2;
    float savedWidth = 0, firstLength = 0, angle = 0;
    Point3 shift;
};

UTypeStairCreateCallBack createCallBack;

int UTypeStairCreateCallBack::Click(ViewExp* vpt, int msg, int point, IPoint2 m, Matrix3& mat) {
    IParamBlock* pb = stair->pblock;
    switch (point) {
    case 0:
        UTypeStair::state.creationPhase = 2;
        savedWidth = pb->GetFloat(UT_STEPWIDTH, 0);
        stair->creation = 1;
        origin = p0 = p1 = p2 = vpt->SnapScreenPoint(m, 0);
        SetTranslation(mat, origin.x, origin.y, origin.z);
        firstLength = 0.01f;
        shift = Point3(0, 0, 0);
        angle = 0;
        pb->SetValue(UT_LENGTH, 0, 0.01f);
        pb->SetValue(UT_LENGTH2, 0, 0.01f);
        pb->SetValue(UT_TOTALHEIGHT, 0, 0.01f);
        pb->SetValue(UT_STEPWIDTH, 0, 1.0f);
        pb->SetValue(UT_DIRECTION, 0, 0);
        pb->SetValue(UT_UPPEROFFSET, 0, 0.0f);
        UTypeStair::RefreshParamsRollup();
        return CREATE_CONTINUE;
    case 1: {
        p1 = vpt->SnapScreenPoint(m, 0);
        p1.z = origin.z;
        const float dx = p1.x - origin.x, dy = p1.y - origin.y;
        firstLength = std::sqrt(dx * dx + dy * dy);
        if (msg == MOUSE_POINT && firstLength <= 1) return AbortClick(point);
        // A flight runs along its local +y, so a drag straight along +y, where atan2 gives pi/2,
        // must come out as angle 0.
        angle = std::atan2(dy, dx) - HalfPi;
        mat = FlightAxes(origin, angle);
        p2 = p1;
        pb->SetValue(UT_LENGTH, 0, firstLength);
        pb->SetValue(UT_LENGTH2, 0, firstLength);
        UTypeStair::RefreshParamsRollup();
        return CREATE_CONTINUE;
    }
    case 2: {
        UTypeStair::state.creationPhase = 1;
        sp2 = m;
        origin = p0;
        p2 = vpt->SnapScreenPoint(m, 0);
        p2.z = origin.z;
        mat = FlightAxes(origin, angle);
        const Matrix3 toLocal = Inverse(mat);
        Point3 q1 = p1 * toLocal, q2 = p2 * toLocal;
        // Taking q1's y leaves only the distance across the first flight, so moving the mouse
        // along the flight changes nothing.
        q2.y = q1.y;
        p2 = q2 * mat;
        float C = q2.x - q1.x;
        if (C >= 0) {
            shift = Point3(0, 0, 0);
            pb->SetValue(UT_DIRECTION, 0, 1);
        } else {
            // For a left-hand stair the matrix must stand on the far corner, as the mesh is laid
            // out from x = 0 to the right; the swap then makes C positive for the fitting below.
            shift = p2 - p1;
            origin += shift;
            std::swap(q1, q2);
            C = q2.x - q1.x;
            mat.SetTrans(origin);
            pb->SetValue(UT_DIRECTION, 0, 0);
        }
        const float A = firstLength;
        float w = savedWidth;
        // Two flights must fit into C, and a landing as deep as the width into A. With a saved
        // width of 39, A = 100 and C = 60, w drops to 30, the offset is 0 and both lengths are 70;
        // with C = 100 the width stays 39 and the offset is 22.
        if (!(2 * w < C && w < A)) {
            if (w >= A) w = A;
            if (w >= C / 2) w = C / 2;
        }
        pb->SetValue(UT_STEPWIDTH, 0, w);
        pb->SetValue(UT_UPPEROFFSET, 0, C - 2 * w);
        pb->SetValue(UT_LENGTH, 0, A - w);
        pb->SetValue(UT_LENGTH2, 0, A - w);
        stair->footprint = {C, A, A};
        return WidthSet(msg);
    }
    case 3:
        origin = p0 + shift;
        return HeightClick(vpt, msg, p2, sp2, m, origin, mat);
    default:
        return CREATE_CONTINUE;
    }
}
}  // namespace

CreateMouseCallBack* UTypeStair::GetCreateMouseCallBack() { return createCallBack.Take(this); }

void EndUTypeCreation(UTypeStair* stair) { createCallBack.Release(stair); }
