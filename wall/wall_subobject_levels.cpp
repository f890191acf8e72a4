// The wall's sub-object levels as the host switches them (the modes offered, the Delete-key user,
// the profile level's construction grid and the level's page) and the start, finish and cancel of
// a drag of the selection.
#include "hold.h"
#include "inode.h"
#include "interface.h"
#include "wall_editing.h"
#include "wall_object.h"
#include "wall_transform_modes.h"
#include "windows.h"

namespace {

constexpr RefMessage TransformStartedMessage = 271;
constexpr RefMessage TransformEndedMessage = 272;
constexpr DWORD LevelRedraw = 8;

void TellTransformActive(int active) {
    if (Interface* ip = GetCOREInterface()) ip->SetTransformActive(active);
}

}  // namespace

void WallObject::ActivateSubobjSel(int newLevel, XFormModes& modes) {
    level = newLevel;
    savedLevel = newLevel;
    Interface* ip = GetCOREInterface();
    INode* grid = wallEditing.gridNode;
    if (grid && !grid->IsNodeHidden(0, 0) && newLevel != 3) {
        theHold.Suspend();
        grid->HideNode(1);
        ip->SetActiveGrid(nullptr);
        theHold.Resume();
    }
    if (WallTransformModes* offered = CurrentTransformModes()) offered->Offer(newLevel, modes);
    if (newLevel == 3) {
        bool any = false;
        for (int s = 0; s < profileSel.GetSize() && s < static_cast<int>(sections.size()); ++s) {
            if (!profileSel[s]) continue;
            FollowGrid(s);
            any = true;
        }
        if (!any) FollowGrid(-1);
    }
    // Only the modify panel shows the level's page.
    if (wallEditing.wall == this) ShowLevelRollup(ip);
    ip->RedrawViewports(ip->GetTime(), LevelRedraw);
}

void WallObject::SubObjectTransformStart(TimeValue) {
    TellTransformActive(1);
    if ((GetKeyState(VK_SHIFT) & 0x8000) && level == 2 && !handleHit) {
        // The copy is part of the drag's step: the detach accepts into this hold, not the drag's.
        theHold.Begin();
        if (!DetachSegments(true, true, false, true, "")) theHold.Accept("");
    }
    NotifyDependents(ForeverInterval, 0, TransformStartedMessage, NOTIFY_ALL, 1);
}

void WallObject::SubObjectTransformFinish(TimeValue t) {
    if (level != 1) {
        SubObjectTransformCancel(t);
        return;
    }
    // The weld rebuilds and notifies as the end of every drag does.
    TellTransformActive(0);
    WeldMovedPoints();
}

void WallObject::SubObjectTransformCancel(TimeValue) {
    TellTransformActive(0);
    WallCommand(WallCmdRebuild, -1, nullptr, Matrix3());
    NotifyDependents(ForeverInterval, 0, TransformEndedMessage, NOTIFY_ALL, 1);
    FinishOperation(false, LevelRedraw);
}
