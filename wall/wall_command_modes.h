// The wall's own command modes while it is modified: each brings the wall to the foreground,
// presses its rollup button while it is current and hands the host its one mouse procedure.
#pragma once

#include <memory>

#include "interface.h"
#include "mousecallback.h"

class WallObject;

class WallForegroundCallback : public ChangeForegroundCallback {
public:
    explicit WallForegroundCallback(WallObject* wall) : wall(wall) {}
    BOOL IsValid() override { return valid; }
    void Invalidate() override { valid = FALSE; }
    void Validate() override { valid = TRUE; }
    // Tells the wall's dependents that the foreground changes at t.
    void callback(TimeValue t, IObjParam* ip) override;

private:
    BOOL valid = TRUE;
    WallObject* wall;
};

constexpr int WallModeClass = 10;
// Points per cycle of the modes whose cycle lasts until it is aborted.
constexpr int WallOpenCycle = 999999;

class WallCommandMode : public CommandMode {
public:
    // The mode keeps its procedure for as long as it lives: the host may still hold the one it
    // was handed when it asks again.
    WallCommandMode(WallObject* wall, int id, int pointsPerCycle, int button, std::unique_ptr<MouseCallBack> proc);
    int Class() override { return WallModeClass; }
    int ID() override { return id; }
    MouseCallBack* MouseProc(int* numPoints) override;
    ChangeForegroundCallback* ChangeFGProc() override { return &foreground; }
    BOOL ChangeFG(CommandMode* oldMode) override;
    void EnterMode() override { PressButton(1); }
    void ExitMode() override { PressButton(0); }

    // The rollup page that holds the mode's button; null while none is open.
    HWND window = nullptr;
    int button;

protected:
    void PressButton(int on);
    WallObject* wall;

private:
    int id;
    int pointsPerCycle;
    WallForegroundCallback foreground;
    std::unique_ptr<MouseCallBack> proc;
};

// Draws further chains of points into the edited wall, in its object space; one undo step for
// every chain drawn until the mode is left by a right click.
class CreateWallMode : public WallCommandMode {
public:
    explicit CreateWallMode(WallObject* wall);
    void EnterMode() override;
    // Leaving without a completed chain cancels the hold the entry opened, so that the next
    // operation does not take it over.
    void ExitMode() override;
};

// The rollup button of a mode: the current mode goes back to the standard one, another becomes
// current.
void ToggleMode(CommandMode* mode);

// The modes of the wall being modified, made by BeginEditParams and deleted by EndEditParams.
struct WallModes {
    explicit WallModes(WallObject* wall);
    // Each leaves the host before it goes.
    ~WallModes();
    std::unique_ptr<CreateWallMode> createWall;
};
