// New vertex colours are white, the host's initial vertex colour.
#include "mesh.h"

namespace {

template <typename T>
bool Resize(std::vector<T>& items, int n, bool keep, const T& initial = T()) {
    if (n < 0) return false;
    if (!keep) items.clear();
    items.resize(n, initial);
    return true;
}

}  // namespace

bool Mesh::setNumVertCol(int n, bool keep) { return Resize(vertCol, n, keep, VertColor(1.0f, 1.0f, 1.0f)); }

bool Mesh::setNumVCFaces(int n, bool keep) { return Resize(vcFace, n, keep); }
