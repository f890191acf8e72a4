// The create panel's Keyboard Entry rollup: points typed in the plane of the active view become a
// wall point by point; Close and Finish centre it on its node. A change of the active view
// finishes an open wall in the plane it was typed in (one point alone is given up). The typed
// wall's undo is one super hold "Create", begun at its first point and ended only by this rollup
// or the end of editing. Pick Spline makes the wall from a picked shape instead.
#pragma once

#include "interface.h"
#include "iparamm.h"
#include "matrix3.h"
#include "point3.h"
#include "wall_pick_modes.h"

class WallObject;

// The axes of a view's construction plane, x 1, y 2, z 4: the axis along the plane's x row (x
// when none is), or'ed with the one along its y row (y when none is).
int ViewAxisBits(const Matrix3& construction);

class WallKeyboardEntryProc : public ParamMapUserDlgProc, public RedrawCallback {
public:
    WallKeyboardEntryProc();
    ~WallKeyboardEntryProc() override;
    BOOL DlgProc(TimeValue t, IParamMap* map, HWND page, UINT msg, WPARAM wParam, LPARAM lParam) override;
    // A wall still open when the handler goes is finished (two or more points) or given up.
    void DeleteThis() override;
    // After every redraw: follows the active view.
    void proc(Interface* ip) override;

private:
    WallObject* wall() const;
    void start(HWND window);
    void end();
    void followView(Interface* ip);
    void addPoint();
    BOOL close();
    BOOL finish(bool resetFields);
    // Centres the typed wall on its node in the plane it was typed in and closes the super hold.
    void complete(const Matrix3& typedPlane);
    // Gives the open wall up: its points go with the super hold.
    void giveUp();
    BOOL refuse(int text, DWORD frequency);
    void pickSplinePressed();
    void resetFields();
    void enableFields();
    float field(int spinner) const;

    IParamMap* map = nullptr;
    HWND page = nullptr;
    int axisBits = 1 | 2;
    Matrix3 construction;
    bool seenView = false;
    Point3 lastEntered;
    PickSplineMode pickSpline;
};
