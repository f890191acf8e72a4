// The creation mouse protocol: while an object is created, the host calls its callback's proc for
// every mouse event in a viewport.
//
// msg: MOUSE_ABORT 0 (right click or Esc), MOUSE_POINT 1 (a click), MOUSE_MOVE 2 (the mouse moved
// with a point pending), MOUSE_FREEMOVE 6 (the mouse moved before the first click). point: the
// clicks made so far. mat: the new node's transform, which the host gives the node after each
// call. Result: CREATE_CONTINUE 1 to go on, CREATE_STOP 0 when the object is complete,
// CREATE_ABORT -1 to abort (the host then deletes the object and its node).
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

constexpr int CREATE_CONTINUE = 1;
constexpr int CREATE_STOP = 0;
constexpr int CREATE_ABORT = -1;

// The mouse procedure of a command mode: the same messages, in a viewport's window.
class HOST_API MouseCallBack {
public:
    virtual ~MouseCallBack() = default;
    virtual int proc(HWND hwnd, int msg, int point, int flags, IPoint2 m) = 0;
};

class HOST_API CreateMouseCallBack {
public:
    virtual ~CreateMouseCallBack() = default;
    virtual int proc(ViewExp* vpt, int msg, int point, int flags, IPoint2 m, Matrix3& mat) = 0;
};
