// The straight stair's creation procedure: four clicks give the lower corner, the length and
// direction, the width and the height.
#include <cmath>
#include <utility>

#include "interface.h"
#include "makex.h"
#include "mousecallback.h"
#include "resource.h"
#include "straightstair.h"
#include "viewport.h"

namespace {
constexpr float HalfPi = 1.57079632679489661923f;
const int prompts[4] = {IDS_PROMPT_LOWER_CORNER, IDS_PROMPT_LENGTH, IDS_PROMPT_WIDTH, IDS_PROMPT_HEIGHT};

class StraightStairCreateCallBack : public CreateMouseCallBack {
public:
    int proc(ViewExp* vpt, int msg, int point, int flags, IPoint2 m, Matrix3& mat) override;
    void End();

    StraightStair* stair = nullptr;

private:
    Matrix3 AxesAt(const Point3& origin) const;

    Point3 first, p0, p1, p2, p3;
    IPoint2 screen[3];
    Point3 local1, local2;
    float length = 0, width = 0, height = 0;
    float angle = 0;
    Point3 correction;
};

StraightStairCreateCallBack createCallBack;

Matrix3 StraightStairCreateCallBack::AxesAt(const Point3& origin) const {
    Matrix3 tm;
    tm.PreRotateZ(angle);
    SetTranslation(tm, origin.x, origin.y, origin.z);
    return tm;
}

void StraightStairCreateCallBack::End() {
    StraightStair::state.creationPhase = 0;
    if (stair) stair->creation = 0;
}

int StraightStairCreateCallBack::proc(ViewExp* vpt, int msg, int point, int, IPoint2 m, Matrix3& mat) {
    if (stair) stair->railPathsPending = 0;
    if (stair && StraightStair::editIp && msg != MOUSE_ABORT && point >= 0 && point < 4)
        StraightStair::editIp->ShowPrompt(LoadResText(prompts[point]));
    if (msg == MOUSE_ABORT) {
        // An aborted creation must not leave the class without carriages.
        End();
        return CREATE_ABORT;
    }
    if (msg == MOUSE_FREEMOVE) {
        vpt->ShowSnapPreview(m, m, nullptr, 0);
        return CREATE_CONTINUE;
    }
    if ((msg != MOUSE_POINT && msg != MOUSE_MOVE) || !stair) return CREATE_CONTINUE;
    IParamBlock* pb = stair->pblock;
    switch (point) {
    case 0:
        StraightStair::state.creationPhase = 2;
        screen[0] = m;
        stair->creation = 1;
        first = p0 = p1 = p2 = p3 = vpt->SnapScreenPoint(m, 0);
        SetTranslation(mat, p0.x, p0.y, p0.z);
        angle = 0;
        correction = Point3(0, 0, 0);
        pb->SetValue(PB_LENGTH, 0, 0.01f);
        pb->SetValue(PB_TOTALHEIGHT, 0, 0.01f);
        pb->SetValue(PB_STEPWIDTH, 0, 1.0f);
        StraightStair::RefreshParamsRollup();
        return CREATE_CONTINUE;
    case 1:
        screen[1] = m;
        p1 = vpt->SnapScreenPoint(m, 0);
        p1.z = p0.z;
        length = std::hypot(p1.x - p0.x, p1.y - p0.y);
        angle = std::atan2(p1.y - p0.y, p1.x - p0.x) - HalfPi;
        mat = AxesAt(p0);
        p2 = p3 = p1;
        pb->SetValue(PB_LENGTH, 0, length);
        StraightStair::RefreshParamsRollup();
        return CREATE_CONTINUE;
    case 2: {
        StraightStair::state.creationPhase = 1;
        screen[2] = m;
        p2 = vpt->SnapScreenPoint(m, 0);
        p2.z = p1.z;
        p0 = first;
        mat = AxesAt(p0);
        Matrix3 toLocal = Inverse(mat);
        local1 = p1 * toLocal;
        local2 = p2 * toLocal;
        local2.y = local1.y;
        p2 = p3 = local2 * mat;
        width = local2.x - local1.x;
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
        StraightStair::RefreshParamsRollup();
        if (msg == MOUSE_POINT) {
            stair->LimitRailingOffset();
            stair->RefreshCarriageSpacing();
        }
        return CREATE_CONTINUE;
    }
    case 3: {
        StraightStair::state.creationPhase = 0;
        p0 = first + correction;
        p3 = p2 - correction;
        const Point3 up = VectorTransform(mat, Point3(0, 0, 1));
        height = vpt->SnapLength(vpt->DragDistanceAlong(p3, up, screen[2], m, 1));
        mat.SetTrans(p0);
        if (height < 0) {
            mat.SetTrans(p0 + VectorTransform(mat, Point3(0, 0, height)));
            height = -height;
        }
        pb->SetValue(PB_TOTALHEIGHT, 0, height);
        pb->SetValue(PB_STEPHEIGHT, 0, height / std::max(1, pb->GetInt(PB_STEPCOUNT, 0)));
        StraightStair::RefreshParamsRollup();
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

CreateMouseCallBack* StraightStair::GetCreateMouseCallBack() {
    createCallBack.stair = this;
    return &createCallBack;
}

void EndCreation(StraightStair* stair) {
    if (createCallBack.stair != stair) return;
    if (stair->creation) createCallBack.End();
    createCallBack.stair = nullptr;
}
