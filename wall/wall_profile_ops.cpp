// The profile level's operations on the sections whose profiles are selected: a gable, a step
// and the deletion of the selected profile knots.
#include "hold.h"
#include "interface.h"
#include "talvuwall.h"
#include "wall_object.h"
#include "wall_restore.h"

namespace {

constexpr int SectionRefineLabel = 40193;
constexpr int DeleteProfileVertexLabel = 40206;
constexpr int CreateGableLabel = 40211;

}  // namespace

// A new outline changes the section's ends: the joints there are built again too.
void WallObject::profileChanged(int s) {
    sections[s]->built = 0;
    for (WallJoint& j : joints)
        if (j.JointHasSection(s)) j.built = 0;
}

int WallObject::CreateGable(float height) {
    const int count = profileSel.NumberSet();
    if (count == 0) return 0;
    if (!SingleNodeGuard(4604)) return count;
    HoldSnapshot();
    for (int i = 0; i < static_cast<int>(sections.size()); ++i) {
        if (i >= profileSel.GetSize() || !profileSel[i]) continue;
        sections[i]->ApplySectionGable(height);
        profileChanged(i);
    }
    AcceptOperation(CreateGableLabel);
    FinishOperation(false, 2);
    return count;
}

void WallObject::CreateStep(float amount) {
    if (!SingleNodeGuard(4650)) return;
    // Nothing to step is no step to undo.
    if (profileSel.NumberSet() == 0) return;
    HoldSnapshot();
    for (int i = 0; i < static_cast<int>(sections.size()); ++i) {
        if (i >= profileSel.GetSize() || !profileSel[i]) continue;
        sections[i]->ApplySectionStep(amount);
        profileChanged(i);
    }
    AcceptOperation(SectionRefineLabel);
    FinishOperation(false, 8);
}

void WallObject::DeleteProfileVertices() {
    if (profileSel.NumberSet() == 0) return;
    HoldSnapshot();
    for (int i = 0; i < static_cast<int>(sections.size()); ++i) {
        if (i >= profileSel.GetSize() || !profileSel[i]) continue;
        sections[i]->profile.DeleteSelectedKnots();
        WallCommand(WallCmdRefitSection, i, nullptr, Matrix3());
        profileChanged(i);
    }
    AcceptOperation(DeleteProfileVertexLabel);
    FinishOperation(false, 8);
}
