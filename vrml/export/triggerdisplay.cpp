// The trigger helper in the viewports: its icon, the line to its target and, while it or its
// target is selected, the volumes of its triggers; hits on the icon, the pivot as a snap point,
// and the boxes round all of it.
#include <algorithm>
#include <cmath>

#include "animate.h"
#include "graphicswindow.h"
#include "hold.h"
#include "iconhelper.h"
#include "lodicon.h"
#include "triggerobject.h"
#include "triggershapes.h"
#include "viewport.h"

namespace {

// The icon's object units per screen width.
constexpr float kIconScale = 0.0027777778f;  // 1 / 360
constexpr int kAllComponents = 0xFF;
constexpr int kUseDamageRect = 1;

const Point3 kWhite(1, 1, 1);
const Point3 kGreen(0, 1, 0);
const Point3 kBlue(0, 0, 1);
const Point3 kYellow(1, 1, 0);
const Point3 kRed(1, 0, 0);
const Point3 kMagenta(1, 0, 1);

// The node's object transform without its scale: the frame the line and the volumes are drawn in.
Matrix3 Unscaled(TimeValue t, INode* node) {
    Matrix3 tm = node ? node->GetObjectTransform(t) : Matrix3();
    tm.NoScale();
    return tm;
}

struct IconPlace {
    Matrix3 tm;
    float scale;
};

// The icon keeps its size on the screen wherever the helper stands.
IconPlace IconTransform(TimeValue t, INode* node, ViewExp* vpt) {
    IconPlace place{Unscaled(t, node), 1.0f};
    if (vpt) place.scale = vpt->WorldWidthAt(place.tm.GetTrans()) * vpt->NonScalingObjectSize() * kIconScale;
    place.tm.PreScale(Point3(place.scale, place.scale, place.scale));
    return place;
}

// A helper whose target node is gone looks at a target at the default distance.
float DistanceToTarget(TimeValue t, INode* node, const Matrix3& tm) {
    Matrix3 target;
    if (!node || !node->GetTargetTransform(t, target)) return kDefaultTargetDistance;
    return TargetDistance(tm, target.GetTrans());
}

bool Near(const Matrix3& a, const Matrix3& b) {
    for (int row = 0; row < 4; ++row) {
        const float scale = std::max(1.0f, Length(b.GetRow(row)));
        if (Length(a.GetRow(row) - b.GetRow(row)) > 1e-5f * scale) return false;
    }
    return true;
}

// A helper linked under another node stands at the middle of that node's box, unturned. The
// transform is set only when it changes, and then makes no key, no undo record and no redraw
// request beyond its own notification.
void CentreOnParent(TimeValue t, INode* node) {
    INode* parent = node->GetParentNode();
    if (!parent || parent->IsRootNode()) return;
    Matrix3 parentTm = parent->GetObjectTransform(t);
    Point3 centre = parentTm.GetTrans();
    if (Object* object = parent->EvaluateWorldState(t, 1).obj) {
        Box3 box;
        object->GetDeformBBox(t, box, &parentTm);
        if (!box.IsEmpty()) centre = box.Center();
    }
    const Matrix3 wanted = TransMatrix(centre);
    if (Near(node->GetTransformController().GetValue(t), wanted * Inverse(parent->GetNodeTransform(t)))) return;
    SuspendAnimate();
    AnimateOff();
    theHold.Suspend();
    node->SetNodeTransform(t, wanted);
    theHold.Resume();
    ResumeAnimate();
}

void DrawRim(GraphicsWindow* gw, const ConeRim& rim, const Point3& apex) {
    gw->DrawPolyline(kConePoints, rim.data(), nullptr, 1);
    const Point3 across[2][3] = {{rim[0], apex, rim[16]}, {rim[8], apex, rim[24]}};
    for (const auto& line : across) gw->DrawPolyline(3, line, nullptr, 0);
}

// The far end of the target line and the volumes' points, moved by tm.
void AddVolumePoints(Box3& box, const TriggerDefaults& f, const Matrix3& tm, float d) {
    box += Point3(0, 0, -d) * tm;
    if (f.onProximity)
        for (const Point3& p : MakeRangeCircles(f.proximityDistance)) box += p * tm;
    if (f.onLineOfSight) {
        for (const Point3& p : ViewpointConeRim(f.viewpointAngle, d)) box += p * tm;
        if (f.sightMode == 1)
            for (const Point3& p : ObjectConeRim(f.objectAngle, d)) box += p * tm;
    }
}

}  // namespace

int TriggerObject::Display(TimeValue t, INode* node, ViewExp* vpt, int flags) {
    if (!node || !vpt) return 0;
    vpt->CountDisplay();
    CentreOnParent(t, node);
    GraphicsWindow* gw = vpt->getGW();
    const DWORD limits = gw->GetRenderLimits();
    // A frozen node keeps the colour the host gave it, but for the icon of a selected one.
    const Point3 hostColour = gw->getColor();
    auto paint = [&](const Point3& colour) { gw->SetDrawColour(LINE_COLOR, node->IsFrozen() ? hostColour : colour); };
    gw->SetGraphicsTransform(IconTransform(t, node, vpt).tm);
    gw->SetRenderLimits((limits & GW_Z_BUFFER) | GW_WIREFRAME | GW_BACKCULL);
    if (node->Selected())
        gw->SetDrawColour(LINE_COLOR, kWhite);
    else
        paint(kGreen);
    TriggerIconMesh().render(gw, gw->getMaterial(), (flags & kUseDamageRect) ? vpt->DamageRect() : nullptr,
                             kAllComponents, 1);

    const Matrix3 tm = Unscaled(t, node);
    const float d = DistanceToTarget(t, node, tm);
    gw->SetGraphicsTransform(tm);
    paint(kGreen);
    const Point3 line[2] = {{0, 0, 0}, {0, 0, -d}};
    gw->DrawPolyline(2, line, nullptr, 0);

    INode* target = node->TargetNode();
    if (node->Selected() || (target && target->Selected())) {
        if (onProximity) {
            paint(kBlue);
            const RangeCircles circles = MakeRangeCircles(proximityDistance);
            for (int k = 0; k < 3; ++k)
                gw->DrawPolyline(kRangeCirclePoints, &circles[k * kRangeCirclePoints], nullptr, 1);
        }
        if (onLineOfSight) {
            paint(kYellow);
            DrawRim(gw, ViewpointConeRim(viewpointAngle, d), line[1]);
            if (sightMode == 1) {
                paint(kRed);
                DrawRim(gw, ObjectConeRim(objectAngle, d), line[0]);
            }
        }
        if (onBoundingBox) {
            paint(kMagenta);
            const BoxCorners corners = AlignedBoxCorners(tm, boxSize);
            gw->DrawPolyline(4, &corners[0], nullptr, 1);
            gw->DrawPolyline(4, &corners[4], nullptr, 1);
            for (int k = 0; k < 4; ++k) {
                const Point3 edge[2] = {corners[k], corners[k + 4]};
                gw->DrawPolyline(2, edge, nullptr, 0);
            }
        }
    }
    gw->SetRenderLimits(limits);
    return 0;
}

int TriggerObject::HitTest(TimeValue t, INode* node, int type, int crossing, int flags, IPoint2* p, ViewExp* vpt) {
    if (!placed || !node || !p || !vpt) return 0;
    return HitIconMesh(TriggerIconMesh(), IconTransform(t, node, vpt).tm, type, crossing, flags, p, vpt);
}

void TriggerObject::Snap(TimeValue t, INode* node, SnapInfo* snap, IPoint2* p, ViewExp* vpt) {
    if (!node || !snap || !p || !vpt) return;
    if (snap->vertPriority <= 0 || snap->vertPriority > snap->priority) return;
    GraphicsWindow* gw = vpt->getGW();
    const Matrix3 tm = node->GetObjectTransform(t);
    gw->SetGraphicsTransform(tm);
    Point3 screen;
    if (!gw->ProjectToScreen(Point3(0, 0, 0), screen)) return;
    const int dx = static_cast<int>(screen.x + 0.5f) - p->x, dy = static_cast<int>(screen.y + 0.5f) - p->y;
    const int dist = static_cast<int>(std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy));
    if (dist > snap->strength) return;
    if (snap->vertPriority < snap->priority || !snap->found || static_cast<float>(dist) < snap->bestDistance) {
        snap->priority = snap->vertPriority;
        snap->bestWorld = tm.GetTrans();
        snap->bestScreen = Point3(screen.x, screen.y, 0);
        snap->bestDistance = static_cast<float>(dist);
        snap->found = 1;
    }
}

void TriggerObject::GetWorldBoundBox(TimeValue t, INode* node, ViewExp* vpt, Box3& box) {
    box = TriggerIconMesh().getBoundingBox(IconTransform(t, node, vpt).tm);
    const Matrix3 tm = Unscaled(t, node);
    AddVolumePoints(box, Fields(), tm, DistanceToTarget(t, node, tm));
    if (onBoundingBox) {
        const Point3 c = tm.GetTrans();
        box += c - boxSize;
        box += c + boxSize;
    }
}

void TriggerObject::GetLocalBoundBox(TimeValue t, INode* node, ViewExp* vpt, Box3& box) {
    box = TriggerIconMesh().getBoundingBox();
    box.Scale(IconTransform(t, node, vpt).scale);
    Matrix3 tm = Unscaled(t, node);
    AddVolumePoints(box, Fields(), Matrix3(), DistanceToTarget(t, node, tm));
    if (onBoundingBox) {
        tm.NoTrans();
        const Matrix3 back = Inverse(tm);
        for (float x : {-1.0f, 1.0f})
            for (float y : {-1.0f, 1.0f})
                for (float z : {-1.0f, 1.0f}) box += Point3(x * boxSize.x, y * boxSize.y, z * boxSize.z) * back;
    }
}

void TriggerObject::GetDeformBBox(TimeValue, Box3& box, Matrix3* tm, BOOL) {
    box = tm ? TriggerIconMesh().getBoundingBox(*tm) : TriggerIconMesh().getBoundingBox();
}
