// Editing a wall in the command panel: the create panel's Parameters and Keyboard Entry rollups,
// the modify panel's page of the level and the construction grid it keeps hidden until the
// profile level shows it, and the creation defaults taken back from the parameter block.
#include "wall_editing.h"

#include <vector>

#include "assert1.h"
#include "find_node_of_object.h"
#include "gridhelper.h"
#include "hold.h"
#include "inode.h"
#include "interface.h"
#include "iparamm.h"
#include "superclass.h"
#include "talvuwall.h"
#include "wall_command_modes.h"
#include "wall_keyboard_entry.h"
#include "wall_object.h"
#include "wall_pick_modes.h"
#include "wall_rollup_controls.h"
#include "wall_transform_modes.h"

WallEditing wallEditing;

namespace {

constexpr int KeyboardEntryDialog = 175;
constexpr int ParametersDialog = 177;
constexpr int KeyboardEntryTitle = 5;
constexpr int ParametersTitle = 4;

// The Parameters rollup: the creation defaults of the parameter block.
const int justificationButtons[] = {1002, 1003, 1006};
ParamUIDesc parameterRows[] = {
    ParamUIDesc(WallParamWidth, EDITTYPE_UNIVERSE, 1007, 1008, 0.01f, 100000.0f, 0.1f),
    ParamUIDesc(WallParamHeight, EDITTYPE_UNIVERSE, 1001, 1004, 0.01f, 100000.0f, 0.1f),
    ParamUIDesc(WallParamJustification, TYPE_RADIO, justificationButtons, 3),
    ParamUIDesc(WallParamMapping, TYPE_SINGLECHEKBOX, 1028),
};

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

void OpenCreatePanel(WallObject* wall, IObjParam* ip) {
    wallEditing.keyboardMap =
        CreateCPParamMap(nullptr, 0, wall, ip, ModuleHandle(), MAKEINTRESOURCE(KeyboardEntryDialog),
                         LoadResText(KeyboardEntryTitle), 1, new WallKeyboardEntryProc);
    wallEditing.parametersMap = CreateCPParamMap(parameterRows, WallParamCount, wall->paramBlock, ip, ModuleHandle(),
                                                 MAKEINTRESOURCE(ParametersDialog), LoadResText(ParametersTitle), 0);
}

void CloseCreatePanel() {
    for (IParamMap** map : {&wallEditing.parametersMap, &wallEditing.keyboardMap}) {
        if (*map) DestroyCPParamMap(*map);
        *map = nullptr;
    }
}

}  // namespace

void ForgetEditedWall(WallObject* wall) {
    Interface* ip = GetCOREInterface();
    if (wallEditing.levelRollup && PageWall(wallEditing.levelRollup) == wall && ip) wall->HideLevelRollup(ip);
    if (wallEditing.keyboardMap && wallEditing.keyboardMap->GetParamBlock() == static_cast<IParamArray*>(wall))
        CloseCreatePanel();
    if (AttachingWall() == wall) EndAttachModes();
    if (wallEditing.wall != wall) return;
    wallEditing.wall = nullptr;
    FreeTransformModes();
    delete wallEditing.modes;
    wallEditing.modes = nullptr;
}

IParamBlock* ConstructionGridBlock() {
    INode* node = wallEditing.gridNode;
    Object* grid = node ? node->GetObjectRef() : nullptr;
    return grid ? GridBlock(grid) : nullptr;
}

void WallObject::BeginEditParams(IObjParam* ip, ULONG flags, Animatable*) {
    wallEditing.wall = this;
    wallEditing.ip = ip;
    if (flags & BEGIN_EDIT_CREATE) {
        if (!wallEditing.parametersMap) {
            OpenCreatePanel(this, ip);
            return;
        }
        // The create panel's rollups stayed open from the wall edited before.
        if (wallEditing.keyboardMap) wallEditing.keyboardMap->BindBlock(this);
        wallEditing.parametersMap->BindBlock(paramBlock);
        return;
    }
    // The modify panel never shows the create panel's rollups, even when their end was not asked.
    CloseCreatePanel();
    if (paramBlock) wallCreationDefaults.justification = paramBlock->GetInt(WallParamJustification, ip->GetTime());
    NotifyDependents(Interval(ip->GetTime(), ip->GetTime()), PART_ALL, REFMSG_BEGIN_MODIFY_PARAMS, NOTIFY_ALL, 1);
    if (!GridNode(ip)) SetGridNode(MakeConstructionGrid(ip));
    level = 0;
    delete wallEditing.modes;
    wallEditing.modes = new WallModes(this);
    MakeTransformModes(this, ip);
    BeginAttachModes(this);
    ShowLevelRollup(ip);
}

void WallObject::EndEditParams(IObjParam* ip, ULONG flags, Animatable*) {
    EndAttachModes();
    wallEditing.wall = nullptr;
    FreeTransformModes();
    delete wallEditing.modes;
    wallEditing.modes = nullptr;
    if (TestAFlag(A_OBJ_CREATING) && wallEditing.keyboardEntryInProgress && points.size() >= 2) {
        // A wall typed in and not finished yet is finished about its centre, on its own node; a
        // single point would be an empty wall, which the Keyboard Entry's end gives up.
        const Point3 c = CentrePoints();
        ip->SetNodeTransformInPlane(TransMatrix(c));
        if (INode* node = FindNodeOfObject(this)) insertManager->BindNode(node, false);
        ResetAndRebuild();
        theHold.SuperAccept("Create");
    }
    ClearAFlag(A_OBJ_CREATING);
    if (flags & END_EDIT_REMOVEUI) {
        CloseCreatePanel();
        if (GridNode(ip)) {
            theHold.Suspend();
            ip->DeleteNode(wallEditing.gridNode, 0, 0);
            theHold.Resume();
            SetGridNode(nullptr);
        }
        if (wallEditing.levelRollup) {
            HideLevelRollup(ip);
            NotifyDependents(Interval(ip->GetTime(), ip->GetTime()), PART_ALL, REFMSG_END_MODIFY_PARAMS, NOTIFY_ALL, 1);
        }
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

void WallObject::FollowGrid(int section) {
    Interface* ip = GetCOREInterface();
    INode* grid = GridNode(ip);
    if (level < 3 || !grid) return;
    theHold.Suspend();
    if (WallSection* s = SectionAt(section)) {
        const TimeValue t = ip->GetTime();
        INode* node = FindNodeOfObject(this);
        grid->SetNodeTM(t, node ? s->profile.planeMatrix * node->GetObjectTransform(t) : s->profile.planeMatrix);
        grid->HideNode(0);
        ip->SetActiveGrid(grid);
    } else {
        grid->HideNode(1);
        ip->SetActiveGrid(nullptr);
    }
    theHold.Resume();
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
        insertManager->BindNode(FindNodeOfObject(this), false);
    }
    ip->UnregisterRedrawCallback(this);
}
