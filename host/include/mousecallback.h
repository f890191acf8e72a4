// The mouse protocol: while an object is created, the host calls its creation callback's proc for
// every mouse event in a viewport; while a command mode is current, its mouse procedure's.
//
// msg: MOUSE_ABORT 0 (a right click or Esc within a cycle), MOUSE_POINT 1 (a click), MOUSE_MOVE 2
// (the mouse moved within a cycle), MOUSE_DBLCLICK 3, MOUSE_FREEMOVE 6 (the mouse moved outside a
// cycle), MOUSE_PROPCLICK 8 (a right click outside a cycle), MOUSE_SNAPCLICK 9 (a click taken at a
// snapped point). point: the clicks of the cycle so far. flags: MOUSE_SHIFT, MOUSE_CTRL, MOUSE_ALT
// and the buttons held. mat: the new node's transform, which the host gives the node after each
// call. Result of a creation: CREATE_CONTINUE 1 to go on, CREATE_STOP 0 when the object is
// complete, CREATE_ABORT -1 to abort (the host then deletes the object and its node). Result of a
// command mode's procedure: 0 ends the cycle.
//
// override: the click mode a procedure wants; the stand-in's scripted clicks are one point each
// in every click mode, so it is there for the modules' answers only.
#pragma once

#include "hostapi.h"
#include "ipoint2.h"
#include "matrix3.h"
#include "windows.h"

class ViewExp;

constexpr int MOUSE_ABORT = 0;
constexpr int MOUSE_POINT = 1;
constexpr int MOUSE_MOVE = 2;
constexpr int MOUSE_DBLCLICK = 3;
constexpr int MOUSE_INIT = 4;
constexpr int MOUSE_UNINIT = 5;
constexpr int MOUSE_FREEMOVE = 6;
constexpr int MOUSE_KEYBOARD = 7;
constexpr int MOUSE_PROPCLICK = 8;
constexpr int MOUSE_SNAPCLICK = 9;

constexpr int MOUSE_SHIFT = 0x1;
constexpr int MOUSE_CTRL = 0x2;
constexpr int MOUSE_ALT = 0x4;
constexpr int MOUSE_LBUTTON = 0x8;
constexpr int MOUSE_MBUTTON = 0x10;
constexpr int MOUSE_RBUTTON = 0x20;

constexpr int CLICK_MODE_DEFAULT = 0;
constexpr int CLICK_DOWN_POINT = 1;
constexpr int CLICK_UP_POINT = 2;
constexpr int CLICK_DRAG_CLICK = 3;

constexpr int CREATE_CONTINUE = 1;
constexpr int CREATE_STOP = 0;
constexpr int CREATE_ABORT = -1;

// The mouse procedure of a command mode: the same messages, in a viewport's window.
class HOST_API MouseCallBack {
public:
    virtual ~MouseCallBack() = default;
    virtual int proc(HWND hwnd, int msg, int point, int flags, IPoint2 m) = 0;
    virtual int override(int mode) { return mode; }
};

class HOST_API CreateMouseCallBack {
public:
    virtual ~CreateMouseCallBack() = default;
    virtual int proc(ViewExp* vpt, int msg, int point, int flags, IPoint2 m, Matrix3& mat) = 0;
    virtual int override(int mode) { return mode; }
};
