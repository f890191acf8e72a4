// The L-type stair's creation procedure: four clicks give the lower corner, the first leg and
// direction, the turn side with the second leg and width side, and the height.
#include <algorithm>
#include <cmath>

#include "ltypestair.h"
#include "resource.h"
#include "staircreate.h"

namespace {
constexpr float HalfPi = 1.57079632679489661923f;
const int prompts[4] = {IDS_PROMPT_LOWER_CORNER, IDS_PROMPT_FIRST_LEG, IDS_PROMPT_SECOND_LEG, IDS_PROMPT_HEIGHT};

// One instance serves every creation, so the fields below carry the state of the stair being drawn
// from one click to the next.
class LTypeStairCreateCallBack : public StairCreateCallBack<LTypeStair> {
public:
    LTypeStairCreateCallBack() : StairCreateCallBack(prompts) {}

private:
    int Click(ViewExp* vpt, int msg, int point, IPoint2 m, Matrix3& mat) override;
    // An abort after the first click gives the stair back the width it started with.
    void Aborted(int point) override {
        // Click 0 saves the width and then sets it to 1, so from point 1 on there is a saved value
        // to put back.
        if (point >= 1) stair->pblock->SetValue(LT_STEPWIDTH, 0, savedWidth);
    }

    IPoint2 screen2;
    // first stays at the clicked corner, while p0 is the stair's origin, which the third click may
    // shift sideways.
    Point3 first, p0, p1, p2;
    float savedWidth = 0, leg1 = 0;
    float direction = 0;
    Point3 correction;
};

LTypeStairCreateCallBack createCallBack;

int LTypeStairCreateCallBack::Click(ViewExp* vpt, int msg, int point, IPoint2 m, Matrix3& mat) {
    IParamBlock* pb = stair->pblock;
    switch (point) {
    case 0:
        LTypeStair::state.creationPhase = 2;
        savedWidth = pb->GetFloat(LT_STEPWIDTH, 0);
        stair->creation = 1;
        first = p0 = p1 = vpt->SnapScreenPoint(m, 0);
        SetTranslation(mat, p0.x, p0.y, p0.z);
        direction = 0;
        correction = Point3(0, 0, 0);
        pb->SetValue(LT_LENGTH, 0, 0.01f);
        pb->SetValue(LT_LENGTH2, 0, 0.01f);
        pb->SetValue(LT_TOTALHEIGHT, 0, 0.01f);
        pb->SetValue(LT_STEPWIDTH, 0, 1.0f);
        pb->SetValue(LT_ANGLE, 0, 0.01f);
        LTypeStair::RefreshParamsRollup();
        return CREATE_CONTINUE;
    case 1:
        p1 = vpt->SnapScreenPoint(m, 0);
        p1.z = p0.z;
        leg1 = std::hypot(p1.x - p0.x, p1.y - p0.y);
        // Only a real click can abort; while the mouse is merely moving, a short leg is still
        // accepted.
        if (msg == MOUSE_POINT && leg1 <= 1) return AbortClick(point);
        // The stair climbs along its local +y, hence the quarter turn: a leg drawn along world +x
        // has angle 0 and gives a direction of -90 degrees.
        direction = std::atan2(p1.y - p0.y, p1.x - p0.x) - HalfPi;
        mat = FlightAxes(p0, direction);
        pb->SetValue(LT_LENGTH, 0, leg1);
        LTypeStair::RefreshParamsRollup();
        return CREATE_CONTINUE;
    case 2: {
        LTypeStair::state.creationPhase = 1;
        screen2 = m;
        p2 = vpt->SnapScreenPoint(m, 0);
        p2.z = p0.z;
        Matrix3 turn;
        turn.RotateZ(-direction);
        // In stair axes v.x lies across the first leg and v.y along it. Only v.x gives the second
        // leg's length, since creation makes square turns.
        const Point3 v = VectorTransform(turn, p2 - p1);
        float leg2 = std::fabs(v.x);
        if (msg == MOUSE_POINT && leg2 <= 1) return AbortClick(point);
        // With the cursor level with or behind the corner, the drawn legs include the landing, so
        // the width comes off both. Legs of 100 and 80 with width 39 leave 61 and 41.
        float w = v.y <= 0 ? -savedWidth : savedWidth;
        float K = std::atan2(v.x, v.y) * 57.29578f;
        if (K > 180) K -= 360;
        if (K < -180) K += 360;
        const float angle = K > 0 ? 90.0f : -90.0f;
        p0 = first;
        mat = FlightAxes(p0, direction);
        float l1 = leg1, l2 = leg2;
        if (w < 0) {
            l1 = leg1 + w;
            l2 = leg2 + w;
            if (l1 < 0.01f) {
                l1 = 0.01f;
                w = 0.01f - leg1;
            }
            // Tested with the width as already narrowed. Legs of 30 and 20 with width 39 first
            // narrow it to 29.99, then to 19.99, which leaves 10.01 and 0.01.
            if (leg2 + w < 0.01f) {
                l2 = 0.01f;
                w = 0.01f - leg2;
                l1 = leg1 + w;
            }
        }
        // The stair spans local x from 0 to its width. In these two cases the drawn line is its x
        // = width edge, so the origin moves back by one width. Starting from first on each call
        // keeps the shift from adding up.
        if ((angle > 0) == (w > 0)) {
            correction = VectorTransform(FlightAxes(Point3(0, 0, 0), direction), Point3(-std::fabs(w), 0, 0));
            p0 += correction;
            mat.SetTrans(p0);
        } else {
            correction = Point3(0, 0, 0);
        }
        w = std::fabs(w);
        int n = pb->GetInt(LT_STEPCOUNT, 0);
        if (n < 4) {
            n = 4;
            pb->SetValue(LT_STEPCOUNT, 0, n);
        }
        // Splits the risers by leg length, then moves what the second leg has beyond whole runs
        // into the upper offset. For 12 risers over 100 and 60, 6.875 rounds up to 7; the run is
        // 14.29, the four upper runs take 57.14 and the offset is 2.86.
        int na = std::max(static_cast<int>(std::ceil((n - 1) * l1 / (l1 + l2))), 2);
        if (n - na < 2) na = n - 2;
        const float offset = std::max(l2 - (n - na - 1) * l1 / na, 0.0f);
        pb->SetValue(LT_LENGTH, 0, l1);
        pb->SetValue(LT_LENGTH2, 0, l2 - offset);
        pb->SetValue(LT_UPPEROFFSET, 0, offset);
        pb->SetValue(LT_ANGLE, 0, angle);
        pb->SetValue(LT_STEPWIDTH, 0, w);
        return WidthSet(msg);
    }
    case 3:
        // The shift found at the second leg is applied again, so the height click keeps the same
        // origin.
        p0 = first + correction;
        return HeightClick(vpt, msg, p2, screen2, m, p0, mat);
    default:
        return CREATE_CONTINUE;
    }
}
}  // namespace

CreateMouseCallBack* LTypeStair::GetCreateMouseCallBack() { return createCallBack.Take(this); }

void EndLTypeCreation(LTypeStair* stair) { createCallBack.Release(stair); }
