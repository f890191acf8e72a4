// The frame every editing operation shares: the single-node guard, the hold with its snapshot,
// and the notification and redraw that close it.
#include "assert1.h"
#include "hold.h"
#include "interface.h"
#include "tab.h"
#include "talvuwall.h"
#include "wall_object.h"
#include "wall_restore.h"

bool WallObject::SingleNodeGuard(int line) {
    Interface* ip = GetCOREInterface();
    Tab<INode*> nodes;
    if (ip) ip->GetEditedNodes(nodes);
    if (nodes.Count() == 1) return true;
    assert1(line, "TalvuWall");
    return false;
}

void WallObject::HoldSnapshot() {
    if (!theHold.Holding()) theHold.Begin();
    if (theHold.Holding()) theHold.Put(new WallRestore(this));
}

void WallObject::AcceptOperation(int label) {
    theHold.Accept(LoadResText(label));
}

void WallObject::FinishOperation(bool rebuild, DWORD redrawFlags) {
    if (rebuild) WallCommand(WallCmdRebuild, -1, nullptr, Matrix3());
    meshValid.SetEmpty();
    NotifyDependents(ForeverInterval, PART_GEOM, REFMSG_CHANGE, NOTIFY_ALL, 1);
    if (Interface* ip = GetCOREInterface()) ip->RedrawViewports(ip->GetTime(), redrawFlags);
}
