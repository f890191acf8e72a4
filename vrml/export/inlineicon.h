// The inline helper's icon: a cube with square arms along -Y, -X, +X and +Z and a frustum that
// widens towards -Z, all reaching out to the icon size.
#pragma once

#include "mesh.h"

void BuildInlineIcon(Mesh& mesh, float size);
