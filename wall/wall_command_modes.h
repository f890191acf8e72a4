// The wall's own command modes while it is modified: each brings the wall to the foreground,
// presses its rollup button while it is current and hands the host its one mouse procedure.
#pragma once

#include <array>
#include <initializer_list>
#include <memory>

#include "interface.h"
#include "mousecallback.h"

class InsertMouseProc;
class ProfileInsertMouseProc;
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
    MouseCallBack* OwnProc() const { return proc.get(); }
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

// Joins two vertices by a new section.
class ConnectMode : public WallCommandMode {
public:
    explicit ConnectMode(WallObject* wall);
};

// Drops a vertex onto a section; the sections show their axes meanwhile. Started from the Edit
// Vertex or the Edit Segment page, it shows on the button that started it.
class RefineMode : public WallCommandMode {
public:
    explicit RefineMode(WallObject* wall);
    void EnterMode() override;
    void ExitMode() override;
};

// Inserts vertices into a section and places them by dragging, one undo step a cycle; the button
// that started it shows it. Leaving it ends a cycle in progress and closes the hold it opened.
class InsertMode : public WallCommandMode {
public:
    explicit InsertMode(WallObject* wall);
    void EnterMode() override;
    void ExitMode() override;
    InsertMouseProc& Proc() const;
};

// Splits a section at a picked point.
class SegmentBreakMode : public WallCommandMode {
public:
    explicit SegmentBreakMode(WallObject* wall);
};

// Adds knots to selected profiles; leaving it keeps an insertion in progress.
class ProfileInsertMode : public WallCommandMode {
public:
    explicit ProfileInsertMode(WallObject* wall);
    void ExitMode() override;
    ProfileInsertMouseProc& Proc() const;
};

// The rollup button of a mode: the current mode goes back to the standard one, another becomes
// current.
void ToggleMode(CommandMode* mode);

// The modes of the wall being modified, made by BeginEditParams and deleted by EndEditParams.
struct WallModes {
    explicit WallModes(WallObject* wall);
    // Each leaves the host before it goes.
    ~WallModes();

    // A level page that holds the modes' buttons opened; when it goes, the modes it showed leave
    // the host.
    void ShowOn(HWND page, std::initializer_list<WallCommandMode*> shown);
    void PageGone(HWND page);
    // A page's button of a mode that more than one page starts.
    void Press(WallCommandMode* mode, int button);

    std::unique_ptr<CreateWallMode> createWall;
    std::unique_ptr<ConnectMode> connect;
    std::unique_ptr<RefineMode> refine;
    std::unique_ptr<InsertMode> insert;
    std::unique_ptr<SegmentBreakMode> segmentBreak;
    std::unique_ptr<ProfileInsertMode> profileInsert;

private:
    std::array<WallCommandMode*, 6> all() const {
        return {createWall.get(), connect.get(), refine.get(), insert.get(), segmentBreak.get(), profileInsert.get()};
    }
};
