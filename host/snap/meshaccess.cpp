/*
 * Fills a mesh's snapVerts with a flag for each vertex that can be snapped to, and snapFaces with
 * three edge bits for each face. Both arrays stay empty when the result is 0.
 */
#include "meshaccess.h"

#include <algorithm>
#include <set>
#include <utility>

#include "graphicswindow.h"
#include "mesh.h"

int MeshAccess::BuildSnapData(GraphicsWindow* gw, int verts, int edges) {
    mesh->snapVerts.clear();
    mesh->snapFaces.clear();
    if (!gw) return 0;
    const int n = mesh->getNumVerts();
    // Checked before any face corner is used as an index into shown below.
    for (const Face& face : mesh->faces)
        for (uint32_t v : face.v)
            if (v >= static_cast<uint32_t>(n)) return 0;
    std::vector<uint8_t> shown(n, 0);
    for (int v = 0; v < n; ++v) {
        Point3 screen;
        shown[v] = !mesh->vertHide[v] && gw->ProjectToScreen(mesh->verts[v], screen) ? 1 : 0;
    }
    mesh->snapVerts.assign(n, 0);
    if (verts) mesh->snapVerts = shown;
    mesh->snapFaces.assign(mesh->getNumFaces(), 0);
    if (!edges) return 1;
    std::set<std::pair<uint32_t, uint32_t>> marked;
    for (int f = 0; f < mesh->getNumFaces(); ++f) {
        const Face& face = mesh->faces[f];
        if (face.Hidden()) continue;
        uint8_t bits = 0;
        for (int e = 0; e < 3; ++e) {
            const uint32_t a = face.v[e], b = face.v[(e + 1) % 3];
            if (!face.getEdgeVis(e) || !shown[a] || !shown[b]) continue;
            // Ordering the pair makes 2-0 and 0-2 the same edge, so only the first visible face
            // that shows it gets the bit.
            if (marked.insert(std::minmax(a, b)).second) bits |= uint8_t(1 << e);
        }
        mesh->snapFaces[f] = bits;
    }
    return 1;
}
