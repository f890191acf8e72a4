// The face builders every stair generator writes its triangles through. nverts is the number of
// vertices the mesh holds; a corner outside it is reported (assert1, "MakeX") and written anyway.
// Smoothing arguments are group numbers (mask 1 << (n mod 32)); flip reverses the winding.
// Edge masks: 1 the first edge, 2 the second, 4 the third, 8 a quad's closing edge.
#pragma once

#include <cstdint>

#include "face.h"
#include "matrix3.h"
#include "tvface.h"

struct IndexTriple {
    int32_t i = 0;
    int32_t j = 0;
    int32_t k = 0;

    IndexTriple() = default;
    // (i, j, k), or (i, k, j) with flip.
    IndexTriple(int32_t i, int32_t j, int32_t k, int flip);
};

void MakeTriangle(int nverts, Face* f, int a, int b, int c, int smooth, int flip, int edges, int matId);
// Diagonal a-c, hidden.
void MakeQuad(int nverts, Face* f, int a, int b, int c, int d, int smooth, int flip, int matId);
// Diagonal a-c, or b-d with flip; edges 1 = a-b, 2 = b-c, 4 = c-d, 8 = d-a.
void MakeEdgeQuad(int nverts, Face* f, int a, int b, int c, int d, int smooth, int flip, int edges, int matId);
// Split like MakeEdgeQuad; no range check.
void MakeTexQuad(TVFace* tf, int e, int f, int g, int h, int flip);
// Twelve faces of the box on vertices s to s+7 (bit 0 of the offset: far in the first axis,
// bit 1 in the second, bit 2 in the third); smooth holds one group per side, material id 0.
void MakeBox(int nverts, Face* f, int s, const int* smooth, int unused, int flip);
// Writes the translation row and clears the matrix's translation-identity flag.
void SetTranslation(Matrix3& m, float x, float y, float z);
