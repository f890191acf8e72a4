// The undo record of a change of one profile's knot selection.
#pragma once

#include <string>

#include "bitarray.h"
#include "hold.h"

class WallObject;

class KnotSelectionChange : public RestoreObj {
public:
    // kind: which selection operation made the change ("select", "clear", "all", "invert").
    KnotSelectionChange(WallObject* wall, int section, const BitArray& before, const BitArray& after,
                        const char* kind)
        : wall(wall), section(section), before(before), after(after), kind(kind) {}
    void Restore(int) override { put(before); }
    void Redo() override { put(after); }
    CStr Description() override { return CStr(("Knot selection: " + kind).c_str()); }

private:
    void put(const BitArray& selection);

    WallObject* wall;
    int section;
    BitArray before;
    BitArray after;
    std::string kind;
};
