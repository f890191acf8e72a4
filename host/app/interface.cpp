#include "interface.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <unordered_set>

#include "cameraobject.h"
#include "classdesc.h"
#include "coreinterface.h"
#include "creation.h"
#include "hold.h"
#include "hostclasses.h"
#include "interfacecontrols.h"
#include "interfacestate.h"
#include "notify.h"
#include "scenehooks.h"

namespace {

// The scene-data object that carries the scene's own AppData.
class SceneData : public ReferenceTarget {
public:
    SClass_ID SuperClassID() override { return 0; }
};

Matrix3 LookFrom(const Point3& eye, const Point3& target) {
    Point3 z = Normalize(eye - target);
    Point3 x = Normalize(CrossProd(Point3(0, 0, 1), z));
    Point3 y = CrossProd(z, x);
    return Matrix3(x, y, z, target).Inverse();
}

// The node and everything below it, in the scene's order.
std::vector<INode*> NodesBelow(INode* node) {
    std::vector<INode*> out;
    std::vector<INode*> todo{node};
    while (!todo.empty()) {
        INode* n = todo.back();
        todo.pop_back();
        out.push_back(n);
        for (int i = n->ChildCount() - 1; i >= 0; --i) todo.push_back(n->ChildNodeAt(i));
    }
    return out;
}

bool InTree(INode* root, INode* node) {
    for (INode* n = node; n; n = n->GetParentNode())
        if (n == root) return true;
    return false;
}

// Creation or deletion of a node: undo and redo link it in or out; a node left out of the scene
// when the record goes is deleted with everything below it.
class NodeLinkRestore : public RestoreObj {
public:
    NodeLinkRestore(Interface* ip, INode* root, INode* n, INode* p, bool linkedAfter)
        : ip(ip), root(root), node(n), alive(n->AliveToken()), parent(p), parentAlive(p->AliveToken()),
          linkedAfter(linkedAfter) {}
    ~NodeLinkRestore() override {
        if (*alive && !InTree(root, node)) DestroyDetached(node);
    }
    void Restore(int) override { Link(!linkedAfter); }
    void Redo() override { Link(linkedAfter); }
    CStr Description() override { return CStr(linkedAfter ? "Create" : "Delete"); }

    void DestroyDetached(INode* n) { DestroyDetachedIn(ip, n); }
    static void DestroyDetachedIn(Interface* ip, INode* n);
    // Out of a tree that has left the scene.
    static void Unlink(INode* n);

private:
    void Link(bool in);
    Interface* ip;
    INode* root;
    INode* node;
    std::shared_ptr<bool> alive;
    INode* parent;
    std::shared_ptr<bool> parentAlive;
    bool linkedAfter;
};

}  // namespace

// Node links are private to the scene; these helpers reach them through friendship.
struct SceneLinks {
    // A node below one that has left the scene frees no name when it leaves its parent.
    static void Unlink(INode* n, bool freesNames = true) {
        INode* p = n->parent;
        if (!p) return;
        // From the end: a node's children leave it last first when it is destroyed.
        p->children.erase(std::next(std::find(p->children.rbegin(), p->children.rend(), n)).base());
        n->parent = nullptr;
        if (n->scene && freesNames) StateOf(n->scene).nodeNames.Left(n);
        p->NotifyDependents(ForeverInterval, PART_ALL, REFMSG_NODE_LINK);
    }
    static void Link(INode* n, INode* p) {
        if (n->parent || !p) return;
        n->parent = p;
        p->children.push_back(n);
        if (n->scene) {
            IndexNames(StateOf(n->scene).nodeNames, n, n->scene);
            SceneHooks::NodeChanged(n->scene, n);
        }
        p->NotifyDependents(ForeverInterval, PART_ALL, REFMSG_NODE_LINK);
    }
    // A node that comes back (undo of a deletion) brings the names below it. Only the scene's own
    // nodes are entered: they are the ones that tell the index when they are deleted.
    static void IndexNames(NodeNameIndex& index, INode* n, Interface* ip) {
        if (n->scene == ip) index.Add(n);
        for (INode* child : n->children) IndexNames(index, child, ip);
    }
    // The name index, entered again from the tree when the scene has changed wholesale.
    static NodeNameIndex& Names(Interface* ip) {
        NodeNameIndex& index = StateOf(ip).nodeNames;
        if (!index.Stale()) return index;
        index.Restart();
        INode* root = StateOf(ip).root;
        std::vector<INode*> todo(root->children.rbegin(), root->children.rend());
        while (!todo.empty()) {
            INode* n = todo.back();
            todo.pop_back();
            if (n->scene == ip) index.Add(n);
            todo.insert(todo.end(), n->children.rbegin(), n->children.rend());
        }
        return index;
    }
    static void SetScene(INode* n, Interface* ip) { n->scene = ip; }
    static void MarkRoot(INode* n) { n->isRoot = 1; }
    static void SetSelected(INode* n, int on) { n->selected = on; }
};

void NodeLinkRestore::Unlink(INode* n) {
    SceneLinks::Unlink(n, false);
}

void NodeLinkRestore::DestroyDetachedIn(Interface* ip, INode* n) {
    auto alive = n->AliveToken();
    while (*alive && n->ChildCount() > 0) {
        INode* child = n->ChildNodeAt(n->ChildCount() - 1);
        Unlink(child);
        DestroyDetachedIn(ip, child);
    }
    if (*alive) standin::DeleteNodeAndObject(ip, n);
}

void NodeLinkRestore::Link(bool in) {
    if (!*alive) return;
    if (in) {
        if (*parentAlive) SceneLinks::Link(node, parent);
    } else {
        ip->DeselectNode(node);
        SceneLinks::Unlink(node);
    }
}

// ---------------------------------------------------------------------------------------------

namespace {
// A scene loaded or reset is indexed again.
void FollowNodeNames(void* param, int, void*) {
    static_cast<NodeNameIndex*>(param)->Invalidate();
}
constexpr int kNameNotifications[] = {NOTIFY_FILE_POST_OPEN, NOTIFY_SYSTEM_POST_RESET};
void NodeRenaming(Interface* ip, INode* node, const char* newName) {
    StateOf(ip).nodeNames.Renaming(node, newName);
}
void NodeDeleting(Interface* ip, INode* node) {
    StateOf(ip).nodeNames.Deleting(node);
}
}  // namespace

Interface::Interface() : state(std::make_unique<InterfaceState>()) {
    NodeNameHooks::renaming = NodeRenaming;
    NodeNameHooks::deleting = NodeDeleting;
    for (int code : kNameNotifications) RegisterNotification(FollowNodeNames, &state->nodeNames, code);
    state->animRange = Interval(0, 100 * (TicksPerSecond / 30));
    state->root = new INode();
    SceneLinks::MarkRoot(state->root);
    SceneLinks::SetScene(state->root, this);
    state->root->SetNodeName("Scene Root");
    state->sceneData = new SceneData();
    for (int i = 0; i < NumViewports; ++i) state->viewports[i] = new ViewExp();
    // Top, front, left: orthographic, one unit per pixel. The fourth looks down at the origin.
    state->viewports[1]->SetViewTM(Matrix3(Point3(1, 0, 0), Point3(0, 0, -1), Point3(0, 1, 0), Point3()));
    state->viewports[2]->SetViewTM(Matrix3(Point3(0, 0, -1), Point3(-1, 0, 0), Point3(0, 1, 0), Point3()));
    state->viewports[3]->SetViewTM(LookFrom(Point3(300, -300, 300), Point3()));
    state->viewports[3]->SetPerspective(0.785398f, Length(Point3(300, -300, 300)));
    state->active = 0;
}

Interface::~Interface() {
    standin::ResetScene(this);
    for (int code : kNameNotifications) UnRegisterNotification(FollowNodeNames, &state->nodeNames, code);
    delete state->panel;
    delete state->root;
    delete state->sceneData;
    for (ViewExp* v : state->viewports) delete v;
}

namespace {
// The process's one interface, there as soon as the application is loaded. Never destroyed: the
// scene may hold objects of modules that are unloaded before exit.
const bool coreInterfaceInstalled = (InstallCOREInterface(new IObjCreate()), true);
}  // namespace

// The scene's hooks ----------------------------------------------------------------------------

INode* Interface::SceneRoot() {
    return state->root;
}

void Interface::NewScene() {
    standin::ResetScene(this);
}

// Prompt line ----------------------------------------------------------------------------------

void Interface::ShowPrompt(const TCHAR* text) {
    std::string s = text ? text : "";
    if (state->promptStack.empty())
        state->promptStack.push_back(s);
    else
        state->promptStack.back() = s;
    state->prompts.push_back(s);
}

void Interface::PushPrompt(const TCHAR* text) {
    state->promptStack.push_back(text ? text : "");
    state->prompts.push_back(state->promptStack.back());
}

void Interface::PopPrompt() {
    if (!state->promptStack.empty()) state->promptStack.pop_back();
}

void Interface::ShowTimedPrompt(const TCHAR* text, int) {
    state->prompts.push_back(text ? text : "");
}

void Interface::ShowStickyPrompt(const TCHAR* text) {
    state->stickyPrompt = text ? text : "";
    state->stickyShown = true;
    state->prompts.push_back(state->stickyPrompt);
}

void Interface::RemoveStickyPrompt() {
    state->stickyShown = false;
    state->stickyPrompt.clear();
}

// Time -----------------------------------------------------------------------------------------

TimeValue Interface::CurrentTime() {
    return state->now;
}

Interval Interface::GetAnimRange() {
    return state->animRange;
}

int Interface::GetFrameRate() {
    return state->frameRate;
}

void Interface::SetTime(TimeValue t, int redraw) {
    state->now = t;
    if (redraw) RedrawViewports(t);
}

void Interface::SetAnimRange(Interval range) {
    if (!range.Empty() && range.Start() <= range.End()) state->animRange = range;
}

void Interface::SetFrameRate(int rate) {
    if (rate > 0 && rate <= TicksPerSecond && TicksPerSecond % rate == 0) state->frameRate = rate;
}

// Redraws --------------------------------------------------------------------------------------

namespace {

// A camera view looks as the camera does at t: from its place down its local -Z, its field of
// view across the width (the viewport's eye one unit behind its view origin).
void TakeCameraView(ViewExp* view, TimeValue t) {
    INode* node = view->GetViewCamera();
    auto* camera = node ? dynamic_cast<CameraObject*>(node->EvalWorldState(t).obj) : nullptr;
    if (!camera) return;
    Matrix3 tm = node->GetNodeTM(t);
    Matrix3 frame(Normalize(tm.GetRow(0)), Normalize(tm.GetRow(1)), Normalize(tm.GetRow(2)), tm.GetTrans());
    view->SetViewTM(Inverse(frame) * TransMatrix(Point3(0, 0, 1)));
    view->SetPerspective(camera->GetFOV(t), 1.0f);
}

std::vector<INode*> NodesToRedraw(InterfaceState& state, std::size_t changes) {
    // Each changed node still in the scene once, in the order of its first change, followed by
    // the nodes below it.
    std::vector<INode*> nodes;
    std::unordered_set<INode*> taken;
    for (std::size_t i = 0; i < changes; ++i) {
        auto [node, alive] = state.changedNodes[i];
        if (!*alive || taken.count(node) || !InTree(state.root, node) || node == state.root) continue;
        for (INode* n : NodesBelow(node))
            if (taken.insert(n).second) nodes.push_back(n);
    }
    return nodes;
}

}  // namespace

void Interface::NodeChanged(INode* node) {
    // Past this many changes between two redraws, displaying every node is the cheaper way.
    constexpr std::size_t kMostChanges = 4096;
    if (state->redrawAll) return;
    auto& changed = state->changedNodes;
    // A node gone before may have left its address to this one.
    if (!changed.empty() && changed.back().first == node && *changed.back().second) return;
    if (changed.size() >= kMostChanges) {
        state->redrawAll = true;
        changed.clear();
        return;
    }
    changed.emplace_back(node, node->AliveToken());
}

void Interface::RedrawViewports(TimeValue t, DWORD flags, ReferenceTarget*) {
    const bool all = state->redrawAll || t != state->drawnAt;
    state->redrawAll = false;
    state->drawnAt = t;
    if (all) state->changedNodes.clear();
    // A display may add or delete nodes (a stair makes its rail paths when it builds), so each
    // node is checked to be alive before it is drawn, and what changes while one viewport draws
    // is drawn in the next ones; what changes while the last one draws waits for the next redraw.
    std::size_t drawn = 0;
    for (ViewExp* vp : state->viewports) {
        TakeCameraView(vp, t);
        drawn = state->changedNodes.size();
        // Too many changes while an earlier viewport drew make this one draw everything too.
        std::vector<INode*> nodes = all || state->redrawAll ? AllNodes() : NodesToRedraw(*state, drawn);
        std::vector<std::shared_ptr<bool>> alive;
        for (INode* n : nodes) alive.push_back(n->AliveToken());
        for (size_t i = 0; i < nodes.size(); ++i) {
            if (!*alive[i] || nodes[i]->IsNodeHidden()) continue;
            Object* obj = nodes[i]->GetNodeObject();
            if (!obj) continue;
            // Each node starts in its own colour, whatever the node drawn before it left.
            const DWORD wire = nodes[i]->GetWireColor();
            vp->getGW()->setColor(LINE_COLOR, nodes[i]->IsFrozen()
                                                  ? FrozenColour()
                                                  : Point3(GetRValue(wire), GetGValue(wire), GetBValue(wire)) / 255.0f);
            obj->Display(t, nodes[i], vp, static_cast<int>(flags));
        }
    }
    if (!state->redrawAll) {
        auto& changed = state->changedNodes;
        changed.erase(changed.begin(), changed.begin() + std::min(drawn, changed.size()));
    }
    ++state->redraws;
    state->lastRedrawFlags = flags;
    std::vector<RedrawCallback*> callbacks = state->redrawCallbacks;
    for (RedrawCallback* cb : callbacks)
        if (std::find(state->redrawCallbacks.begin(), state->redrawCallbacks.end(), cb) != state->redrawCallbacks.end())
            cb->proc(this);
}

void Interface::ForceFullRedraw(int) {
    state->redrawAll = true;
    RedrawViewports(state->now);
}

void Interface::FlagNodeForeground(TimeValue t, int on) {
    state->foregroundFlags.push_back({t, on});
}

void Interface::RegisterRedrawCallback(RedrawCallback* cb) {
    if (cb &&
        std::find(state->redrawCallbacks.begin(), state->redrawCallbacks.end(), cb) == state->redrawCallbacks.end())
        state->redrawCallbacks.push_back(cb);
}

void Interface::UnregisterRedrawCallback(RedrawCallback* cb) {
    auto it = std::find(state->redrawCallbacks.begin(), state->redrawCallbacks.end(), cb);
    if (it != state->redrawCallbacks.end()) state->redrawCallbacks.erase(it);
}

// Nodes ----------------------------------------------------------------------------------------

std::vector<INode*> Interface::AllNodes() {
    std::vector<INode*> out = NodesBelow(state->root);
    out.erase(out.begin());
    return out;
}

CStr Interface::MakeUniqueNodeName(const TCHAR* base) {
    return CStr(SceneLinks::Names(this).UniqueName(base ? base : "", state->root));
}

INode* Interface::GetINodeByName(const TCHAR* name) {
    return name ? SceneLinks::Names(this).Find(name, state->root) : nullptr;
}

INode* Interface::CreateObjectNode(Object* obj) {
    auto* node = new INode();
    SceneLinks::SetScene(node, this);
    if (obj) node->MakeRefByID(ForeverInterval, 0, obj);
    node->name = MakeUniqueNodeName(obj ? obj->GetObjectName() : "Node").str();
    SceneLinks::Link(node, state->root);
    if (theHold.Holding()) theHold.Put(new NodeLinkRestore(this, state->root, node, state->root, true));
    BroadcastNotification(NOTIFY_SCENE_ADDED_NODE, node);
    return node;
}

void Interface::DeleteSceneNode(INode* node, int redraw) {
    if (!node || node->IsRootNode() || node->scene != this || !InTree(state->root, node)) return;
    BroadcastNotification(NOTIFY_SCENE_PRE_DELETED_NODE, node);
    if (theHold.Holding()) {
        INode* parent = node->GetParentNode();
        for (INode* n : NodesBelow(node)) DeselectNode(n);
        SceneLinks::Unlink(node);
        theHold.Put(new NodeLinkRestore(this, state->root, node, parent, false));
    } else {
        NodeDeleted(node);
    }
    if (redraw) RedrawViewports(state->now);
}

void Interface::NodeDeleted(INode* node) {
    if (!InTree(state->root, node) || node->deleting) return;
    auto alive = node->AliveToken();
    while (*alive && node->ChildCount() > 0) state->root->AttachChild(node->ChildNodeAt(0), 1);
    if (!*alive) return;
    DeselectNode(node);
    SceneLinks::Unlink(node);
    standin::DeleteNodeAndObject(this, node);
}

void standin::DeleteNodeAndObject(Interface* ip, INode* node) {
    for (ViewExp* v : StateOf(ip).viewports)
        if (v->GetViewCamera() == node) v->SetViewCamera(nullptr);
    if (StateOf(ip).activeGrid == node) StateOf(ip).activeGrid = nullptr;
    // A node still in the tree first gives its children to the root and leaves its parent.
    if (node->GetParentNode()) {
        SceneHooks::NodeDeleted(ip, node);
        return;
    }
    Object* obj = node->GetNodeObject();
    std::shared_ptr<bool> objAlive = obj ? obj->AliveToken() : nullptr;
    node->DeleteMe();
    if (!obj || !*objAlive) return;
    for (ReferenceMaker* m : obj->Dependents())
        if (dynamic_cast<INode*>(m)) return;  // another node shows the same object
    if (standin::CreationKeeps(obj)) return;  // still the one being made
    obj->DeleteMe();
}

void Interface::SetActiveGrid(INode* node) {
    state->activeGrid = node;
}

INode* Interface::GetActiveGrid() {
    return state->activeGrid;
}

int Interface::NodeGridState(INode* node) {
    return node && node == state->activeGrid ? 1 : 0;
}

INode* Interface::RootNode() {
    ++state->tempNodes;
    return state->root;
}

void Interface::ReleaseTempNode(INode* node) {
    if (node && state->tempNodes > 0) --state->tempNodes;
}

// Selection ------------------------------------------------------------------------------------

int Interface::SelectedNodeCount() {
    return static_cast<int>(state->selection.size());
}

INode* Interface::GetSelectedNode(int i) {
    return i >= 0 && i < SelectedNodeCount() ? state->selection[i] : nullptr;
}

void Interface::SelectNode(INode* node, int clearSelection) {
    if (clearSelection) ClearNodeSelection(0);
    if (!node || node->IsRootNode() || node->Selected()) return;
    state->selection.push_back(node);
    SceneLinks::SetSelected(node, 1);
    // What other nodes draw may follow this one's selection (a helper's volumes): all are drawn.
    state->redrawAll = true;
    node->NotifyDependents(ForeverInterval, PART_SELECT, REFMSG_NODE_SELECTION);
    BroadcastNotification(NOTIFY_SELECTIONSET_CHANGED);
}

void Interface::DeselectNode(INode* node) {
    auto it = std::find(state->selection.begin(), state->selection.end(), node);
    if (it == state->selection.end()) return;
    state->selection.erase(it);
    SceneLinks::SetSelected(node, 0);
    state->redrawAll = true;
    node->NotifyDependents(ForeverInterval, PART_SELECT, REFMSG_NODE_SELECTION);
    BroadcastNotification(NOTIFY_SELECTIONSET_CHANGED);
}

void Interface::ClearNodeSelection(int) {
    while (!state->selection.empty()) DeselectNode(state->selection.back());
}

int Interface::GetEditedNodes(Tab<INode*>& nodes) {
    nodes.ZeroCount();
    for (INode* n : state->selection) nodes.Append(1, &n);
    return nodes.Count();
}

// Viewports ------------------------------------------------------------------------------------

ViewExp* Interface::GetActiveViewport() {
    return GetViewport(state->active);
}

ViewExp* Interface::GetViewport(int i) {
    if (i < 0 || i >= NumViewports) return nullptr;
    state->MakeViewportWindows(MainWindow());
    ++state->viewportsOut;
    TakeCameraView(state->viewports[i], CurrentTime());
    return state->viewports[i];
}

void Interface::ReleaseViewport(ViewExp* vpt) {
    if (vpt && state->viewportsOut > 0) --state->viewportsOut;
}

// Command modes --------------------------------------------------------------------------------

namespace {
// A change of the current mode ends the mouse cycle and drops the procedure the host kept.
void ForgetMouse(InterfaceState& state) {
    state.mouseProc = nullptr;
    state.mouseMode = nullptr;
    state.cycleClicks = -1;
}

void ChangeForeground(IObjParam* ip, CommandMode* mode, CommandMode* previous) {
    ChangeForegroundCallback* fg = mode->ChangeFGProc();
    if (!fg || !mode->ChangeFG(previous)) return;
    fg->callback(ip->CurrentTime(), ip);
    fg->Validate();
}
}  // namespace

void Interface::PushCommandMode(CommandMode* mode) {
    if (!mode) return;
    CommandMode* previous = GetCommandMode();
    ForgetMouse(*state);
    state->modes.push_back(mode);
    mode->EnterMode();
    ChangeForeground(static_cast<IObjParam*>(this), mode, previous);
}

void Interface::PopCommandMode() {
    if (state->modes.empty()) return;
    CommandMode* mode = state->modes.back();
    ForgetMouse(*state);
    state->modes.pop_back();
    mode->ExitMode();
}

void Interface::SetCommandMode(CommandMode* mode) {
    while (!state->modes.empty()) PopCommandMode();
    PushCommandMode(mode);
}

void Interface::RemoveCommandMode(CommandMode* mode) {
    auto it = std::find(state->modes.begin(), state->modes.end(), mode);
    if (it == state->modes.end()) return;
    if (mode == GetCommandMode()) ForgetMouse(*state);
    state->modes.erase(it);
    mode->ExitMode();
}

CommandMode* Interface::GetCommandMode() {
    return state->modes.empty() ? nullptr : state->modes.back();
}

int Interface::GetCommandStackSize() {
    return static_cast<int>(state->modes.size());
}

LogSys* Interface::Log() {
    return GetSystemLog();
}

// Progress -------------------------------------------------------------------------------------

int Interface::ProgressStart(const TCHAR* title, int) {
    state->progressOn = 1;
    state->cancel = 0;
    state->progress.clear();
    state->prompts.push_back(title ? title : "");
    return 1;
}

void Interface::ProgressUpdate(int percent, int, const TCHAR*) {
    if (state->progressOn) state->progress.push_back(std::clamp(percent, 0, 100));
}

void Interface::ProgressEnd() {
    state->progressOn = 0;
}

int Interface::GetCancel() {
    return state->cancel;
}

void Interface::SetCancel(int value) {
    state->cancel = value;
}

// Sub-object transforms ------------------------------------------------------------------------

int Interface::UseLocalSubObjectFrame() {
    return state->localSubObjectFrame;
}

// Classes --------------------------------------------------------------------------------------

void* Interface::CreateInstance(SClass_ID superClass, Class_ID classId) {
    if (ReferenceTarget* own = CreateHostClassInstance(superClass, classId)) return static_cast<Animatable*>(own);
    PluginClassDescriptor* cd = standin::FindClass(this, superClass, classId);
    return cd ? cd->CreateInstanceForHost(FALSE) : nullptr;
}

// Undo -----------------------------------------------------------------------------------------

int Interface::Undo() {
    int done = theHold.Undo();
    if (done) RedrawViewports(state->now);
    return done;
}

int Interface::Redo() {
    int done = theHold.Redo();
    if (done) RedrawViewports(state->now);
    return done;
}

// The scene ------------------------------------------------------------------------------------

Animatable* Interface::GetSceneData() {
    return state->sceneData;
}

void standin::ResetScene(Interface* ip) {
    InterfaceState* state = &StateOf(ip);
    // A creation still going ends first, while its node is in the scene.
    standin::EndCreation(static_cast<IObjParam*>(ip));
    theHold.Reset();
    ip->ClearNodeSelection(0);
    // Every name goes: the index need not free them one by one.
    state->nodeNames.Invalidate();
    while (state->root->ChildCount() > 0) {
        INode* n = state->root->ChildNodeAt(state->root->ChildCount() - 1);
        SceneLinks::Unlink(n);
        NodeLinkRestore::DestroyDetachedIn(ip, n);
    }
    state->sceneData->ClearAllAppData();
    state->sceneFileName.clear();
    state->saveRequired = 0;
    state->now = 0;
    state->animRange = Interval(0, 100 * (TicksPerSecond / 30));
    state->frameRate = 30;
    ip->ExitToStandardMode(1);
    state->edited = nullptr;
    state->creationNode = nullptr;
    state->selectionCrossing = 1;
    state->subObjectLevel = 0;
    state->transformModes = XFormModes();
    state->transformButtons.clear();
    state->transformActive.clear();
    for (ViewExp* v : state->viewports) v->SetViewCamera(nullptr);
    ip->CloseCurrentRenderer();
    state->renderSettings = RenderSettings{};
    BroadcastNotification(NOTIFY_SYSTEM_POST_RESET);
}

void standin::AbandonScene(Interface* ip) {
    InterfaceState* state = &StateOf(ip);
    static std::vector<INode*>* graveyard = new std::vector<INode*>();
    theHold.Abandon();
    state->selection.clear();
    while (state->root->ChildCount() > 0) {
        INode* n = state->root->ChildNodeAt(state->root->ChildCount() - 1);
        SceneLinks::Unlink(n);
        graveyard->push_back(n);
    }
    state->now = 0;
    state->animRange = Interval(0, 100 * (TicksPerSecond / 30));
    state->frameRate = 30;
    state->modes.clear();
    // The creation command goes unended, with the object it holds: its module may be gone.
    static_cast<void>(state->creationMode.release());
    state->edited = nullptr;
    state->creationNode = nullptr;
}

InterfaceState& StateOf(Interface* ip) {
    return *ip->state;
}
