/*
 * Runs the scene and the editing state around it: the node tree, selection, viewports, prompts,
 * command modes and progress. Creating a node links it under the root and, while theHold is
 * recording, files a NodeLinkRestore. Deleting one while recording only unlinks it, and the record
 * keeps it; otherwise it is destroyed at once. The selection and the records hold raw pointers, so
 * a node is deselected before it leaves the tree, and alive tokens are checked after calls that
 * may destroy something.
 */
#include "interface.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "classdesc.h"
#include "hold.h"
#include "hostclasses.h"
#include "notify.h"

namespace {

// The scene-data object that carries the scene's own AppData.
class SceneData : public ReferenceTarget {
public:
    SClass_ID SuperClassID() override { return 0; }
};

// Builds the viewer's axes at the target and inverts them, giving a world-to-view matrix with the
// target at the origin. For eye (300, -300, 300), x comes out as (0.707, 0.707, 0), so the horizon
// is level. The eye can't be straight above or below the target, where the cross product with the
// up axis is zero.
Matrix3 LookFrom(const Point3& eye, const Point3& target) {
    Point3 z = Normalize(eye - target);
    Point3 x = Normalize(CrossProd(Point3(0, 0, 1), z));
    Point3 y = CrossProd(z, x);
    return Matrix3(x, y, z, target).Inverse();
}

// Walks up the parents, so the root counts as being in its own tree and a null node doesn't.
bool InTree(INode* root, INode* node) {
    for (INode* n = node; n; n = n->GetParentNode())
        if (n == root) return true;
    return false;
}

// Creation or deletion of a node: undo and redo link it in or out; a node left out of the scene
// when the record goes is deleted with everything below it.
class NodeLinkRestore : public RestoreObj {
public:
    // Both nodes are held as raw pointers with their tokens, because either may be destroyed while
    // the record waits on a stack. linkedAfter is true for a creation and false for a deletion.
    NodeLinkRestore(Interface* ip, INode* root, INode* n, INode* p, bool linkedAfter)
        : ip(ip), root(root), node(n), alive(n->AliveToken()), parent(p), parentAlive(p->AliveToken()),
          linkedAfter(linkedAfter) {}
    ~NodeLinkRestore() override {
        // Once the record goes, nothing could link a detached node back in, so it is destroyed
        // here. A node in the tree belongs to the scene and is left alone.
        if (*alive && !InTree(root, node)) DestroyDetached(node);
    }
    void Restore(int) override { Link(!linkedAfter); }
    void Redo() override { Link(linkedAfter); }
    CStr Description() override { return CStr(linkedAfter ? "Create" : "Delete"); }

    void DestroyDetached(INode* n) { DestroyDetachedIn(ip, n); }
    static void DestroyDetachedIn(Interface* ip, INode* n);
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
    static void Unlink(INode* n) {
        INode* p = n->parent;
        if (!p) return;
        // Relies on the two links agreeing: a node with a parent is in that parent's child list.
        p->children.erase(std::find(p->children.begin(), p->children.end(), n));
        n->parent = nullptr;
        p->NotifyDependents(ForeverInterval, PART_ALL, REFMSG_NODE_LINK);
    }
    static void Link(INode* n, INode* p) {
        // A node that already has a parent is left where it is, so it can't end up in two child
        // lists.
        if (n->parent || !p) return;
        n->parent = p;
        p->children.push_back(n);
        p->NotifyDependents(ForeverInterval, PART_ALL, REFMSG_NODE_LINK);
    }
    static void SetScene(INode* n, Interface* ip) { n->scene = ip; }
    static void MarkRoot(INode* n) { n->isRoot = 1; }
    static void SetSelected(INode* n, int on) { n->selected = on; }
};

void NodeLinkRestore::Unlink(INode* n) { SceneLinks::Unlink(n); }

void NodeLinkRestore::DestroyDetachedIn(Interface* ip, INode* n) {
    auto alive = n->AliveToken();
    // Children go first, from the last one back. The token is tested each time round because
    // destroying a child may destroy this node too.
    while (*alive && n->ChildCount() > 0) {
        INode* child = n->ChildNodeAt(n->ChildCount() - 1);
        // Needed before the recursion: DeleteNodeAndObject hands a node with a parent to
        // NodeDeleted, which does nothing outside the scene's tree.
        Unlink(child);
        DestroyDetachedIn(ip, child);
    }
    if (*alive) ip->DeleteNodeAndObject(n);
}

void NodeLinkRestore::Link(bool in) {
    if (!*alive) return;
    if (in) {
        // Undo may outlive the parent; the node then stays detached and goes with its record.
        if (*parentAlive) SceneLinks::Link(node, parent);
    } else {
        // Comes before unlinking so that the selection never lists a node outside the tree.
        ip->DeselectNode(node);
        SceneLinks::Unlink(node);
    }
}

// ---------------------------------------------------------------------------------------------

Interface::Interface() : animRange(0, 100 * (TicksPerSecond / 30)) {
    root = new INode();
    SceneLinks::MarkRoot(root);
    SceneLinks::SetScene(root, this);
    root->SetNodeName("Scene Root");
    sceneData = new SceneData();
    for (int i = 0; i < NumViewports; ++i) viewports[i] = new ViewExp();
    // Top, front, left: orthographic, one unit per pixel. The fourth looks down at the origin.
    viewports[1]->SetViewTM(Matrix3(Point3(1, 0, 0), Point3(0, 0, -1), Point3(0, 1, 0), Point3()));
    // World Y runs to the left and Z upwards: the point (0, 5, 2) appears at (-5, 2).
    viewports[2]->SetViewTM(Matrix3(Point3(0, 0, -1), Point3(-1, 0, 0), Point3(0, 1, 0), Point3()));
    viewports[3]->SetViewTM(LookFrom(Point3(300, -300, 300), Point3()));
    viewports[3]->SetPerspective(0.785398f, Length(Point3(300, -300, 300)));
    active = 0;
}

Interface::~Interface() {
    // Must come first, since it works through the root and the scene data deleted below.
    ResetScene();
    delete panel;
    delete root;
    delete sceneData;
    for (ViewExp* v : viewports) delete v;
}

IObjParam* GetCOREInterface() {
    // Never destroyed: the scene may hold objects of modules that are unloaded before exit.
    static IObjParam* ip = new IObjParam();
    return ip;
}

// Prompt line ----------------------------------------------------------------------------------

void Interface::ShowPrompt(const TCHAR* text) {
    std::string s = text ? text : "";
    // Replaces the top of the prompt stack, whereas PushPrompt adds a level that PopPrompt can
    // remove. The prompts list is separate and logs each text shown.
    if (promptStack.empty())
        promptStack.push_back(s);
    else
        promptStack.back() = s;
    prompts.push_back(s);
}

void Interface::PushPrompt(const TCHAR* text) {
    promptStack.push_back(text ? text : "");
    prompts.push_back(promptStack.back());
}

void Interface::PopPrompt() {
    if (!promptStack.empty()) promptStack.pop_back();
}

// Goes into the log only, so GetPrompt still returns the text that was showing before.
void Interface::ShowTimedPrompt(const TCHAR* text, int) { prompts.push_back(text ? text : ""); }

std::string Interface::GetPrompt() const { return promptStack.empty() ? std::string() : promptStack.back(); }

// Time -----------------------------------------------------------------------------------------

void Interface::SetTime(TimeValue t, int redraw) {
    // Set before the redraw so that redraw callbacks asking for the time see the new one.
    now = t;
    if (redraw) RedrawViewports(t);
}

void Interface::SetAnimRange(Interval range) {
    if (!range.Empty() && range.Start() <= range.End()) animRange = range;
}

void Interface::SetFrameRate(int rate) {
    // The rate must divide the ticks of a second evenly, so that a frame is a whole number of
    // ticks. Other rates are ignored.
    if (rate > 0 && rate <= TicksPerSecond && TicksPerSecond % rate == 0) frameRate = rate;
}

// Redraws --------------------------------------------------------------------------------------

void Interface::RedrawViewports(TimeValue t, DWORD flags, ReferenceTarget*) {
    // A display may add or delete nodes (a stair makes its rail paths when it builds), so each
    // node is checked to be alive before it is drawn.
    for (ViewExp* vp : viewports) {
        // Listed anew for each viewport, so nodes added while drawing one are shown in the next.
        std::vector<INode*> nodes = AllNodes();
        std::vector<std::shared_ptr<bool>> alive;
        for (INode* n : nodes) alive.push_back(n->AliveToken());
        for (size_t i = 0; i < nodes.size(); ++i) {
            if (!*alive[i] || nodes[i]->IsNodeHidden()) continue;
            if (Object* obj = nodes[i]->GetNodeObject()) obj->Display(t, nodes[i], vp, static_cast<int>(flags));
        }
    }
    ++redraws;
    lastRedrawFlags = flags;
    // Works on a copy because a callback may register or unregister others. Each is looked up
    // again before its call, so one removed meanwhile isn't run.
    std::vector<RedrawCallback*> callbacks = redrawCallbacks;
    for (RedrawCallback* cb : callbacks)
        if (std::find(redrawCallbacks.begin(), redrawCallbacks.end(), cb) != redrawCallbacks.end()) cb->proc(this);
}

void Interface::ForceFullRedraw(int) { RedrawViewports(now); }

void Interface::RegisterRedrawCallback(RedrawCallback* cb) {
    // A callback is listed once however often it registers, so a single unregister removes it.
    if (cb && std::find(redrawCallbacks.begin(), redrawCallbacks.end(), cb) == redrawCallbacks.end())
        redrawCallbacks.push_back(cb);
}

void Interface::UnregisterRedrawCallback(RedrawCallback* cb) {
    auto it = std::find(redrawCallbacks.begin(), redrawCallbacks.end(), cb);
    if (it != redrawCallbacks.end()) redrawCallbacks.erase(it);
}

// Nodes ----------------------------------------------------------------------------------------

std::vector<INode*> Interface::AllNodes() {
    // Depth first, parents before children, without the root. Children are pushed in reverse so
    // that they pop in order: a root with A (child B) and C gives A, B, C.
    std::vector<INode*> out;
    std::vector<INode*> todo;
    for (int i = root->ChildCount() - 1; i >= 0; --i) todo.push_back(root->ChildNodeAt(i));
    while (!todo.empty()) {
        INode* n = todo.back();
        todo.pop_back();
        out.push_back(n);
        for (int i = n->ChildCount() - 1; i >= 0; --i) todo.push_back(n->ChildNodeAt(i));
    }
    return out;
}

INode* Interface::FindNodeOfObject(ReferenceTarget* obj) {
    for (INode* n : AllNodes())
        if (n->GetNodeObject() == obj) return n;
    return nullptr;
}

CStr Interface::MakeUniqueNodeName(const TCHAR* base) {
    std::string stem = base ? base : "";
    // A number is added even when the bare name is free. With Box01 taken, "Box" becomes Box02;
    // two digits are only the minimum, so the hundredth is Box100.
    for (int n = 1;; ++n) {
        char digits[16];
        std::snprintf(digits, sizeof digits, "%02d", n);
        std::string candidate = stem + digits;
        if (!GetINodeByName(candidate.c_str())) return CStr(candidate);
    }
}

INode* Interface::GetINodeByName(const TCHAR* name) {
    if (!name) return nullptr;
    for (INode* n : AllNodes())
        if (std::string(n->GetNodeName()) == name) return n;
    return nullptr;
}

INode* Interface::CreateObjectNode(Object* obj) {
    auto* node = new INode();
    SceneLinks::SetScene(node, this);
    if (obj) node->MakeRefByID(ForeverInterval, 0, obj);
    node->name = MakeUniqueNodeName(obj ? obj->GetObjectName() : "Node").str();
    SceneLinks::Link(node, root);
    // Filed after linking, with linkedAfter true: undo unlinks the node and redo puts it back
    // under the root.
    if (theHold.Holding()) theHold.Put(new NodeLinkRestore(this, root, node, root, true));
    BroadcastNotification(NOTIFY_SCENE_ADDED_NODE, node);
    return node;
}

void Interface::DeleteSceneNode(INode* node, int redraw) {
    if (!node || node->IsRootNode() || node->scene != this || !InTree(root, node)) return;
    // Sent while the node is still linked, so listeners can look at its place in the tree.
    BroadcastNotification(NOTIFY_SCENE_PRE_DELETED_NODE, node);
    if (theHold.Holding()) {
        // Read before Unlink clears it; the record needs it to put the node back.
        INode* parent = node->GetParentNode();
        // The whole subtree leaves with the node, so selected descendants are dropped as well.
        // This has to precede Unlink, as AllNodes only reaches linked nodes.
        for (INode* n : AllNodes())
            if (InTree(node, n)) DeselectNode(n);
        SceneLinks::Unlink(node);
        theHold.Put(new NodeLinkRestore(this, root, node, parent, false));
    } else {
        NodeDeleted(node);
    }
    if (redraw) RedrawViewports(now);
}

void Interface::NodeDeleted(INode* node) {
    // The deleting flag stops a second entry for a node whose destruction is already under way.
    if (!InTree(root, node) || node->deleting) return;
    // Moving the children to the root sends notifications that could destroy the node, hence the
    // token.
    auto alive = node->AliveToken();
    while (*alive && node->ChildCount() > 0) root->AttachChild(node->ChildNodeAt(0), 1);
    if (!*alive) return;
    DeselectNode(node);
    // Clears the parent, so that DeleteNodeAndObject goes on to delete the node instead of calling
    // back here.
    SceneLinks::Unlink(node);
    DeleteNodeAndObject(node);
}

void Interface::DeleteNodeAndObject(INode* node) {
    // A node still in the tree first gives its children to the root and leaves its parent.
    if (node->GetParentNode()) {
        NodeDeleted(node);
        return;
    }
    Object* obj = node->GetNodeObject();
    // Taken before the node is deleted, since losing that reference may destroy the object as
    // well.
    std::shared_ptr<bool> objAlive = obj ? obj->AliveToken() : nullptr;
    node->DeleteMe();
    if (!obj || !*objAlive) return;
    // Objects can be shared by several nodes; only the last node to go takes the object with it.
    for (ReferenceMaker* m : obj->Dependents())
        if (dynamic_cast<INode*>(m)) return;  // another node shows the same object
    obj->DeleteMe();
}

// Expects a node already unlinked from the scene; one still in the tree would take NodeDeleted's
// path and its parent link would remain in play.
void Interface::DestroyTree(INode* node) { NodeLinkRestore::DestroyDetachedIn(this, node); }

INode* Interface::RootNode() {
    // Counts nodes handed out, to be matched by ReleaseTempNode, which lowers the count and
    // deletes nothing.
    ++tempNodes;
    return root;
}

void Interface::ReleaseTempNode(INode* node) {
    if (node && tempNodes > 0) --tempNodes;
}

// Selection ------------------------------------------------------------------------------------

int Interface::SelectedNodeCount() { return static_cast<int>(selection.size()); }

INode* Interface::GetSelectedNode(int i) {
    return i >= 0 && i < SelectedNodeCount() ? selection[i] : nullptr;
}

void Interface::SelectNode(INode* node, int clearSelection) {
    // Clearing comes before the Selected test, so choosing one node out of a larger selection
    // leaves just that node. A null node with clearSelection simply clears.
    if (clearSelection) ClearNodeSelection(0);
    if (!node || node->IsRootNode() || node->Selected()) return;
    // The list and the node's own flag change together, before anyone is notified, so listeners
    // find them in agreement.
    selection.push_back(node);
    SceneLinks::SetSelected(node, 1);
    node->NotifyDependents(ForeverInterval, PART_SELECT, REFMSG_NODE_SELECTION);
    BroadcastNotification(NOTIFY_SELECTIONSET_CHANGED);
}

void Interface::DeselectNode(INode* node) {
    auto it = std::find(selection.begin(), selection.end(), node);
    // Unselected nodes are ignored without a notification, so callers needn't check first.
    if (it == selection.end()) return;
    selection.erase(it);
    SceneLinks::SetSelected(node, 0);
    node->NotifyDependents(ForeverInterval, PART_SELECT, REFMSG_NODE_SELECTION);
    BroadcastNotification(NOTIFY_SELECTIONSET_CHANGED);
}

// Each node is deselected in turn, so clearing three sends three selection broadcasts.
void Interface::ClearNodeSelection(int) {
    while (!selection.empty()) DeselectNode(selection.back());
}

int Interface::GetEditedNodes(Tab<INode*>& nodes) {
    nodes.ZeroCount();
    for (INode* n : selection) nodes.Append(1, &n);
    return nodes.Count();
}

// Viewports ------------------------------------------------------------------------------------

ViewExp* Interface::GetActiveViewport() { return GetViewport(active); }

ViewExp* Interface::GetViewport(int i) {
    if (i < 0 || i >= NumViewports) return nullptr;
    // Each successful call is counted and should be paired with ReleaseViewport; GetActiveViewport
    // counts too, as it comes through here.
    ++viewportsOut;
    return viewports[i];
}

void Interface::ReleaseViewport(ViewExp* vpt) {
    if (vpt && viewportsOut > 0) --viewportsOut;
}

void Interface::SetActiveViewport(int i) {
    if (i >= 0 && i < NumViewports) active = i;
}

// Command modes --------------------------------------------------------------------------------

void Interface::PushCommandMode(CommandMode* mode) {
    if (!mode) return;
    // Pushed before EnterMode runs, so GetCommandMode already returns the new mode. The mode
    // beneath isn't told to exit.
    modes.push_back(mode);
    mode->EnterMode();
}

void Interface::PopCommandMode() {
    if (modes.empty()) return;
    CommandMode* mode = modes.back();
    // Removed before ExitMode, so the mode sees the stack without itself.
    modes.pop_back();
    mode->ExitMode();
}

void Interface::SetCommandMode(CommandMode* mode) {
    while (!modes.empty()) PopCommandMode();
    // Passing null leaves no mode active, as the stack has just been emptied.
    PushCommandMode(mode);
}

void Interface::RemoveCommandMode(CommandMode* mode) {
    // Takes a mode out from anywhere in the stack; those above it stay and are not re-entered.
    auto it = std::find(modes.begin(), modes.end(), mode);
    if (it == modes.end()) return;
    modes.erase(it);
    mode->ExitMode();
}

CommandMode* Interface::GetCommandMode() { return modes.empty() ? nullptr : modes.back(); }

LogSys* Interface::Log() { return GetSystemLog(); }

// Progress -------------------------------------------------------------------------------------

int Interface::ProgressStart(const TCHAR* title, int) {
    progressOn = 1;
    cancel = 0;
    progress.clear();
    prompts.push_back(title ? title : "");
    return 1;
}

void Interface::ProgressUpdate(int percent, int, const TCHAR*) {
    // Reports outside a start and end pair are dropped; 130 is recorded as 100.
    if (progressOn) progress.push_back(std::clamp(percent, 0, 100));
}

void Interface::ProgressEnd() { progressOn = 0; }

// Classes --------------------------------------------------------------------------------------

PluginClassDescriptor* Interface::FindClass(SClass_ID superClass, Class_ID classId) {
    return classLookup ? classLookup(superClass, classId) : nullptr;
}

void* Interface::CreateInstance(SClass_ID superClass, Class_ID classId) {
    // The host's own classes take precedence over plug-ins. They leave as an Animatable pointer
    // turned into void*, so a caller has to cast back to that same base first.
    if (ReferenceTarget* own = CreateHostClassInstance(superClass, classId)) return static_cast<Animatable*>(own);
    PluginClassDescriptor* cd = FindClass(superClass, classId);
    return cd ? cd->CreateInstanceForHost(FALSE) : nullptr;
}

// Undo -----------------------------------------------------------------------------------------

int Interface::Undo() {
    int done = theHold.Undo();
    // Redraws only if a step was really undone.
    if (done) RedrawViewports(now);
    return done;
}

int Interface::Redo() {
    int done = theHold.Redo();
    if (done) RedrawViewports(now);
    return done;
}

// The scene ------------------------------------------------------------------------------------

void Interface::ResetScene() {
    // Goes first: destroying the records also destroys the nodes only they held, and that needs
    // the tree intact to tell which are detached.
    theHold.Reset();
    ClearNodeSelection(0);
    while (root->ChildCount() > 0) {
        INode* n = root->ChildNodeAt(root->ChildCount() - 1);
        // Unlinking first makes DestroyTree remove the children too, rather than moving them up to
        // the root.
        SceneLinks::Unlink(n);
        DestroyTree(n);
    }
    sceneData->ClearAllAppData();
    now = 0;
    animRange = Interval(0, 100 * (TicksPerSecond / 30));
    frameRate = 30;
    ExitToStandardMode(1);
    edited = nullptr;
    creationNode = nullptr;
    // Sent last, when listeners can see the scene empty and the settings back at their defaults.
    BroadcastNotification(NOTIFY_SYSTEM_POST_RESET);
}

void Interface::AbandonScene() {
    // Never freed: the nodes are parked here undeleted, so none of their destructors run.
    static std::vector<INode*>* graveyard = new std::vector<INode*>();
    theHold.Abandon();
    // Emptied directly, without the notifications that ClearNodeSelection would send; likewise the
    // modes below are dropped without ExitMode.
    selection.clear();
    while (root->ChildCount() > 0) {
        INode* n = root->ChildNodeAt(root->ChildCount() - 1);
        SceneLinks::Unlink(n);
        graveyard->push_back(n);
    }
    now = 0;
    animRange = Interval(0, 100 * (TicksPerSecond / 30));
    frameRate = 30;
    modes.clear();
    edited = nullptr;
    creationNode = nullptr;
}
