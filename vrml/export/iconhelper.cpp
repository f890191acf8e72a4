/*
 * Draws, picks, measures and creates a helper shown as a sized icon mesh. Setting the size just
 * stores it; the next draw, hit test or bounds request goes through Icon(), which rebuilds the
 * mesh if the size has changed. While the user drags out a new helper, the mouse callback writes
 * the size straight into the object and calls SizeDragged, whereas SetIconSize also tells the
 * dependents. A size of 0 means no icon, so drawing and picking return early.
 */
#include "iconhelper.h"

#include <cmath>

#include "inode.h"
#include "mousecallback.h"
#include "viewport.h"

namespace {
// Every component of the mesh is drawn.
constexpr int kAllComponents = 0xFF;
constexpr int kPickPixels = 4;
}  // namespace

float SaneSize(float value) {
    return std::isfinite(value) && value > 0.0f ? value : 0.0f;
}

void IconHelper::Changed() {
    NotifyDependents(ForeverInterval, PART_TOPO | PART_GEOM, REFMSG_CHANGE);
}

void IconHelper::SetIconSize(float value) {
    iconSize = SaneSize(value);
    Changed();
}

const Mesh& IconHelper::Icon() {
    // iconBuiltFor starts at -1, a size SaneSize cannot return, so the first call builds the mesh
    // even at size 0.
    if (iconBuiltFor != iconSize) {
        build(icon, iconSize);
        iconBuiltFor = iconSize;
    }
    return icon;
}

int IconHelper::Display(TimeValue t, INode* node, ViewExp* vpt, int) {
    if (!(iconSize > 0.0f) || !node || !vpt) return 0;
    vpt->CountDisplay();
    const Mesh& mesh = Icon();
    GraphicsWindow* gw = vpt->getGW();
    const DWORD limits = gw->GetRenderLimits();
    gw->SetRenderLimits(GW_WIREFRAME | GW_BACKCULL);
    const Matrix3 tm = node->GetObjectTransform(t);
    gw->SetGraphicsTransform(tm);
    gw->SetDrawColour(LINE_COLOR, node->Selected() ? Point3(1, 1, 1) : colour);
    mesh.render(gw, gw->getMaterial(), nullptr, kAllComponents, 1);
    // Runs before the saved limits go back, so what a class adds is drawn in wireframe with the
    // icon's transform still set.
    DrawAround(gw, node, tm);
    gw->SetRenderLimits(limits);
    return 0;
}

int HitIconMesh(const Mesh& mesh, const Matrix3& tm, int type, int crossing, int flags, IPoint2* p, ViewExp* vpt) {
    HitRegion region;
    MakeHitRegion(region, type, crossing, kPickPixels, p);
    GraphicsWindow* gw = vpt->getGW();
    const DWORD limits = gw->GetRenderLimits();
    gw->SetRenderLimits((limits & ~GW_ILLUM) | GW_PICK);
    gw->SetGraphicsTransform(tm);
    // Clears the hit code of any earlier pick before this mesh is tested.
    gw->ClearHitCode();
    const int hit = mesh.select(gw, gw->getMaterial(), &region, (flags & HIT_ABORTONHIT) != 0, 1);
    gw->SetRenderLimits(limits);
    return hit ? 1 : 0;
}

int IconHelper::HitTest(TimeValue t, INode* node, int type, int crossing, int flags, IPoint2* p, ViewExp* vpt) {
    if (!(iconSize > 0.0f) || !node || !p || !vpt) return 0;
    return HitIconMesh(Icon(), node->GetObjectTransform(t), type, crossing, flags, p, vpt);
}

void IconHelper::GetLocalBoundBox(TimeValue, INode*, ViewExp*, Box3& box) {
    box = Icon().getBoundingBox();
    // Comes after the assignment, which replaces the whole box and would drop points added
    // earlier.
    AddBoundPoints(box, Matrix3());
}

void IconHelper::GetWorldBoundBox(TimeValue t, INode* node, ViewExp*, Box3& box) {
    const Matrix3 tm = node ? node->GetObjectTransform(t) : Matrix3();
    box = Icon().getBoundingBox(tm);
    AddBoundPoints(box, tm);
}

// The first click places the helper; the second point, dragged out, gives the icon size (and,
// with the shift bit, turns the helper towards it). A second point under 3 pixels from the first
// abandons the helper.
class IconCreateCallback : public CreateMouseCallBack {
public:
    void Bind(IconHelper* object) { helper = object; }
    int proc(ViewExp* vpt, int msg, int point, int flags, IPoint2 m, Matrix3& mat) override {
        if (msg == MOUSE_ABORT) return CREATE_ABORT;
        if (msg != MOUSE_POINT && msg != MOUSE_MOVE) return CREATE_CONTINUE;
        if (point == 0) {
            firstScreen = m;
            firstWorld = vpt->SnapScreenPoint(m, 1, nullptr);
            mat.SetTrans(firstWorld);
            return CREATE_CONTINUE;
        }
        if (point != 1) return CREATE_CONTINUE;
        // Each move starts again from identity; otherwise the turn below would pile up from one
        // mouse move to the next.
        mat.IdentityMatrix();
        const Point3 p1 = vpt->SnapScreenPoint(m, 1, nullptr);
        mat.SetTrans(firstWorld);
        helper->iconSize = SaneSize(Length(p1 - firstWorld));
        helper->SizeDragged();
        // The turn is applied before the translation, so the helper stays at the first point. A
        // second point straight along +Y gives a quarter turn.
        if (flags & kTurnFlag) mat.PreRotateZ(std::atan2(p1.y - firstWorld.y, p1.x - firstWorld.x));
        if (msg == MOUSE_MOVE) return CREATE_CONTINUE;
        const float dx = static_cast<float>(m.x - firstScreen.x), dy = static_cast<float>(m.y - firstScreen.y);
        // Screen distance decides, not the icon size: an offset of (2, 2) pixels is 2.83, cut to
        // 2, and aborts, while (3, 0) stops with the helper made.
        return static_cast<int>(std::sqrt(dx * dx + dy * dy)) < 3 ? CREATE_ABORT : CREATE_STOP;
    }

private:
    static constexpr int kTurnFlag = 2;
    IconHelper* helper = nullptr;
    IPoint2 firstScreen;
    Point3 firstWorld;
};

CreateMouseCallBack* IconHelper::GetCreateMouseCallBack() {
    static IconCreateCallback callback;
    callback.Bind(this);
    return &callback;
}
