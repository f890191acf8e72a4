// The undo record of a change made through the Width, Height and Bottom Offset spinners of the
// Edit Segment rollup: the wall's data as WallRestore keeps it, and the spinners' values from
// before the change and, taken at the first undo, from after it, which undo and redo show again.
#pragma once

#include "wall_restore.h"
#include "windows.h"

struct WallSizes {
    float width = 0.0f;
    float height = 0.0f;
    float offset = 0.0f;
};

class WallParamChangeRestore : public WallRestore {
public:
    WallParamChangeRestore(WallObject* wall, HWND panel, const WallSizes& sizes);
    void Restore(int isUndo) override;
    void Redo() override;
    CStr Description() override { return CStr("TalvuWall Param Change Restore"); }

    // What the spinners showed last through this record.
    const WallSizes& Shown() const { return shown; }

private:
    // The panel's spinners take the values, without telling it; a closed panel shows nothing.
    void show(const WallSizes& sizes);

    HWND panel;
    WallSizes sizesBefore;
    WallSizes sizesAfter;
    WallSizes shown;
};

// The panel's spinners 1008 (width), 1011 (height) and 1012 (bottom offset); fallback for each
// the panel lacks.
WallSizes ReadSizeSpinners(HWND panel, const WallSizes& fallback);
