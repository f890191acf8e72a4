// Editing a wall in the command panel: the construction grid the modify panel keeps hidden until
// the profile level shows it, and the creation defaults taken back from the parameter block.
#include "wall_editing.h"

#include <vector>

#include "assert1.h"
#include "gridhelper.h"
#include "hold.h"
#include "inode.h"
#include "interface.h"
#include "superclass.h"
#include "wall_object.h"

WallEditing wallEditing;

namespace {

// The grid's parameter block: its own, else its first reference that is a parameter block.
IParamBlock* GridBlock(Object* grid) {
    if (auto* block = dynamic_cast<IParamBlock*>(grid->GetParamBlock())) return block;
    for (int i = 0; i < grid->NumRefs(); ++i) {
        ReferenceTarget* ref = grid->GetReference(i);
        if (ref && ref->ClassID() == ParamBlockClassID) return static_cast<IParamBlock*>(ref);
    }
    return nullptr;
}

// A construction grid, hidden, inert and left out of the scene file.
INode* MakeConstructionGrid(IObjParam* ip) {
    theHold.Suspend();
    auto* made = static_cast<Animatable*>(ip->CreateInstance(HelperSuperClass, GridHelperClassID));
    auto* grid = dynamic_cast<Object*>(made);
    INode* node = nullptr;
    if (grid) {
        if (auto* helper = dynamic_cast<GridHelperObject*>(grid)) helper->SetUpGridObject(-1, 1);
        if (IParamBlock* block = GridBlock(grid)) {
            block->SetValue(0, 0, 1000.0f);
            block->SetValue(1, 0, 1000.0f);
        } else {
            assert1(444, "TalvuWall");
        }
        node = ip->CreateObjectNode(grid);
        node->HideNode(1);
        node->SetNodeInert(1);
        node->SetTemporaryNode(1);
    }
    theHold.Resume();
    return node;
}

// Forgets the grid node when the scene deletes it: a new or loaded scene deletes every node, and
// a node made later may take the old one's address.
class GridWatch : public ReferenceMaker {
public:
    SClass_ID SuperClassID() override { return ReferenceRecordSuperClass; }
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int) override { return node; }
    void SetReference(int, RefTargetHandle target) override { node = static_cast<INode*>(target); }
    RefResult NotifyRefChanged(Interval, RefTargetHandle target, PartID&, RefMessage message) override {
        if (message == REFMSG_TARGET_DELETED && target == node) wallEditing.gridNode = nullptr;
        return REF_SUCCEED;
    }

private:
    INode* node = nullptr;
};

// A node that goes takes the watch off its dependents, so at exit the watch holds no node that
// is gone.
GridWatch gridWatch;

void SetGridNode(INode* node) {
    wallEditing.gridNode = node;
    gridWatch.ReplaceReference(0, node);
}

INode* GridNode(Interface*) {
    return wallEditing.gridNode;
}

}  // namespace

void WallObject::BeginEditParams(IObjParam* ip, ULONG flags, Animatable*) {
    wallEditing.wall = this;
    wallEditing.ip = ip;
    if (flags & BEGIN_EDIT_CREATE) return;
    if (!GridNode(ip)) SetGridNode(MakeConstructionGrid(ip));
    level = 0;
}

void WallObject::EndEditParams(IObjParam* ip, ULONG flags, Animatable*) {
    wallEditing.wall = nullptr;
    ClearAFlag(A_OBJ_CREATING);
    if ((flags & END_EDIT_REMOVEUI) && GridNode(ip)) {
        theHold.Suspend();
        ip->DeleteNode(wallEditing.gridNode, 0, 0);
        theHold.Resume();
        SetGridNode(nullptr);
    }
    if (paramBlock) {
        const TimeValue t = ip->GetTime();
        wallCreationDefaults.width = paramBlock->GetFloat(WallParamWidth, t);
        wallCreationDefaults.height = paramBlock->GetFloat(WallParamHeight, t);
        wallCreationDefaults.justification = paramBlock->GetInt(WallParamJustification, t);
        genMapping = paramBlock->GetInt(WallParamMapping, t) ? 1 : 0;
    }
    wallEditing.ip = nullptr;
}

void WallObject::HideConstructionGrid(Interface* ip) {
    INode* grid = GridNode(ip);
    if (!grid || grid->IsNodeHidden(0, 0)) return;
    theHold.Suspend();
    grid->HideNode(1);
    grid->SetNodeInert(1);
    level = 0;
    ip->SetActiveGrid(nullptr);
    theHold.Resume();
}

void WallObject::proc(Interface* ip) {
    INode* grid = GridNode(ip);
    if (level == 3 && grid && ip->NodeGridState(grid) == 0) {
        theHold.Suspend();
        grid->HideNode(0);
        ip->SetActiveGrid(grid);
        theHold.Resume();
    } else if (level == -1) {
        level = 0;
        for (INode* n : ip->AllNodes())
            if (n->GetObjectRef() == this) insertManager->BindNode(n, false);
    }
    ip->UnregisterRedrawCallback(this);
}
