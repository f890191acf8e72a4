// A box cut into a section or joint for an inserted door or window: the box in the inserted
// object's own space, the transform into wall-object space and the inserted object's index.
#pragma once

#include "box3.h"
#include "matrix3.h"

struct WallOpening {
    explicit WallOpening(int openingId = 0) : id(openingId) { tm.SetFlags(0); }

    Box3 box;
    Matrix3 tm;
    int id;
};
