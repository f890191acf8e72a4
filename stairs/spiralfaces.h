// Small helpers of the spiral generators: texture faces that take
// exactly the corners their faces took.
#pragma once

#include "lineargen.h"
#include "makex.h"
#include "mesh.h"


// The texture faces of a quad made by MakeQuad: its diagonal is e-g in both orientations, so
// MakeTexQuad (which splits a flipped quad along f-h) would texture other corners.
inline void MakeQuadTex(TVFace* tf, int e, int f, int g, int h, int flip) {
    if (!flip) {
        tf[0] = TVFace(e, f, g);
        tf[1] = TVFace(g, h, e);
    } else {
        tf[0] = TVFace(e, g, f);
        tf[1] = TVFace(g, e, h);
    }
}

inline void SetTexTriangle(TVFace& tf, int a, int b, int c, int flip) {
    const IndexTriple t(a, b, c, flip);
    tf = TVFace(t.i, t.j, t.k);
}
