// The triangles of a render: the render meshes of the visible renderable nodes at the time, in
// world space, each face coloured by its material (a multi-material's sub-material by the face's
// material id, the node's wire colour without a standard material) under the scene's lights.
#pragma once

#include "scanlinerasteriser.h"
#include "scenelights.h"
#include "timevalue.h"

class INode;

// Every triangle of the nodes under root, handed to the rasteriser.
void AddSceneTriangles(INode* root, TimeValue t, const SceneLights& lights, ScanlineRasteriser& rasteriser);
