// Extrusions into host meshes: the cross-section placed in the frame of every spine point,
// scaled and turned there, the rings joined by quads, and fans over the begin and end caps.
#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "inode.h"
#include "material.h"
#include "mesh.h"
#include "qv2nodes.h"
#include "qvnodes1.h"
#include "resource.h"
#include "scenebuilder.h"
#include "sceneimport.h"
#include "simpleobject.h"

namespace {

// A frame by its three columns.
struct Frame {
    // The defaults are the identity, so a frame nobody fills in leaves points as they are.
    CyVec3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
    // Maps a point from the frame's coordinates outward, as the sum of the columns weighted by p's
    // components; the origin is added by the caller.
    CyVec3 Apply(const CyVec3& p) const { return ScaledVec(p.x, x).Plus(ScaledVec(p.y, y)).Plus(ScaledVec(p.z, z)); }
};

// Rodrigues' rotation by the angle (radians) about the axis; a zero axis turns nothing.
Frame Rotation(CyVec3 axis, double angle) {
    // Starts from the identity and turns its three columns, which gives the columns of the
    // rotation. A quarter turn about Y takes x from (1, 0, 0) to (0, 0, -1).
    Frame r;
    if (axis.Length() < 1e-6) return r;
    axis.ScaleBy(1.0 / axis.Length());
    const double c = std::cos(angle), s = std::sin(angle);
    auto turn = [&](const CyVec3& v) {
        return ScaledVec(c, v).Plus(ScaledVec(s, axis.Cross(v))).Plus(ScaledVec(axis.Dot(v) * (1 - c), axis));
    };
    r.x = turn(r.x);
    r.y = turn(r.y);
    r.z = turn(r.z);
    return r;
}

// The spine is a flat list of three floats a point; i must lie from 0 to the spine's count less
// one.
CyVec3 SpinePoint(const Qv2Extrusion& e, int i) {
    const float* p = e.spine.values + 3 * i;
    return CyVec3(p[0], p[1], p[2]);
}

// The count is in floats, not in points. An empty list passes, so absent scales or orientations do
// not reject the shape.
bool AllFinite(const float* values, int count) {
    for (int i = 0; i < count; ++i)
        if (!std::isfinite(values[i])) return false;
    return true;
}

// The frame of every spine point, the cross-section plane aligned with the spine.
std::vector<Frame> SpineFrames(const Qv2Extrusion& e, bool spineClosed) {
    // Needs at least two spine points, which BuildExtrusion checks before calling.
    const int S = e.spine.count;
    std::vector<Frame> frames(S);
    CyVec3 w;
    bool straight = true;
    // Looks for the first three neighbouring points that bend and keeps their unit normal in w as
    // the fallback Z. Two points never enter the loop and count as straight, so the code after the
    // straight case can rely on three points or more.
    for (int j = 2; j < S && straight; ++j) {
        w = SpinePoint(e, j).Minus(SpinePoint(e, j - 1)).Cross(SpinePoint(e, j - 2).Minus(SpinePoint(e, j - 1)));
        if (w.Length() >= 1e-6) {
            w.Normalize();
            straight = false;
        }
    }
    if (straight) {
        // The first segment of some length gives the direction when the ends meet.
        CyVec3 direction = SpinePoint(e, S - 1).Minus(SpinePoint(e, 0));
        for (int j = 1; j < S && direction.Length() < 1e-6; ++j)
            direction = SpinePoint(e, j).Minus(SpinePoint(e, j - 1));
        Frame f;
        if (direction.Length() >= 1e-6) {
            direction.Normalize();
            const CyVec3 axis = CyYAxis.Cross(direction);
            // The clamp keeps a dot product rounded just past 1 from making acos return NaN. For a
            // spine along +X the axis is (0, 0, -1) and the angle a quarter turn, which carries Y
            // onto X.
            if (axis.Length() >= 1e-6)
                f = Rotation(axis, std::acos(std::clamp(CyYAxis.Dot(direction), -1.0, 1.0)));
            else if (direction.y < 0)
                // Straight down: turned over, so that the faces stay outward.
                f = Rotation(CyXAxis, M_PI);
        }
        // A straight spine has no bend to orient the section, so all its points share one frame.
        // If the points coincide, that frame is the identity.
        std::fill(frames.begin(), frames.end(), f);
        return frames;
    }
    CyVec3 previousY(0, 1, 0), previousZ;
    for (int i = 0; i < S; ++i) {
        CyVec3 y, z;
        // An inner point takes Y from its two neighbours, and Z from the normal of the bend at the
        // point itself.
        if (i > 0 && i < S - 1) {
            y = SpinePoint(e, i + 1).Minus(SpinePoint(e, i - 1));
            z = SpinePoint(e, i + 1).Minus(SpinePoint(e, i)).Cross(SpinePoint(e, i - 1).Minus(SpinePoint(e, i)));
        } else if (spineClosed) {
            // The first and last points coincide, so both ends look at points 1 and S - 2 and
            // start from the same Y and Z directions, as an inner point would.
            y = SpinePoint(e, 1).Minus(SpinePoint(e, S - 2));
            z = SpinePoint(e, 1).Minus(SpinePoint(e, 0)).Cross(SpinePoint(e, S - 2).Minus(SpinePoint(e, 0)));
        } else if (i == 0) {
            y = SpinePoint(e, 1).Minus(SpinePoint(e, 0));
            // An open end has one neighbour only: the first point borrows the bend at point 1, and
            // the last keeps the Z of the point before it.
            z = SpinePoint(e, 2).Minus(SpinePoint(e, 1)).Cross(SpinePoint(e, 0).Minus(SpinePoint(e, 1)));
        } else {
            y = SpinePoint(e, S - 1).Minus(SpinePoint(e, S - 2));
            z = previousZ;
        }
        // Neighbours that coincide give no direction, so the last usable Y carries on, or +Y at
        // the start.
        if (y.Length() < 1e-6)
            y = previousY;
        else
            y.Normalize();
        // The normal changes sign where the spine starts to bend the other way. Turning it back
        // towards the previous one keeps neighbouring rings from being joined with a half twist.
        if (z.Dot(previousZ) < 0) z = z.Negated();
        previousZ = z;
        if (z.Length() < 1e-6)
            z = w;
        else
            z.Normalize();
        // Z taken from elsewhere need not stand square to Y: squared up, so that the frame keeps
        // its handedness.
        CyVec3 x = y.Cross(z);
        // A borrowed Z may lie along Y, leaving no cross product. Then w is tried, and the Z axis
        // if w lies along Y as well.
        if (x.Length() < 1e-6) x = y.Cross(w.Cross(y).Length() >= 1e-6 ? w : CyZAxis);
        x.Normalize();
        z = x.Cross(y);
        frames[i] = {x, y, z};
        previousY = y;
    }
    return frames;
}

}  // namespace

// Serves two passes. With building zero it only grows sceneBounds and pointCount and returns null,
// which is then the normal result; otherwise it builds the mesh and returns its node. Both passes
// place the points by the same code, so the measured bounds match the built shape.
ImportNode* SceneBuilder::BuildExtrusion(QvNode* vrmlNode, int building) {
    auto* e = dynamic_cast<Qv2Extrusion*>(vrmlNode);
    if (!e) return nullptr;
    const int C = e->crossSection.count, S = e->spine.count;
    // Two points each way also keep the divisors C - 1 and S - 1 of the side texture coordinates
    // above zero.
    if (C < 2 || S < 2) return nullptr;
    // Sizes in 64 bits: the rings and caps may not fit an int.
    if ((static_cast<long long>(S) + 1) * C + 2 > kMaxShapeVertices) {
        // Reported in the building pass alone, so that measuring the same shape does not report it
        // as well.
        if (building) ReportLimit(IDS_SHAPE_TOO_LARGE, static_cast<int>(kMaxShapeVertices));
        return nullptr;
    }
    if (!AllFinite(e->crossSection.values, 2 * C) || !AllFinite(e->spine.values, 3 * S) ||
        !AllFinite(e->scale.values, 2 * e->scale.count) || !AllFinite(e->orientation.values, 4 * e->orientation.count))
        return nullptr;

    // Stays null while measuring; it is used only after the measuring pass has returned.
    TriObject* object = nullptr;
    auto* material = dynamic_cast<QvMaterial*>(TopPayload(MATERIAL_ELEMENT));
    auto* texture2 = dynamic_cast<QvTexture2*>(TopPayload(TEXTURE2_ELEMENT));
    if (!CountsAsTexture(texture2)) texture2 = nullptr;
    std::vector<int> shapeSurfaces;
    if (building) {
        object = CreateNewTriObject();
        if (!object) return nullptr;
        ClearSurfaceTable();
        AddMaterialSurfaces(shapeSurfaces, material, texture2);
    }
    UpdateTransforms();

    // Cap texture mapping: the cross-section's box, by its longer side.
    float xmin = e->crossSection.values[0], xmax = xmin, zmin = e->crossSection.values[1], zmax = zmin;
    for (int k = 1; k < C; ++k) {
        xmin = std::min(xmin, e->crossSection.values[2 * k]);
        xmax = std::max(xmax, e->crossSection.values[2 * k]);
        zmin = std::min(zmin, e->crossSection.values[2 * k + 1]);
        zmax = std::max(zmax, e->crossSection.values[2 * k + 1]);
    }
    const double ex = double(xmax) - xmin, ez = double(zmax) - zmin;
    // A cross-section of no extent maps every cap point to the corner.
    auto capMapping = [&](double x, double z) {
        // Dividing both directions by the longer side keeps the proportions: a box of 4 by 2 maps
        // to 1 by 0.5. Where z is longer it becomes s instead, and ez is then surely above 0.
        if (ex >= ez) return ex > 0 ? Point3(float((x - xmin) / ex), float((z - zmin) / ex), 0.0f) : Point3();
        return Point3(float((z - zmin) / ez), float((x - xmin) / ez), 0.0f);
    };

    auto crossPoint = [&](int k) {
        return CyVec3(e->crossSection.values[2 * k], 0, e->crossSection.values[2 * k + 1]);
    };
    // A closed cross-section repeats its first point at the end; this decides how many triangles a
    // cap needs.
    const bool crossClosed = crossPoint(0).Minus(crossPoint(C - 1)).Length() < 1e-6;
    const bool spineClosed = SpinePoint(*e, 0).Minus(SpinePoint(*e, S - 1)).Length() < 1e-6;
    const std::vector<Frame> frames = SpineFrames(*e, spineClosed);

    std::vector<Point3> verts(building ? static_cast<size_t>(S) * C : 0);
    for (int i = 0; i < S; ++i) {
        // Scales, like orientations below, repeat from the start when there are fewer than spine
        // points: a single pair serves each ring, and two pairs alternate. Without any, the scale
        // is 1.
        const float* sc = e->scale.count > 0 ? e->scale.values + 2 * (i % e->scale.count) : nullptr;
        const double sx = sc ? sc[0] : 1.0, sz = sc ? sc[1] : 1.0;
        Frame r;
        if (e->orientation.count > 0) {
            const float* o = e->orientation.values + 4 * (i % e->orientation.count);
            r = Rotation(CyVec3(o[0], o[1], o[2]), o[3]);
        }
        const CyVec3 origin = SpinePoint(*e, i);
        for (int k = 0; k < C; ++k) {
            const CyVec3 p(e->crossSection.values[2 * k] * sx, 0, e->crossSection.values[2 * k + 1] * sz);
            // The order matters: the point is scaled in the section's own plane, turned by the
            // orientation, set into the spine's frame and moved to the spine point last.
            const CyVec3 v = frames[i].Apply(r.Apply(p)).Plus(origin);
            if (building)
                verts[static_cast<size_t>(i) * C + k] = Point3(float(v.x), float(v.y), float(v.z));
            else
                sceneBounds.Extend(worldTransform.TransformPoint(v));
        }
    }
    if (!building) {
        // Counts the quads of the sides, capped at the largest int; the caps are left out.
        pointCount =
            static_cast<int>(std::min<long long>(INT_MAX, pointCount + static_cast<long long>(S - 1) * (C - 1)));
        return nullptr;
    }

    Mesh& mesh = object->mesh;
    const int sideVerts = S * C, sideFaces = 2 * (C - 1) * (S - 1);
    // K is the number of rim vertices a cap's fan walks along, giving K - 1 triangles. A square
    // given as five points with the first repeated, or as four points left open, has K = 5 and
    // four triangles.
    const int K = crossClosed ? C : C + 1;
    const int caps = (e->beginCap.value ? 1 : 0) + (e->endCap.value ? 1 : 0);
    // With S = 3, a closed C = 5 and both caps, this gives 15 + 2 * 7 = 29 vertices and 16 + 2 * 4
    // = 24 faces.
    const int vertexCount = sideVerts + caps * (C + 2), faceCount = sideFaces + caps * (K - 1);
    bool sized = mesh.setNumVerts(vertexCount) && mesh.setNumFaces(faceCount);
    if (sized && texture2) sized = mesh.setNumTVerts(vertexCount) && mesh.setNumTVFaces(faceCount);
    if (!sized) {
        object->DeleteThis();
        return nullptr;
    }
    // The rings must be in the mesh before addCap runs, since it copies its rim from them.
    std::copy(verts.begin(), verts.end(), mesh.verts.begin());
    // s runs round the section and t along the spine by point number, not by length.
    if (texture2)
        for (int i = 0; i < S; ++i)
            for (int k = 0; k < C; ++k)
                mesh.setTVert(i * C + k, float(double(k) / (C - 1)), float(double(i) / (S - 1)), 0.0f);

    const bool ccw = e->ccw.value;
    int f = 0;
    auto addFace = [&](int a, int b, int c, DWORD ab, DWORD bc, DWORD ca) {
        mesh.faces[f].setVerts(a, b, c);
        mesh.faces[f].setEdgeVisFlags(ab, bc, ca);
        mesh.faces[f].setMatID(0);
        if (texture2) mesh.tvFace[f].setTVerts(a, b, c);
        ++f;
    };
    for (int s = 0; s + 1 < S; ++s)
        for (int k = 0; k + 1 < C; ++k) {
            const int a = s * C + k;
            // b is the next point on the same ring, d the same point on the next ring. With C = 5,
            // s = 1 and k = 2 the quad is 7, 8, 13, 12.
            int b = a + 1, c = a + C + 1, d = a + C;
            if (!ccw) std::swap(b, d);
            addFace(a, b, c, 1, 1, 0);
            addFace(c, d, a, 1, 1, 0);
        }

    // Each cap is a block of C + 2 vertices: the ring, closed by a copy of its first point (which
    // no face of a closed cross-section uses, but which would otherwise stretch the mesh's box to
    // the origin), then its centre at C + 1.
    int m = sideVerts;
    auto addCap = [&](int ring, int spineIndex, bool begin) {
        for (int j = 0; j <= C; ++j) {
            mesh.verts[m + j] = mesh.verts[ring * C + (j % C)];
            if (texture2) {
                const CyVec3 p = crossPoint(j % C);
                mesh.tVerts[m + j] = capMapping(p.x, p.z);
            }
        }
        const CyVec3 centre = SpinePoint(*e, spineIndex);
        mesh.verts[m + C + 1] = Point3(float(centre.x), float(centre.y), float(centre.z));
        // The section's origin lands on the spine point, so the centre takes the mapping of (0,
        // 0).
        if (texture2) mesh.tVerts[m + C + 1] = capMapping(0, 0);
        const int middle = m + C + 1;
        // Only the rim edge of each fan triangle shows.
        for (int j = 0; j + 1 < K; ++j) {
            // The two caps face opposite ways and so need opposite windings, and ccw turns both
            // over. The rim edge is the third edge in one order and the first in the other, hence
            // the different flags.
            if (begin == ccw)
                addFace(m + j, middle, m + j + 1, 0, 0, 1);
            else
                addFace(m + j, m + j + 1, middle, 1, 0, 0);
        }
        m += C + 2;
    };
    if (e->beginCap.value) addCap(0, 0, true);
    if (e->endCap.value) addCap(S - 1, S - 1, false);

    mesh.AutoSmooth(e->creaseAngle.value, 0, 0);
    ImportNode* node = AddImportedObject(object);
    // The object is already deleted by AddImportedObject in this case.
    if (!node) return nullptr;
    PlaceShapeNode(node, vrmlNode, "VExtr");
    // The whole extrusion takes one material, made from its first surface, or from surface 0 if
    // the list is empty.
    if (INode* sceneNode = node->GetSceneNode())
        if (Mtl* mtl = MaterialFromSurface(shapeSurfaces.empty() ? 0 : shapeSurfaces[0], e->solid.value ? 0 : 1, 0))
            sceneNode->SetNodeMaterial(mtl);
    return node;
}
