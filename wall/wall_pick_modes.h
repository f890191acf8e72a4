// The pick modes that take other scene objects into a wall: Pick Spline makes the wall being
// created from a flat shape's first spline; Attach merges walls picked one by one into the edited
// wall, each pick one undo step "Attach Object"; Attach Multiple takes the walls chosen by name
// as one. The hit tests look through the nodes a mode cannot take, so that these hide none it can.
#pragma once

#include <vector>

#include "interface.h"
#include "timevalue.h"
#include "windows.h"

class BezierShape;
class ShapeObject;
class WallObject;

// The shape's splines as Bezier splines, through its lines when it cannot give them as they are.
void ShapeToBezierShape(TimeValue t, ShapeObject& shape, BezierShape& out);

// A node whose world state at time 0 is a shape lying flat in its own space (its splines' box
// less than 0.00001 high); with splines, its Bezier shape at the current time.
bool IsFlatShape(INode* node, BezierShape* splines = nullptr);

// The node of the wall being created, not whichever node is selected; null when it has none.
INode* NodeShowing(Interface* ip, WallObject* wall);

// A node showing a wall other than the one given.
bool IsOtherWall(INode* node, const WallObject* wall);

class PickSplineMode : public HostPickModeCallback, public PickNodeCallback {
public:
    // A flat shape whose first spline has two knots or more: fewer would give an empty wall.
    int HitTest(IObjParam* ip, HWND hwnd, ViewExp* vpt, IPoint2 m, int flags) override;
    // The wall being created takes the spline at the shape's scaled size, on a node without scale
    // placed where the shape's centre is; the mode ends.
    int Pick(IObjParam* ip, ViewExp* vpt) override;
    void EnterMode(IObjParam*) override;
    void ExitMode(IObjParam*) override;
    PickNodeCallback* GetFilter() override { return this; }
    int Filter(INode* node) override;

    // The Keyboard Entry rollup, whose button shows the mode.
    HWND page = nullptr;
    // Between the mode's entry and exit.
    bool current = false;
};

class AttachPickMode : public HostPickModeCallback, public PickNodeCallback {
public:
    int HitTest(IObjParam* ip, HWND hwnd, ViewExp* vpt, IPoint2 m, int flags) override;
    // Stays on for the next pick.
    int Pick(IObjParam* ip, ViewExp* vpt) override;
    void EnterMode(IObjParam*) override;
    void ExitMode(IObjParam*) override;
    PickNodeCallback* GetFilter() override { return this; }
    int Filter(INode* node) override;

    WallObject* wall = nullptr;
    // The Edit Object rollup, whose "Attach" button shows the mode.
    HWND page = nullptr;
    bool current = false;
};

// The edited wall's attach mode, from the modify panel's BeginEditParams to its EndEditParams (or
// the wall's going); its end ends the mode when it is current.
void BeginAttachModes(WallObject* wall);
void EndAttachModes();
// Edit Object's "Attach": the mode starts with the page's button pressed. Its dialog end ends it.
void StartAttachPick(HWND page);
void EndAttachPick();
// The wall the attach modes serve; null outside the modify panel.
WallObject* AttachingWall();

// Edit Object's "Attach Multiple": the select-by-name dialog lists the other walls and attaches
// those chosen as one undo step.
void RunAttachMultiple();

// The hold, the snapshot of the edited wall and the end of one attach of one or more walls.
void AttachWalls(WallObject& wall, const std::vector<INode*>& nodes);
