// The host's grid helper: a construction plane of its own that the interface can make the active
// grid (Interface::SetActiveGrid) in place of the home grid.
//
// Stand-in choices: parameters 0 length and 1 width (default 100 each) and 2 the spacing of its
// lines (default 10); SetUpGridObject(spacing, construction) sets the spacing when it is above 0
// (-1 keeps it) and, with construction set, makes the grid a construction helper, which is not
// rendered. The grid has no mesh.
#pragma once

#include "hostapi.h"
#include "object.h"

inline constexpr Class_ID GridHelperClassID(0x2010, 0);

enum GridHelperParam { GridParamLength = 0, GridParamWidth = 1, GridParamSpacing = 2 };

// Made by its class id (Interface::CreateInstance); modules reach it through this interface.
class HOST_API GridHelperObject : public Object {
public:
    Class_ID ClassID() override { return GridHelperClassID; }
    SClass_ID SuperClassID() override { return HelperSuperClass; }
    void GetClassName(CStr& name) override { name = "Grid"; }
    const TCHAR* GetObjectName() override { return "Grid"; }

    virtual void SetUpGridObject(int spacing, int asConstruction) = 0;
    virtual int IsConstructionGrid() const = 0;
};
