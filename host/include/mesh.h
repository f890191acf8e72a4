// A triangle mesh: vertices, faces, texture vertices and texture faces. The arrays are sized
// only through the set-count operations, which either keep the leading elements (keep) or
// reset every element to its default value.
//
// Stand-in choices for normals and smoothing:
// - A face normal is the unit normal of its corners in order (counter-clockwise seen from the
//   front); a face with no area has the zero normal.
// - The normal at a face's corner is the sum of the normals of every face at that vertex sharing a
//   smoothing-group bit with the face, each weighted by the face's angle there, made unit; a face of group 0 is flat. Only
//   faces sharing a bit with the face itself count (no chaining through a third face's groups).
// - checkNormals builds the corner normals when they are missing (or always, when told to);
//   InvalidateGeomCache forgets them and the bounding box, so a changed mesh must call it.
// - AutoSmooth joins faces across each edge whose two faces meet at no more than the angle (and,
//   with useSel, only faces both selected in faceSel), gives every group of joined faces one
//   smoothing bit that no neighbouring group has, and leaves faces outside the selection as they
//   were. Neighbouring groups share an edge, or with preventIndirect any vertex, so that no
//   corner normal reaches across a sharp edge through a shared point. Past 32 neighbouring
//   groups a bit repeats.
// - Barycentric coordinates are those of the point's projection onto the face's plane; a face
//   of no area, or an index outside the faces or vertices, gives (-1, -1, -1).
//
// Stand-in choices for mapping and combining:
// - The mesh keeps one map channel, the texture vertices; ApplyUVWMap writes it for any channel.
// - ApplyUVWMap builds planar and box mapping; the other types leave the mesh as it was and
//   return false. Each face gets three texture vertices of its own. The gizmo is the cube from
//   -1 to 1 in the space of tm: planar projects along its z; box projects each face along the
//   axis its normal (in gizmo space) is nearest, so that no side's picture is mirrored. A
//   coordinate s becomes (s + 1) / 2, times its tiling, and a flip takes 1 minus it first; w is
//   the coordinate along the projection. cap is not used by these two types.
// - CombineMeshes puts the second mesh's vertices and faces after the first's, each moved by
//   its matrix (whichInv 0 or 1 takes that mesh's matrix inverted); a mirroring matrix turns that
//   mesh's faces round so that they stay outward. Texture faces are kept when either mesh has
//   them: a mesh without them maps every corner to one added texture vertex at the origin.
#pragma once

#include <cstdint>
#include <vector>

#include "bitarray.h"
#include "box3.h"
#include "ray.h"
#include "face.h"
#include "hostapi.h"
#include "matrix3.h"
#include "point3.h"
#include "tvface.h"

class GraphicsWindow;
struct HitRegion;
struct DisplayMaterial;
struct tagRECT;

typedef Point3 UVVert;
typedef Point3 VertColor;

constexpr int MAP_PLANAR = 0;
constexpr int MAP_CYLINDRICAL = 1;
constexpr int MAP_SPHERICAL = 2;
constexpr int MAP_BALL = 3;
constexpr int MAP_BOX = 4;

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

    Point3 getFaceNormal(int face) const;
    // Angle in radians between the normals of two faces.
    float AngleBetweenFaces(int f0, int f1) const;
    void buildNormals();
    void checkNormals(int rebuild);
    // The normal at corner 0, 1 or 2 of a face, by smoothing group (checkNormals first).
    Point3 getNormal(int face, int corner) const;
    void InvalidateGeomCache();
    void AutoSmooth(float angle, int useSel = 0, int preventIndirect = 0);

    bool ApplyUVWMap(int type, float utile, float vtile, float wtile, int uflip, int vflip, int wflip, int cap,
                     const Matrix3& tm, int channel = 1);

    // The face selection that AutoSmooth reads with useSel.
    BitArray faceSel;
    // Hidden vertices: a set bit hides one; vertices beyond the array's size are shown.
    BitArray vertHide;
    // Snap data for one viewport, filled by MeshAccess::BuildSnapData: per vertex 1 when it may
    // be snapped; per face the edges that may be (1, 2, 4: edge 0-1, 1-2, 2-0).
    std::vector<uint8_t> snapVerts;
    std::vector<uint8_t> snapFaces;

    // The coordinates of p in face f, one per corner, summing to 1.
    Point3 BaryCoords(int f, const Point3& p) const;

    // The nearest face the ray meets ahead of its origin: 1 with at (the distance along the ray,
    // in lengths of its direction) and the face's unit normal, 0 when none is met.
    int IntersectRay(const Ray& ray, float& at, Point3& normal) const;

    // Drawing and hit testing in a viewport's graphics window (graphicswindow.h says how); both
    // live in the graphics library, which a caller links. select answers 1 when a face is hit.
    void render(GraphicsWindow* gw, DisplayMaterial* ma, tagRECT* rp, int compFlags, int numMat = 1) const;
    int select(GraphicsWindow* gw, DisplayMaterial* ma, HitRegion* hr, int abortOnHit = 0, int numMat = 1) const;

private:
    Box3 bdgBox;
    std::vector<Point3> cornerNormals;  // three per face once built
};

// mesh := mesh1 then mesh2, each moved by its matrix when one is given. mesh may be either input.
HOST_API void CombineMeshes(Mesh& mesh, const Mesh& mesh1, const Mesh& mesh2, const Matrix3* tm1 = nullptr,
                            const Matrix3* tm2 = nullptr, int whichInv = -1);
