// The spiral stair's creation procedure: three clicks give the centre, the radius and the height.
#include <algorithm>
#include <cmath>

#include "resource.h"
#include "spiralstair.h"
#include "staircreate.h"

namespace {
const int prompts[3] = {IDS_PROMPT_CENTER, IDS_PROMPT_RADIUS, IDS_PROMPT_HEIGHT};

// One static instance serves the class, and the points below carry over from one click to the
// next. Click 0 sets p0 and sp0, click 1 sets p1 and sp1, and click 2 relies on them.
class SpiralStairCreateCallBack : public StairCreateCallBack<SpiralStair> {
public:
    SpiralStairCreateCallBack() : StairCreateCallBack(prompts) {}

private:
    int Click(ViewExp* vpt, int msg, int point, IPoint2 m, Matrix3& mat) override;
    // Measured in plan, so a height difference between the two points does not count.
    float PlanRadius() const { return std::hypot(p1.x - p0.x, p1.y - p0.y); }

    IPoint2 sp0, sp1;
    Point3 p0, p1;
};

SpiralStairCreateCallBack createCallBack;

int SpiralStairCreateCallBack::Click(ViewExp* vpt, int msg, int point, IPoint2 m, Matrix3& mat) {
    IParamBlock* pb = stair->pblock;
    switch (point) {
    case 0:
        // Phase 1 makes BuildMesh leave out the carriages while the radius is being dragged; case
        // 2 sets it back to 0.
        SpiralStair::state.creationPhase = 1;
        sp0 = m;
        pb->SetValue(SP_RADIUS, 0, 0.01f);
        pb->SetValue(SP_TOTALHEIGHT, 0, 0.01f);
        stair->creation = 1;
        p0 = vpt->SnapScreenPoint(m, 0);
        p1 = p0 + Point3(0.01f, 0.01f, 0.01f);
        SetTranslation(mat, p0.x, p0.y, p0.z);
        return CREATE_CONTINUE;
    case 1: {
        sp1 = m;
        p1 = vpt->SnapScreenPoint(m, 0);
        // Keeps the radius point level with the centre, so the height drag in case 2 starts from
        // the stair's base.
        p1.z = p0.z;
        SetTranslation(mat, p0.x, p0.y, p0.z);
        const float radius = PlanRadius();
        pb->SetValue(SP_RADIUS, 0, radius);
        pb->SetValue(SP_TOTALHEIGHT, 0, 0.01f);
        SpiralStair::RefreshParamsRollup();
        // Mouse moves only update the preview; the size test below applies to the actual click.
        if (msg != MOUSE_POINT) return CREATE_CONTINUE;
        const int pixels = static_cast<int>(std::hypot(double(sp1.x - sp0.x), double(sp1.y - sp0.y)));
        // A drag under 3 pixels or 0.1 units is dropped as an accidental click. Moving 2 pixels
        // across and 2 down gives 2.83, cut to 2, and aborts.
        if (pixels >= 3 && std::sqrt(radius * radius + (p1.z - p0.z) * (p1.z - p0.z)) >= 0.1f) {
            stair->LimitStringerWidth();
            return CREATE_CONTINUE;
        }
        return AbortClick(point);
    }
    case 2: {
        Matrix3 plane = mat;
        plane.NoTrans();
        SpiralStair::state.creationPhase = 0;
        // Puts the stair back on its centre at each call, because the downward shift below would
        // otherwise add up from one mouse move to the next.
        SetTranslation(mat, p0.x, p0.y, p0.z);
        const Point3 up = VectorTransform(plane, Point3(0, 0, 1));
        float dz = vpt->SnapLength(vpt->DragDistanceAlong(p1, up, sp1, m, 1));
        // Dragging down moves the base instead of making a negative height: for dz = -50 the stair
        // drops by 50 and is 50 high.
        if (dz < 0) {
            mat.Translate(VectorTransform(plane, Point3(0, 0, dz)));
            dz = -dz;
        }
        pb->SetValue(SP_RADIUS, 0, PlanRadius());
        const int count = pb->GetInt(SP_STEPCOUNT, 0);
        // With the riser height fixed, the drag is rounded to whole risers: a riser of 6 and a
        // drag of 70 give 11.67, so 12 risers and a height of 72. At least 3 risers are kept,
        // which also covers a riser of 0. Otherwise the count stays and the riser takes up the
        // change: 90 over 12 is 7.5.
        if (pb->GetInt(SP_STEPHEIGHTTYPE, 0) == 1) {
            const float riser = pb->GetFloat(SP_STEPHEIGHT, 0);
            int risers = riser > 0 ? static_cast<int>(std::floor(dz / riser + 0.5f)) : 3;
            risers = std::clamp(risers, 3, MaxSpiralRisers);
            pb->SetValue(SP_TOTALHEIGHT, 0, risers * riser);
            pb->SetValue(SP_STEPCOUNT, 0, risers);
        } else {
            pb->SetValue(SP_TOTALHEIGHT, 0, dz);
            pb->SetValue(SP_STEPHEIGHT, 0, dz / std::max(count, 1));
        }
        return Settle(msg, mat);
    }
    default:
        return CREATE_CONTINUE;
    }
}
}  // namespace

CreateMouseCallBack* SpiralStair::GetCreateMouseCallBack() { return createCallBack.Take(this); }

void EndSpiralCreation(SpiralStair* stair) { createCallBack.Release(stair); }
