// A box cut into a section or joint for an inserted door or window: the box in the inserted
// object's own space, the transform into wall-object space and the inserted object's index.
#pragma once

#include <memory>
#include <vector>

#include "box3.h"
#include "matrix3.h"
#include "mesh.h"
#include "solid_modeler.h"

struct WallOpening {
    explicit WallOpening(int openingId = 0) : id(openingId) { tm.SetFlags(0); }

    Box3 box;
    Matrix3 tm;
    int id;
};

// Removes every opening with the id; true when one went. The other openings keep their ids:
// they belong to other inserted objects.
bool DropOpening(std::vector<WallOpening>& openings, int id);
// Removes the openings with the id and moves the greater ids down by one (only for an id of 0
// or more unless always); true when one went.
bool RemoveOpening(std::vector<WallOpening>& openings, int id, bool always);
// Adds the opening for a box (in the space tm carries into the wall) when it reaches the part's
// body, whose bounds are given: its depth across a part w wide is at least thinDepth and reaches
// through the part. The zero box, which stands for an inserted object that is no door or window,
// adds none. True when it was added.
bool AddOpening(std::vector<WallOpening>& openings, int id, const Box3& box, const Matrix3& tm, const Box3& body,
                float w, float thinDepth);
// Cuts every opening into the part's mesh; false when one could not be cut.
bool CutOpenings(Mesh& mesh, const std::vector<WallOpening>& openings);
// The bounds of a body's mesh and of its pieces, without openings.
Box3 BodyBounds(IGeomImp* body, const std::vector<std::unique_ptr<IGeomImp>>& pieces);
