/*
 * Supplies the parts of the interface that object creation uses: target binding, the edge-on test
 * of the construction plane, node placement relative to that plane, and one shared callback that
 * flags nodes in the foreground.
 */
#include <cmath>

#include "animate.h"
#include "interface.h"
#include "interfacestate.h"

namespace {

// Flags the selected nodes in the foreground; the stand-in keeps nothing else to redraw.
class SelectedNodesForeground : public ChangeForegroundCallback {
public:
    BOOL IsValid() override { return valid; }
    void Invalidate() override { valid = FALSE; }
    void Validate() override { valid = TRUE; }
    void callback(TimeValue t, IObjParam* ip) override { ip->FlagNodeForeground(t, 1); }

private:
    BOOL valid = FALSE;
};

// A cosine of 0.01 means the line of sight lies within about 0.6 degrees of the plane.
constexpr float kEdgeOnCosine = 0.01f;

}  // namespace

ChangeForegroundCallback* Interface::SelectionForeground() {
    static SelectedNodesForeground foreground;
    return &foreground;
}

IObjCreate* Interface::GetCreationInterface() {
    return static_cast<IObjCreate*>(this);
}

int IObjCreate::BindToTarget(INode* node, INode* target) {
    return node && node->SetTarget(target) ? 1 : 0;
}

int IObjCreate::IsConstructionPlaneEdgeOn(ViewExp* vpt) {
    if (!vpt) return 0;
    Point3 origin, direction;
    vpt->ScreenRay(IPoint2(vpt->Width() / 2, vpt->Height() / 2), origin, direction);
    const Point3 normal = vpt->GetConstructionTM().GetRow(2);
    const float lengths = Length(normal) * Length(direction);
    // Written as a negation so that a NaN length also counts as edge-on, and the division below
    // cannot be by zero.
    if (!(lengths > 0.0f)) return 1;
    return std::fabs(DotProd(normal, direction)) / lengths < kEdgeOnCosine ? 1 : 0;
}

void IObjCreate::SetNodeTransformOnPlane(INode* node, const Matrix3& tm) {
    if (!node) return;
    InterfaceState& st = StateOf(this);
    SuspendAnimate();
    AnimateOff();
    // tm is relative to the plane and so comes first in the product; animation is off so that the
    // placement sets no key.
    node->SetNodeTransform(st.now, tm * st.viewports[st.active]->GetConstructionTM());
    ResumeAnimate();
}
