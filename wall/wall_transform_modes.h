// The wall's sub-object transform modes and Delete-key users while it is modified: the host's
// selection processor and transform boxes behind the wall's own mode classes, ids and buttons,
// and the users that hear Delete at the vertex, segment and profile levels.
#pragma once

#include <memory>

#include "eventrouter.h"
#include "hostcommandmode.h"
#include "interface.h"
#include "modboxes.h"
#include "selectionprocessor.h"
#include "wall_command_modes.h"

class WallObject;

// A transform mode: its selection processor drags through the box when the mode has one bound.
class WallTransformMode : public HostCommandMode {
public:
    WallTransformMode(WallObject* wall, IObjParam* ip, int modeClass, int id, int button,
                      std::unique_ptr<TransformModBox> box, bool bound);
    ChangeForegroundCallback* ChangeFGProc() override { return &foreground; }
    BOOL ChangeFG(CommandMode* oldMode) override;
    TransformModBox* Box() const { return box.get(); }

private:
    WallForegroundCallback foreground;
    std::unique_ptr<TransformModBox> box;
    GenModSelectionProcessor processor;
};

class SubObjectMoveMode : public WallTransformMode {
public:
    SubObjectMoveMode(WallObject* wall, IObjParam* ip);
};

class SubObjectRotateMode : public WallTransformMode {
public:
    SubObjectRotateMode(WallObject* wall, IObjParam* ip);
};

// slot 0, 1, 2: the first (non-uniform), second (uniform) and third (squash) scale.
class SubObjectScaleMode : public WallTransformMode {
public:
    SubObjectScaleMode(WallObject* wall, IObjParam* ip, int slot);
};

class SubObjectSelectMode : public WallTransformMode {
public:
    SubObjectSelectMode(WallObject* wall, IObjParam* ip);
};

// Delete at a level: 1 deletes the selected vertices, 2 segments, 3 profile knots of the wall.
class WallDeleteUser : public EventUser {
public:
    explicit WallDeleteUser(int level) : level(level) {}
    void Notify() override;
    WallObject* wall = nullptr;

private:
    int level;
};

// The six modes and the three users of the wall being modified, made by BeginEditParams.
struct WallTransformModes {
    WallTransformModes(WallObject* wall, IObjParam* ip);
    // Each mode leaves the host and each user is unregistered before they go.
    ~WallTransformModes();
    // The level's modes into the host's record (levels 1 to 3; others leave it), and the level's
    // Delete-key user registered in place of the others.
    void Offer(int level, XFormModes& modes);
    void UnregisterDeleteUsers();

    IObjParam* ip;
    SubObjectMoveMode move;
    SubObjectRotateMode rotate;
    SubObjectScaleMode scale;
    SubObjectScaleMode uniformScale;
    SubObjectScaleMode squash;
    SubObjectSelectMode select;
    WallDeleteUser deleteUsers[3] = {WallDeleteUser(1), WallDeleteUser(2), WallDeleteUser(3)};
};

// The modes of the wall being modified: made for it, and freed (null) when it is no longer.
void MakeTransformModes(WallObject* wall, IObjParam* ip);
void FreeTransformModes();
WallTransformModes* CurrentTransformModes();
