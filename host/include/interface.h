// The host's main interface, as modules see it (Interface, and IObjParam while an object is
// edited): prompt line, time, redraws, the scene's nodes and selection, viewports, command modes,
// progress, undo and the scene file.
//
// Stand-in choices:
// - One scene per process (GetCOREInterface). Time starts at 0, the animation range at 0 to 100
//   frames, 30 frames per second (160 ticks per frame).
// - RedrawViewports displays the visible nodes in each of the four viewports (which builds what
//   is out of date), counts the redraw, keeps its flags and then runs the redraw callbacks. A
//   redraw at the time of the last one displays only the nodes that came into the scene or whose
//   object, transform, visibility, selection or frozen state changed since, with the nodes below
//   them; one at another time (or after very many changes, or ForceFullRedraw) displays every
//   node. The line colour is the frozen colour when a frozen node's Display starts (inode.h).
// - CreateObjectNode puts a new node under the root, named by the object's GetObjectName and the
//   next free two-digit number ("Box01"). DeleteSceneNode while theHold is holding unlinks the node
//   (with its children) and keeps it in the undo record; undo links it back. Without a hold the node
//   is deleted at once and its children move to the root; its object is deleted with it unless
//   another node shows it, so every dependent of the object (a path that follows it) hears
//   REFMSG_TARGET_DELETED and may delete itself, whereupon its node goes too.
// - RootNode hands out the root, to be given back with ReleaseTempNode; the host counts the ones
//   not given back.
// - GetEditedNodes gives the selected nodes.
// - UseLocalSubObjectFrame answers whether sub-objects move in their own local frames (the
//   transform centre "local" of the host's reference system) rather than in the world's. It is 0
//   at the start, as in the host's default reference system.
// - A command mode stack: PushCommandMode enters a mode, PopCommandMode leaves it, RemoveCommandMode
//   takes a mode out wherever it is, ExitToStandardMode leaves them all. A pick mode is pushed as a
//   mode of class PICK_COMMAND and popped by EndPickMode (or when its Pick answers 1).
// - While a pick mode is on, the cursor over a viewport is the mode's PickModeCursor where its
//   HitTest takes what is there (the host's select cursor when the mode has none of its own), and
//   the arrow elsewhere (standin::PickMove).
// - When a mode becomes current and its ChangeFG(previous mode) answers true, the host runs its
//   foreground callback (ChangeFGProc) at the current time and validates it.
// - The mouse in a viewport (standin/mousedriver.h) goes to the current mode's mouse procedure,
//   which the host asks for once after the mode becomes current and keeps, with its points per
//   cycle, while the mode stays current.
// - Delete-key users: the user registered last hears the Delete key; without one Delete deletes
//   the selected nodes as one undo step "Delete".
// - Sub-object editing: SubObjectHitTest clears the viewport's sub-object hits, then runs the
//   sub-object hit test of the edited object on the first selected node; SetSubObjectLevel hands
//   the level to the edited object's ActivateSubobjSel and keeps the transform modes it fills.
//   SelectionCrossing answers 1 (crossing) until the stand-in sets another. The transform button
//   states are recorded, and so is every SetTransformActive (an object tells the host that a
//   drag of its sub-objects runs, 1, or has ended, 0); the host itself does nothing with it.
// - RunSelectByNameDialog runs the host's modal dialog "Select by Name" (its dialog driver acts
//   as the user): a list box (id 1000; one selection with SingleSelect, else many) of the scene's
//   nodes by name in scene order, without those the callback's filter refuses (with UseFilter)
//   and, unless ShowHiddenAndFrozen, without hidden and frozen ones; with DoCustomHilite the nodes DoHilite
//   answers for are selected at the start. The callback's button (IDOK) hands the chosen nodes in
//   list order to Process (with UseProc), or else makes them the selection; Cancel does nothing.
// - SystemCursor gives a standard cursor of the platform per host cursor: move the four-way arrow,
//   rotate the cross, the three scales the sizing arrows, select the hand, others the arrow.
// - Viewport 0 (top) is active at the start; each viewport has a window of its own.
//   ActivateViewport answers 1 when the window's viewport was not the active one. The stand-in's
//   mouse input makes its viewport active before a procedure hears it, so a procedure that asks
//   then hears 0.
// - Status prompts (a mode's instruction to the user) are the prompt line's push and pop.
// - Angle snap is off at the start, with a step of 5 degrees; while it is on ApplyAngleSnap rounds
//   an angle (radians) to the nearest multiple of the step, otherwise it gives the angle back. A
//   step that is not a positive number is refused.
// - SelectionForeground is the host's foreground of the selected nodes (it flags them with
//   FlagNodeForeground), for modes that work on the selection.
// - GetCreationInterface gives the creation operations (IObjCreate), which the process's one
//   interface offers. BindToTarget links as INode::SetTarget does. The construction plane is the
//   viewport's (SnapScreenPoint's); it is edge-on when the cosine between the plane's normal and
//   the line of sight through the screen's centre is below 0.01 (the plane within about half a
//   degree of the line), where snapped points run off to the horizon. SetNodeTransformOnPlane
//   takes the transform in the active viewport's construction plane and sets it at the current
//   time with animation off.
// - Log gives the process's one system log (GetSystemLog).
// - A sticky prompt is what the prompt line shows while it stands; prompts shown, pushed and popped
//   meanwhile go on beneath it and show again when it is removed.
// - Progress is recorded: the title, every update and the end; GetCancel answers what SetCancel set.
// - Undo and Redo run theHold's steps and redraw.
// - The application installs a production and a draft renderer (renderer.h); the current one is
//   the draft renderer while the render settings' useDraft is set. OpenCurrentRenderer opens the
//   current renderer on the scene and a camera node (closing one still open first); RenderFrame
//   renders through the opened renderer, 0 when none is open; CloseCurrentRenderer is harmless
//   when nothing is open. A new scene closes it.
// - Panel windows (module pages and dialogs that take the host's keyboard handling while they
//   live): RegisterPanelWindow keeps a window once, in the order registered; UnregisterPanelWindow
//   forgets it and ignores one it does not know. The stand-in only keeps the list.
// - AppFont is one font of the host's panels, "MS Sans Serif" at 8 points (height -11), made at
//   the first call, the same handle at every call, and kept while the process runs.
// - The map paths are the folders where the host looks for files that a scene names (maps, star
//   databases), in order; none at the start. The application sets them (a new scene keeps them).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "appdirs.h"
#include "color.h"
#include "eventrouter.h"
#include "hostapi.h"
#include "inode.h"
#include "interval.h"
#include "logsys.h"
#include "renderer.h"
#include "rollup.h"
#include "tab.h"
#include "timevalue.h"
#include "viewport.h"
#include "wintypes.h"

class Interface;
class InterfaceState;
class NameMaker;
class PluginClassDescriptor;

class HOST_API RedrawCallback {
public:
    virtual ~RedrawCallback() = default;
    virtual void proc(Interface* ip) = 0;
};

class MouseCallBack;
class IObjParam;
class IObjCreate;

// Command classes the host knows by number.
constexpr int CREATE_COMMAND = 9;
constexpr int PICK_COMMAND = 17;

// What a command mode brings to the foreground of the viewports when it becomes current.
class HOST_API ChangeForegroundCallback {
public:
    virtual ~ChangeForegroundCallback() = default;
    virtual BOOL IsValid() = 0;
    virtual void Invalidate() = 0;
    virtual void Validate() = 0;
    virtual void callback(TimeValue t, IObjParam* ip) = 0;
};

class HOST_API CommandMode {
public:
    virtual ~CommandMode() = default;
    virtual int Class() = 0;
    virtual int SuperClass() { return 0; }
    virtual int ID() { return 0; }
    virtual MouseCallBack* MouseProc(int* numPoints) {
        if (numPoints) *numPoints = 0;
        return nullptr;
    }
    virtual ChangeForegroundCallback* ChangeFGProc() { return nullptr; }
    // Whether the foreground must change when this mode follows oldMode.
    virtual BOOL ChangeFG(CommandMode*) { return FALSE; }
    virtual void EnterMode() {}
    virtual void ExitMode() {}
};

// The transform modes an object offers at a sub-object level: move, rotate, three scales, select
// (null where it offers none).
struct HOST_API XFormModes {
    CommandMode* move = nullptr;
    CommandMode* rotate = nullptr;
    CommandMode* scale = nullptr;
    CommandMode* uscale = nullptr;
    CommandMode* squash = nullptr;
    CommandMode* select = nullptr;
};

// The host's cursors by number (SystemCursor).
constexpr int SYSCUR_MOVE = 1;
constexpr int SYSCUR_ROTATE = 2;
constexpr int SYSCUR_USCALE = 3;
constexpr int SYSCUR_NUSCALE = 4;
constexpr int SYSCUR_SQUASH = 5;
constexpr int SYSCUR_SELECT = 6;
constexpr int SYSCUR_DEFARROW = 7;

// Decides which nodes a pick may take.
class HOST_API PickNodeCallback {
public:
    virtual ~PickNodeCallback() = default;
    virtual int Filter(INode* node) = 0;
};

// A pick mode: the host asks it whether the cursor is over something it can pick, and hands it
// the pick; Pick answers 1 when the mode is done.
class HOST_API HostPickModeCallback {
public:
    virtual ~HostPickModeCallback() = default;
    virtual int HitTest(IObjParam* ip, HWND hwnd, ViewExp* vpt, IPoint2 m, int flags) = 0;
    virtual int Pick(IObjParam* ip, ViewExp* vpt) = 0;
    virtual void EnterMode(IObjParam*) {}
    virtual void ExitMode(IObjParam*) {}
    virtual PickNodeCallback* GetFilter() { return nullptr; }
    // The cursor shown over what the mode would take; null for the host's own.
    virtual HCURSOR PickModeCursor(IObjParam*) { return nullptr; }
};

// What the select-by-name dialog lists and does with the nodes chosen in it.
class HOST_API HostSelectByNameCallback {
public:
    virtual ~HostSelectByNameCallback() = default;
    virtual const TCHAR* DialogTitle() = 0;
    virtual const TCHAR* ButtonText() = 0;
    virtual BOOL SingleSelect() = 0;
    virtual BOOL UseFilter() = 0;
    virtual int Filter(INode* node) = 0;
    virtual BOOL UseProc() = 0;
    virtual void Process(Tab<INode*>& nodes) = 0;
    virtual BOOL DoCustomHilite() = 0;
    virtual BOOL DoHilite(INode* node) = 0;
    virtual BOOL ShowHiddenAndFrozen() = 0;
};

constexpr DWORD REDRAW_NORMAL = 0;
constexpr int NumViewports = 4;

class HOST_API Interface {
public:
    Interface();
    virtual ~Interface();
    Interface(const Interface&) = delete;
    Interface& operator=(const Interface&) = delete;

    // Prompt line.
    virtual void ShowPrompt(const TCHAR* text);
    virtual void PushPrompt(const TCHAR* text);
    virtual void PopPrompt();
    virtual void ShowTimedPrompt(const TCHAR* text, int milliseconds);
    // A prompt that the prompt line shows over every other until it is removed.
    virtual void ShowStickyPrompt(const TCHAR* text);
    virtual void RemoveStickyPrompt();
    void PushStatusPrompt(const TCHAR* text) { PushPrompt(text); }
    void PopStatusPrompt() { PopPrompt(); }

    // Time.
    virtual TimeValue CurrentTime();
    TimeValue GetTime() { return CurrentTime(); }
    virtual void SetTime(TimeValue t, int redraw = 1);
    virtual Interval GetAnimRange();
    virtual void SetAnimRange(Interval range);
    virtual int GetFrameRate();
    virtual void SetFrameRate(int rate);
    virtual int GetTicksPerFrame() { return TicksPerSecond / GetFrameRate(); }

    // Redraws.
    virtual void RedrawViewports(TimeValue t, DWORD flags = REDRAW_NORMAL, ReferenceTarget* change = nullptr);
    virtual void ForceFullRedraw(int clearTemp = 1);
    // Asks for the nodes flagged in the foreground to be drawn over the rest; recorded only.
    virtual void FlagNodeForeground(TimeValue t, int on);
    // The grid construction happens on: a grid helper's node, or null for the home grid. A
    // deleted node stops being the active grid.
    virtual void SetActiveGrid(INode* node);
    virtual INode* GetActiveGrid();
    // 1 when the node is the active grid, 0 otherwise.
    virtual int NodeGridState(INode* node);
    virtual void RegisterRedrawCallback(RedrawCallback* cb);
    virtual void UnregisterRedrawCallback(RedrawCallback* cb);

    // Nodes.
    virtual INode* CreateObjectNode(Object* obj);
    virtual void DeleteSceneNode(INode* node, int redraw = 1);
    virtual void DeleteNode(INode* node, int redraw = 1, int = 0) { DeleteSceneNode(node, redraw); }
    virtual INode* RootNode();
    INode* GetRootNode() { return RootNode(); }
    virtual void ReleaseTempNode(INode* node);
    virtual INode* GetINodeByName(const TCHAR* name);
    // base followed by the next two-digit number no node has yet.
    virtual CStr MakeUniqueNodeName(const TCHAR* base);
    // Every node of the scene below the root, depth first in child order.
    virtual std::vector<INode*> AllNodes();

    // Selection.
    virtual int SelectedNodeCount();
    int GetSelNodeCount() { return SelectedNodeCount(); }
    virtual INode* GetSelectedNode(int i);
    INode* GetSelNode(int i) { return GetSelectedNode(i); }
    virtual void SelectNode(INode* node, int clearSelection = 1);
    virtual void DeselectNode(INode* node);
    virtual void ClearNodeSelection(int redraw = 1);
    virtual int GetEditedNodes(Tab<INode*>& nodes);
    // Moves every selected node at time t by the offset, taken in the axis's frame, as
    // INode::Move does.
    virtual void MoveSceneNode(TimeValue t, const Matrix3& axis, const Point3& offset, int localOrigin = 0,
                               int affectChildren = 1, int pivotOnly = 0, int ignoreLocks = 0);

    // Sub-object transforms.
    virtual int UseLocalSubObjectFrame();

    // Viewports.
    virtual ViewExp* GetActiveViewport();
    virtual ViewExp* GetViewport(int i);
    virtual void ReleaseViewport(ViewExp* vpt);
    ViewExp* ActiveViewport() { return GetActiveViewport(); }
    // The viewport whose window it is (given back with ReleaseViewport), null for another window;
    // while the stand-in hands on mouse input from a viewport of its own, that one too.
    virtual ViewExp* ViewportOfWindow(HWND window);
    virtual int ActivateViewport(HWND window);

    // Command modes.
    virtual void PushCommandMode(CommandMode* mode);
    virtual void PopCommandMode();
    virtual void SetCommandMode(CommandMode* mode);
    virtual void RemoveCommandMode(CommandMode* mode);
    virtual CommandMode* GetCommandMode();
    virtual int GetCommandStackSize();
    // Makes the mode current in place of the current one.
    void EnterCommandMode(CommandMode* mode) { SetCommandMode(mode); }
    CommandMode* CurrentCommandMode() { return GetCommandMode(); }
    // Leaves every mode.
    virtual void ExitToStandardMode(int = 1);
    // A pick mode runs as a command mode of class PICK_COMMAND on top of the current one.
    virtual void StartPickMode(HostPickModeCallback* pick);
    virtual void EndPickMode();
    // The modal select-by-name dialog with the callback's title and button text; 1 when the
    // button was pressed, 0 for Cancel.
    virtual int RunSelectByNameDialog(HostSelectByNameCallback* callback);
    // The first node in scene order, not frozen, accepted by the filter, whose object is hit at the
    // point in the viewport of the window; it becomes that viewport's closest hit node.
    virtual INode* PickNodeAt(HWND window, IPoint2 m, PickNodeCallback* filter = nullptr);

    // Angle snap: the step in degrees.
    virtual float ApplyAngleSnap(float radians);
    virtual int AngleSnapOn();
    virtual void SetAngleSnap(int on);
    virtual float AngleSnapStep();
    virtual void SetAngleSnapStep(float degrees);

    // Keys: the Delete-key users (eventrouter.h).
    virtual void RegisterDeleteUser(EventUser* user);
    virtual void UnregisterDeleteUser(EventUser* user);

    // Sub-object editing of the edited object.
    virtual int SubObjectHitTest(TimeValue t, int type, int crossing, int flags, IPoint2* p, ViewExp* vpt);
    // 1 while a selection region takes what it crosses, 0 while only what lies wholly inside.
    virtual int SelectionCrossing();
    virtual void SetSubObjectLevel(int level);
    virtual int GetSubObjectLevel();
    // The transform modes of the current sub-object level (all null at the object level).
    virtual XFormModes GetTransformModes();
    // Presses (1) or releases (0) a transform tool's button.
    virtual void SetTransformButtonState(int button, int state);
    // 1 from the start of a drag of the edited object's sub-objects, 0 at its end or cancel.
    virtual void SetTransformActive(int active);
    virtual HCURSOR SystemCursor(int which);

    // The system log (logsys.h): the one log of the process.
    virtual LogSys* Log();

    // Progress.
    virtual int ProgressStart(const TCHAR* title, int showBar = 1);
    virtual void ProgressUpdate(int percent, int showPercent = 1, const TCHAR* title = nullptr);
    virtual void ProgressEnd();
    virtual int GetCancel();
    virtual void SetCancel(int value);

    // Objects by class: the host's own classes and the modules' (see the class registry).
    virtual void* CreateInstance(SClass_ID superClass, Class_ID classId);

    // The command panel.
    virtual HWND AddRollupPage(HINSTANCE module, const char* dialogTemplate, DLGPROC proc, const char* title,
                               LPARAM param = 0, DWORD flags = 0);
    virtual void DeleteRollupPage(HWND page);
    virtual IRollupWindow* GetCommandPanelRollup();
    virtual void RegisterPanelWindow(HWND window);
    virtual void UnregisterPanelWindow(HWND window);
    // The font module pages take so that they match the host's own (SetDlgFont).
    virtual HFONT AppFont();

    // Undo.
    virtual int Undo();
    virtual int Redo();

    // The scene as a whole.
    virtual Animatable* GetSceneData();
    Animatable* SceneDataObject() { return GetSceneData(); }
    // Where plug-ins keep their render settings: the scene's own data, saved with it.
    Animatable* SettingsDataOwner() { return GetSceneData(); }
    // The scene file's name: set when the scene is saved or loaded, empty for a new scene; and the
    // flag that the scene has changes not saved yet.
    virtual const TCHAR* SceneFileName() const;
    virtual void SetSceneFileName(const TCHAR* name);
    // An application folder by its number (appdirs.h); empty when the host has none.
    virtual const TCHAR* GetAppDirectory(int which);
    virtual void SetSaveRequired(int required = 1);
    virtual int IsSaveRequired() const;
    // The import side: the scene's ambient light (black in a new scene), a new name maker that the
    // caller deletes (names unique among the scene's nodes), and the main window that parents the
    // host's dialogs.
    virtual void SetAmbient(TimeValue t, const Color& colour);
    virtual Color GetAmbient(TimeValue t) const;
    virtual NameMaker* GetNameMaker(int sceneNames);
    virtual HWND MainWindow();
    // The host's keyboard shortcuts, on from the start: a window that wants every key switches
    // them off while it is active and back on when it is left.
    virtual BOOL AcceleratorsEnabled();
    virtual void DisableAccelerators();
    virtual void EnableAccelerators();

    // Rendering.
    virtual Renderer* GetProductionRenderer();
    virtual Renderer* GetDraftRenderer();
    virtual Renderer* GetCurrentRenderer();
    virtual int OpenCurrentRenderer(INode* camera);
    virtual void CloseCurrentRenderer();
    virtual int RenderFrame(TimeValue t, Bitmap* bitmap, RendProgressCallback* progress = nullptr,
                            float frameDuration = 1.0f);
    virtual RenderSettings GetRenderSettings() const;
    virtual void SetRenderSettings(const RenderSettings& settings);
    virtual int MapPathCount();
    // Folder i (0 to MapPathCount() - 1), null for another i.
    virtual const TCHAR* MapPathAt(int i);

    // Creation without the mouse: the object being created gets its node with this transform
    // (once; later calls move it) and is returned; null when nothing is being created.
    virtual Object* CreateNodeAtTransform(const Matrix3& tm);
    // Places the node being created: tm is taken in the active viewport's construction plane.
    virtual void SetNodeTransformInPlane(const Matrix3& tm);
    // The operations of a class's own creation mode.
    virtual IObjCreate* GetCreationInterface();
    // The host's foreground of the selected nodes.
    virtual ChangeForegroundCallback* SelectionForeground();

private:
    // The scene's own ways in for the host's libraries below the application (scenehooks.h).
    friend class SceneHooks;
    virtual INode* SceneRoot();
    virtual void NodeDeleted(INode* node);
    virtual void NewScene();
    virtual void NodeChanged(INode* node);

    // The stand-in's state of the interface, behind the contract.
    friend InterfaceState& StateOf(Interface* ip);
    std::unique_ptr<InterfaceState> state;
};

class HOST_API IObjParam : public Interface {};

class HOST_API IObjCreate : public IObjParam {
public:
    // 0 when the link is refused.
    virtual int BindToTarget(INode* node, INode* target);
    virtual int IsConstructionPlaneEdgeOn(ViewExp* vpt);
    virtual void SetNodeTransformOnPlane(INode* node, const Matrix3& tm);
};

HOST_API IObjParam* GetCOREInterface();
