// The U-type stair's creation procedure: four clicks give the start corner, the first flight's
// run and direction, the total width to the left or the right, and the height.
#include <algorithm>
#include <cmath>
#include <utility>

#include "interface.h"
#include "makex.h"
#include "mousecallback.h"
#include "resource.h"
#include "utypestair.h"
#include "viewport.h"

namespace {
constexpr float HalfPi = 1.57079632679489661923f;
const int prompts[4] = {IDS_PROMPT_LOWER_CORNER, IDS_PROMPT_FIRST_LEG, IDS_PROMPT_TOTAL_WIDTH, IDS_PROMPT_HEIGHT};

class UTypeStairCreateCallBack : public CreateMouseCallBack {
public:
    int proc(ViewExp* vpt, int msg, int point, int flags, IPoint2 m, Matrix3& mat) override;
    void End();

    UTypeStair* stair = nullptr;

private:
    Matrix3 AxesAt(const Point3& origin) const;

    Point3 origin, p0, p1, p2;
    IPoint2 sp2;
    float savedWidth = 0, firstLength = 0, angle = 0;
    Point3 shift;
};

UTypeStairCreateCallBack createCallBack;

Matrix3 UTypeStairCreateCallBack::AxesAt(const Point3& at) const {
    Matrix3 tm;
    tm.PreRotateZ(angle);
    SetTranslation(tm, at.x, at.y, at.z);
    return tm;
}

void UTypeStairCreateCallBack::End() {
    UTypeStair::state.creationPhase = 0;
    if (stair) stair->creation = 0;
}

int UTypeStairCreateCallBack::proc(ViewExp* vpt, int msg, int point, int, IPoint2 m, Matrix3& mat) {
    if (stair) stair->railPathsPending = 0;
    if (stair && UTypeStair::editIp && msg != MOUSE_ABORT && point >= 0 && point < 4)
        UTypeStair::editIp->ShowPrompt(LoadResText(prompts[point]));
    if (msg == MOUSE_FREEMOVE) {
        vpt->ShowSnapPreview(m, m, nullptr, 0);
        return CREATE_CONTINUE;
    }
    if (msg == MOUSE_ABORT) {
        if (stair && point > 0) stair->pblock->SetValue(UT_STEPWIDTH, 0, savedWidth);
        // Every end of a creation clears the phase, or the class would build no more carriages.
        End();
        return CREATE_ABORT;
    }
    if ((msg != MOUSE_POINT && msg != MOUSE_MOVE) || !stair) return CREATE_CONTINUE;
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
        if (msg == MOUSE_POINT && firstLength <= 1) {
            pb->SetValue(UT_STEPWIDTH, 0, savedWidth);
            End();
            return CREATE_ABORT;
        }
        angle = std::atan2(dy, dx) - HalfPi;
        mat = AxesAt(origin);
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
        mat = AxesAt(origin);
        const Matrix3 toLocal = Inverse(mat);
        Point3 q1 = p1 * toLocal, q2 = p2 * toLocal;
        q2.y = q1.y;
        p2 = q2 * mat;
        float C = q2.x - q1.x;
        if (C >= 0) {
            shift = Point3(0, 0, 0);
            pb->SetValue(UT_DIRECTION, 0, 1);
        } else {
            shift = p2 - p1;
            origin += shift;
            std::swap(q1, q2);
            C = q2.x - q1.x;
            mat.SetTrans(origin);
            pb->SetValue(UT_DIRECTION, 0, 0);
        }
        const float A = firstLength;
        float w = savedWidth;
        if (!(2 * w < C && w < A)) {
            if (w >= A) w = A;
            if (w >= C / 2) w = C / 2;
        }
        pb->SetValue(UT_STEPWIDTH, 0, w);
        pb->SetValue(UT_UPPEROFFSET, 0, C - 2 * w);
        pb->SetValue(UT_LENGTH, 0, A - w);
        pb->SetValue(UT_LENGTH2, 0, A - w);
        stair->footprint = {C, A, A};
        UTypeStair::RefreshParamsRollup();
        if (msg == MOUSE_POINT) {
            stair->LimitRailingOffset();
            stair->RefreshCarriageSpacing();
        }
        return CREATE_CONTINUE;
    }
    case 3: {
        Matrix3 plane = mat;
        plane.NoTrans();
        UTypeStair::state.creationPhase = 0;
        origin = p0 + shift;
        const Point3 up = VectorTransform(plane, Point3(0, 0, 1));
        float height = vpt->SnapLength(vpt->DragDistanceAlong(p2, up, sp2, m, 1));
        mat.SetTrans(origin);
        if (height < 0) {
            mat.Translate(VectorTransform(plane, Point3(0, 0, height)));
            height = -height;
        }
        pb->SetValue(UT_TOTALHEIGHT, 0, height);
        pb->SetValue(UT_STEPHEIGHT, 0, height / std::max(1, pb->GetInt(UT_STEPCOUNT, 0)));
        UTypeStair::RefreshParamsRollup();
        if (msg != MOUSE_POINT) return CREATE_CONTINUE;
        stair->creation = 0;
        stair->railPathsPending = 1;
        stair->savedCreationTM = mat;
        stair->LimitStepThickness();
        stair->LimitStringerOffset();
        return CREATE_STOP;
    }
    default:
        return CREATE_CONTINUE;
    }
}
}  // namespace

CreateMouseCallBack* UTypeStair::GetCreateMouseCallBack() {
    createCallBack.stair = this;
    return &createCallBack;
}

void EndUTypeCreation(UTypeStair* stair) {
    if (createCallBack.stair != stair) return;
    if (stair->creation) createCallBack.End();
    createCallBack.stair = nullptr;
}
