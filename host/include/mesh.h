// A triangle mesh: vertices, faces, texture vertices and texture faces. The arrays are sized
// only through the set-count operations, which either keep the leading elements (keep) or
// reset every element to its default value.
#pragma once

#include <vector>

#include "box3.h"
#include "face.h"
#include "hostapi.h"
#include "matrix3.h"
#include "point3.h"
#include "tvface.h"

typedef Point3 UVVert;
typedef Point3 VertColor;

class HOST_API Mesh {
public:
    std::vector<Point3> verts;
    std::vector<Face> faces;
    std::vector<UVVert> tVerts;
    std::vector<TVFace> tvFace;
    // Vertex colours (white when new) and their faces, corner for corner with the faces.
    std::vector<VertColor> vertCol;
    std::vector<TVFace> vcFace;

    bool setNumVerts(int n, bool keep = false);
    bool setNumFaces(int n, bool keep = false);
    bool setNumTVerts(int n, bool keep = false);
    bool setNumTVFaces(int n, bool keep = false);
    bool setNumVertCol(int n, bool keep = false);
    bool setNumVCFaces(int n, bool keep = false);
    int getNumVertCol() const { return static_cast<int>(vertCol.size()); }
    int getNumVerts() const { return static_cast<int>(verts.size()); }
    int getNumFaces() const { return static_cast<int>(faces.size()); }
    int getNumTVerts() const { return static_cast<int>(tVerts.size()); }
    int getNumTVFaces() const { return static_cast<int>(tvFace.size()); }

    void setVert(int i, const Point3& p) { verts[i] = p; }
    void setVert(int i, float x, float y, float z) { verts[i] = Point3(x, y, z); }
    Point3& getVert(int i) { return verts[i]; }
    const Point3& getVert(int i) const { return verts[i]; }
    void setTVert(int i, const UVVert& p) { tVerts[i] = p; }
    void setTVert(int i, float u, float v, float w) { tVerts[i] = UVVert(u, v, w); }
    UVVert& getTVert(int i) { return tVerts[i]; }

    // Empties every array.
    void FreeAll();

    // The box around the vertices, kept until buildBoundingBox runs again.
    void buildBoundingBox();
    Box3 getBoundingBox() const { return bdgBox; }
    // The box around the vertices as the transform moves them, computed afresh.
    Box3 getBoundingBox(const Matrix3& tm) const;

    // Indices that lie outside the vertex or texture-vertex arrays; 0 means the mesh is sound.
    int CountBadIndices() const;

private:
    Box3 bdgBox;
};
