// The frame of every stair class's creation procedure, over the class: the prompt of each click,
// the snap preview while the mouse moves free, the end of a creation however it ends, and the last
// click, which hands the node's transform to the rail paths. The class gives its clicks; its
// procedure is a static of its own.
#pragma once

#include <algorithm>

#include "interface.h"
#include "iparamb.h"
#include "makex.h"
#include "mousecallback.h"
#include "stairparamindices.h"
#include "stairs.h"
#include "viewport.h"

// The axes of a stair of flights drawn from origin: its first flight runs along +y turned about z
// by direction.
inline Matrix3 FlightAxes(const Point3& origin, float direction) {
    Matrix3 tm;
    tm.PreRotateZ(direction);
    SetTranslation(tm, origin.x, origin.y, origin.z);
    return tm;
}

template <class Stair>
class StairCreateCallBack : public CreateMouseCallBack {
public:
    int proc(ViewExp* vpt, int msg, int point, int, IPoint2 m, Matrix3& mat) final {
        if (stair) stair->railPathsPending = 0;
        if (stair && Stair::editIp && msg != MOUSE_ABORT && point >= 0 && point < promptCount)
            Stair::editIp->ShowPrompt(LoadResText(clickPrompts[point]));
        if (msg == MOUSE_FREEMOVE) {
            vpt->ShowSnapPreview(m, m, nullptr, 0);
            return CREATE_CONTINUE;
        }
        if (msg == MOUSE_ABORT) {
            if (stair) Aborted(point);
            // Every end of a creation clears the phase, or the class would build no more carriages.
            End();
            return CREATE_ABORT;
        }
        if ((msg != MOUSE_POINT && msg != MOUSE_MOVE) || !stair) return CREATE_CONTINUE;
        return Click(vpt, msg, point, m, mat);
    }

    // GetCreateMouseCallBack: the procedure now creates this stair.
    CreateMouseCallBack* Take(Stair* s) {
        stair = s;
        return this;
    }
    // A stair that goes or ends its editing ends its creation under way.
    void Release(Stair* s) {
        if (stair != s) return;
        if (s->creation) End();
        stair = nullptr;
    }

    Stair* stair = nullptr;

protected:
    template <int N>
    explicit StairCreateCallBack(const int (&prompts)[N]) : clickPrompts(prompts), promptCount(N) {}

    // A click (point 0 first) or a move with a click pending; the stair is known.
    virtual int Click(ViewExp* vpt, int msg, int point, IPoint2 m, Matrix3& mat) = 0;
    // Called before a creation aborted at this click ends.
    virtual void Aborted(int) {}

    void End() {
        Stair::state.creationPhase = 0;
        if (stair) stair->creation = 0;
    }
    // A click that cannot make a stair (a leg or radius too small) aborts the creation.
    int AbortClick(int point) {
        Aborted(point);
        End();
        return CREATE_ABORT;
    }

    // The width click of a stair of flights once its values are set: the rollup shows them, and
    // the press fits the railing offset and the carriages to the new width.
    int WidthSet(int msg) {
        Stair::RefreshParamsRollup();
        if (msg == MOUSE_POINT) {
            stair->LimitRailingOffset();
            stair->RefreshCarriageSpacing();
        }
        return CREATE_CONTINUE;
    }

    // The last click once its values are set: the rollup shows them, and the press completes the
    // stair, whose next build makes the rail paths asked for.
    int Settle(int msg, const Matrix3& mat) {
        Stair::RefreshParamsRollup();
        if (msg != MOUSE_POINT) return CREATE_CONTINUE;
        stair->creation = 0;
        stair->railPathsPending = 1;
        stair->savedCreationTM = mat;
        stair->LimitStepThickness();
        stair->LimitStringerOffset();
        return CREATE_STOP;
    }

    // The height click of a stair of flights: the drag up from the last plan point sets the overall
    // height and the riser height; a drag downwards moves the stair down by as much.
    int HeightClick(ViewExp* vpt, int msg, const Point3& from, IPoint2 fromScreen, IPoint2 m, const Point3& origin,
                    Matrix3& mat) {
        const StairParamIndices& x = Stair::indices;
        IParamBlock* pb = stair->pblock;
        Stair::state.creationPhase = 0;
        const Point3 up = VectorTransform(mat, Point3(0, 0, 1));
        float height = vpt->SnapLength(vpt->DragDistanceAlong(from, up, fromScreen, m, 1));
        mat.SetTrans(origin);
        if (height < 0) {
            mat.SetTrans(origin + VectorTransform(mat, Point3(0, 0, height)));
            height = -height;
        }
        pb->SetValue(x.totalHeight, 0, height);
        pb->SetValue(x.stepHeight, 0, height / std::max(1, pb->GetInt(x.stepCount, 0)));
        return Settle(msg, mat);
    }

private:
    const int* clickPrompts;
    int promptCount;
};
