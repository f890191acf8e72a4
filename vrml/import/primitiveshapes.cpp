// The VRML primitives: host boxes, cylinders, cones and spheres turned to stand as the VRML
// shape does (the host's rise up Z from their base), or meshes of fixed resolution with their
// texture vertices and per-part material ids, all closed and facing outward.
#include <cmath>
#include <vector>

#include "inode.h"
#include "interface.h"
#include "iparamb.h"
#include "material.h"
#include "mesh.h"
#include "qvnodes1.h"
#include "scenebuilder.h"
#include "sceneimport.h"
#include "simpleobject.h"
#include "superclass.h"

namespace {

// Round walls have 15 sides but 16 columns of vertices. The last column lies on the first, so that
// the texture can end at s = 1 where it began at s = 0.
constexpr double kSegmentAngle = 0.41887902048;      // 2 pi / 15
// In degrees, because SetRotationY takes degrees; the other two steps go to std::sin and std::cos
// in radians.
constexpr double kMeridianStep = 21.17647058823529;  // 360 / 17 degrees
constexpr double kParallelStep = 0.3490658504;       // 20 degrees

const Class_ID kBoxClass(0x10, 0), kCylinderClass(0x12, 0), kConeClass(0xA86C23DD, 0), kSphereClass(0x11, 0);

// Per-face bindings are left out; BuildBox tests for them itself.
bool PerPart(int binding) {
    return binding == BINDING_PER_PART || binding == BINDING_PER_PART_INDEXED;
}

// Refuses zero, infinite and NaN sizes. Negative ones pass, and the builders take their absolute
// value.
bool Usable(float size) {
    return std::isfinite(size) && size != 0.0f;
}

// The current elements every primitive reads, and the shape's surfaces.
struct Start {
    int binding = BINDING_OVERALL;
    bool textured = false;
    std::vector<int> surfaces;
    int FirstSurface() const { return surfaces.empty() ? 0 : surfaces[0]; }
};

// The box takes the face sets' texture rule, the round shapes only a texture with a file name.
Start StartPrimitive(SceneBuilder& b, bool boxRule) {
    Start s;
    auto* material = dynamic_cast<QvMaterial*>(b.TopPayload(MATERIAL_ELEMENT));
    auto* binding = dynamic_cast<QvMaterialBinding*>(b.TopPayload(MATERIAL_BINDING_ELEMENT));
    if (binding) s.binding = binding->value.value;
    auto* texture = dynamic_cast<QvTexture2*>(b.TopPayload(TEXTURE2_ELEMENT));
    s.textured = boxRule ? SceneBuilder::CountsAsTexture(texture) : SceneBuilder::HasTextureFile(texture);
    // Mapped reads this matrix. The untextured cylinder and cone call Mapped too, but
    // PlaceMeshPrimitive then leaves their texture vertices out of the mesh.
    if (s.textured) b.UpdateTextureMatrix();
    // Cleared before the surfaces are added, so that the numbers in s.surfaces belong to this
    // shape.
    b.ClearSurfaceTable();
    b.AddMaterialSurfaces(s.surfaces, material, texture);
    // Must come before the node is placed, since PlaceHostPrimitive reads LocalTransform.
    b.UpdateTransforms();
    return s;
}

// The host primitive by class with its parameters, standing on the correction.
ImportNode* PlaceHostPrimitive(SceneBuilder& b, const Class_ID& id, const std::vector<float>& parameters,
                               const CyMatrix& correction, QvNode* vrmlNode, const char* prefix, const Start& start) {
    // The new instance is taken as an Animatable first, so that dynamic_cast can test whether it
    // is an Object. Without an interface or an Object no node is made.
    auto* object =
        b.mainInterface
            ? dynamic_cast<Object*>(static_cast<Animatable*>(b.mainInterface->CreateInstance(GeomObjectSuperClass, id)))
            : nullptr;
    if (!object) return nullptr;
    // The values go in by position at time 0, so a caller's list must follow the order of the host
    // class's parameter block.
    if (IParamArray* block = object->GetParamBlock())
        for (size_t i = 0; i < parameters.size(); ++i) block->SetFloatValue(static_cast<int>(i), 0, parameters[i]);
    ImportNode* node = b.AddImportedObject(object);
    if (!node) return nullptr;
    // The correction goes into the node's transform, which leaves the object itself in the host's
    // own stance.
    b.PlaceShapeNode(node, vrmlNode, prefix, b.LocalTransform().Times(correction));
    // An empty Material has no first entry: the first surface of the table stands in.
    if (INode* sceneNode = node->GetSceneNode())
        if (Mtl* m = b.MaterialFromSurface(start.FirstSurface(), 0, 0)) sceneNode->SetNodeMaterial(m);
    return node;
}

// The host primitives rise up Z from their base: turned so that +Z goes to +Y, and moved down by
// half the height.
CyMatrix StandUp(double height) {
    // For a height of 2 the host shape spans 0 to 2 along Z. The turn makes that 0 to 2 along Y,
    // and the move by -1 centres it at -1 to 1.
    CyMatrix m;
    m.SetRotationX(-90);
    m.SetTranslation(0, -height / 2, 0);
    return m;
}

// A mesh primitive before it is sized; texture faces repeat the vertex numbers unless set apart.
struct ShapeMesh {
    std::vector<Point3> verts, texVerts;
    std::vector<Face> faces;
    std::vector<TVFace> texFaces;

    void AddVertex(double x, double y, double z) { verts.emplace_back(float(x), float(y), float(z)); }
    // Vertices run counterclockwise as seen from outside, and a flag of 1 shows the edge. A
    // builder must push texVerts in step with AddVertex, or overwrite the last texture face
    // straight after the call as BuildBox does.
    void AddFace(DWORD a, DWORD b, DWORD c, DWORD ab, DWORD bc, DWORD ca, MtlID id) {
        Face f;
        f.setVerts(a, b, c);
        f.setEdgeVisFlags(ab, bc, ca);
        f.setMatID(id);
        faces.push_back(f);
        texFaces.emplace_back(a, b, c);
    }
};

// (s, t) through the texture matrix.
Point3 Mapped(const SceneBuilder& b, double s, double t) {
    const CyVec3 p = b.TextureMatrix().TransformPoint(CyVec3(s, t, 0));
    return Point3(float(p.x), float(p.y), 0.0f);
}

// multiMaterial must be true if a face has an id other than 0: otherwise the node gets the
// material of the first surface alone.
ImportNode* PlaceMeshPrimitive(SceneBuilder& b, const ShapeMesh& shape, float smoothing, QvNode* vrmlNode,
                               const char* prefix, const Start& start, bool multiMaterial) {
    TriObject* object = CreateNewTriObject();
    if (!object) return nullptr;
    Mesh& mesh = object->mesh;
    const int f = static_cast<int>(shape.faces.size());
    bool sized = mesh.setNumVerts(static_cast<int>(shape.verts.size())) && mesh.setNumFaces(f);
    if (sized && start.textured)
        sized = mesh.setNumTVerts(static_cast<int>(shape.texVerts.size())) && mesh.setNumTVFaces(f);
    if (!sized) {
        object->DeleteThis();
        return nullptr;
    }
    mesh.verts = shape.verts;
    mesh.faces = shape.faces;
    if (start.textured) {
        mesh.tVerts = shape.texVerts;
        mesh.tvFace = shape.texFaces;
    }
    // In radians. At 1.0, about 57 degrees, the cylinder's sides, 24 degrees apart, blend while
    // its rims at 90 degrees stay sharp; the 0.1 of the box keeps all its edges hard.
    mesh.AutoSmooth(smoothing, 0, 0);
    ImportNode* node = b.AddImportedObject(object);
    if (!node) return nullptr;
    b.PlaceShapeNode(node, vrmlNode, prefix);
    if (INode* sceneNode = node->GetSceneNode())
        if (Mtl* m = multiMaterial ? b.MaterialForSurfaces(start.surfaces, 0)
                                   : b.MaterialFromSurface(start.FirstSurface(), 0, 0))
            sceneNode->SetNodeMaterial(m);
    return node;
}

// Widens the bounds in world coordinates. count is passed on its own and need not equal the number
// of points: the box gives eight points and counts 6. FinishMeasuring uses both totals for
// pointSize.
void MeasurePoints(SceneBuilder& b, std::initializer_list<CyVec3> points, int count) {
    b.UpdateTransforms();
    for (const CyVec3& p : points) b.sceneBounds.Extend(b.WorldTransform().TransformPoint(p));
    b.pointCount += count;
}

}  // namespace

ImportNode* SceneBuilder::BuildBox(float width, float height, float depth, QvNode* vrmlNode, const char* prefix) {
    if (!Usable(width) || !Usable(height) || !Usable(depth)) return nullptr;
    const double w = std::fabs(width) / 2, h = std::fabs(height) / 2, d = std::fabs(depth) / 2;
    const Start start = StartPrimitive(*this, true);
    // A host box serves only where one surface covers the whole shape and no texture has to be
    // laid on. Its parameters are length, width and height; StandUp turns the length, along the
    // host's Y, on to the depth.
    if (createPrimitives && !start.textured && (start.binding == BINDING_DEFAULT || start.binding == BINDING_OVERALL))
        return PlaceHostPrimitive(*this, kBoxClass, {2 * float(d), 2 * float(w), 2 * float(h)}, StandUp(2 * h),
                                  vrmlNode, prefix, start);

    ShapeMesh shape;
    // A vertex number is 4 for +x, plus 2 for -y, plus 1 for +z: 0 is (-w, h, -d), 3 is (-w, -h,
    // d) and 7 is (w, -h, d). The face tables below rely on this loop order.
    for (int copy = 0; copy < (start.textured ? 3 : 1); ++copy)
        for (double x : {-w, w})
            for (double y : {h, -h})
                for (double z : {-d, d}) shape.AddVertex(x, y, z);
    if (start.textured) {
        // Eight entries for each pair of sides, in the vertex order above: 0 to 7 for front and
        // back, 8 to 15 for left and right, 16 to 23 for top and bottom. Vertex 1, the front's
        // upper left corner, gets (0, 1).
        static const float st[24][2] = {{1, 1}, {0, 1}, {1, 0}, {0, 0}, {0, 1}, {1, 1}, {0, 0}, {1, 0},
                                        {0, 1}, {1, 1}, {0, 0}, {1, 0}, {1, 1}, {0, 1}, {1, 0}, {0, 0},
                                        {0, 1}, {0, 0}, {0, 0}, {0, 1}, {1, 1}, {1, 0}, {1, 0}, {1, 1}};
        for (const auto& p : st) shape.texVerts.push_back(Mapped(*this, p[0], p[1]));
    }
    // Front, back, left, right, top, bottom: two faces each, with their texture faces.
    static const DWORD sides[6][2][3] = {{{1, 3, 7}, {7, 5, 1}}, {{0, 4, 6}, {6, 2, 0}}, {{0, 2, 3}, {3, 1, 0}},
                                         {{4, 5, 7}, {7, 6, 4}}, {{0, 1, 5}, {5, 4, 0}}, {{2, 6, 7}, {7, 3, 2}}};
    static const DWORD texSides[6][2][3] = {{{1, 3, 7}, {7, 5, 1}},       {{0, 4, 6}, {6, 2, 0}},
                                            {{8, 10, 11}, {11, 9, 8}},    {{12, 13, 15}, {15, 14, 12}},
                                            {{16, 17, 21}, {21, 20, 16}}, {{18, 22, 23}, {23, 19, 18}}};
    // Per-part and per-face bindings both give one id to a side, so its two triangles share a
    // material.
    const bool bySide =
        PerPart(start.binding) || start.binding == BINDING_PER_FACE || start.binding == BINDING_PER_FACE_INDEXED;
    for (int side = 0; side < 6; ++side)
        for (int k = 0; k < 2; ++k) {
            const DWORD* c = sides[side][k];
            // The third edge is the diagonal the two triangles share, such as 7-1 in front, so it
            // is hidden.
            shape.AddFace(c[0], c[1], c[2], 1, 1, 0, static_cast<MtlID>(bySide ? side : 0));
            const DWORD* t = texSides[side][k];
            shape.texFaces.back().setTVerts(t[0], t[1], t[2]);
        }
    return PlaceMeshPrimitive(*this, shape, 0.1f, vrmlNode, prefix, start, bySide);
}

ImportNode* SceneBuilder::BuildCylinder(int parts, float height, float radius, QvNode* vrmlNode) {
    // Other bits are dropped, so that the test for 7 below means all three parts.
    parts &= CYLINDER_SIDES | CYLINDER_TOP | CYLINDER_BOTTOM;
    if (parts == 0 || !Usable(height) || !Usable(radius)) return nullptr;
    const double h = std::fabs(height) / 2, r = std::fabs(radius);
    const Start start = StartPrimitive(*this, false);
    // The host cylinder comes whole and in one material, so a missing part, a per-part binding or
    // a texture calls for the mesh.
    if (createPrimitives && !start.textured && parts == 7 && !PerPart(start.binding))
        return PlaceHostPrimitive(*this, kCylinderClass, {float(r), 2 * float(h)}, StandUp(2 * h), vrmlNode, "VCyl",
                                  start);

    ShapeMesh shape;
    // Point 0 lies at the back, (0, y, -r), and the points go counterclockwise as seen from above.
    // Point 15 comes back to point 0.
    auto ring = [&](int k, double y) {
        shape.AddVertex(-r * std::sin(k * kSegmentAngle), y, -r * std::cos(k * kSegmentAngle));
    };
    if (parts & CYLINDER_SIDES) {
        // Vertices 0 to 15 form the bottom row and 16 to 31 the top row, so k + 16 lies straight
        // above k.
        for (double y : {-h, h})
            for (int k = 0; k < 16; ++k) {
                ring(k, y);
                shape.texVerts.push_back(Mapped(*this, k / 15.0, y < 0 ? 0 : 1));
            }
        for (DWORD k = 0; k < 15; ++k) {
            // For k = 0 the triangles are 0, 1, 17 and 17, 16, 0; their shared diagonal 17-0 is
            // hidden.
            shape.AddFace(k, k + 1, k + 17, 1, 1, 0, 0);
            shape.AddFace(k + 17, k + 16, k, 1, 1, 0, 0);
        }
    }
    // The caps: a rim of 15 and the centre; only the rim edges show.
    bool multi = false;
    for (int cap : {CYLINDER_TOP, CYLINDER_BOTTOM}) {
        if (!(parts & cap)) continue;
        const bool top = cap == CYLINDER_TOP;
        // t runs the opposite way on the bottom: the rim point at the back gets t = 1 on top and t
        // = 0 below.
        const double y = top ? h : -h, t = top ? 0.5 : -0.5;
        // The cap's rim is m to m + 14 and its centre m + 15. After the sides the top cap starts
        // at 32, and the bottom one at 48.
        const DWORD m = static_cast<DWORD>(shape.verts.size());
        for (int k = 0; k < 15; ++k) {
            ring(k, y);
            shape.texVerts.push_back(
                Mapped(*this, 0.5 - 0.5 * std::sin(k * kSegmentAngle), 0.5 + t * std::cos(k * kSegmentAngle)));
        }
        shape.AddVertex(0, y, 0);
        shape.texVerts.push_back(Mapped(*this, 0.5, 0.5));
        // The ids are fixed by part, sides 0, top 1 and bottom 2, even when some parts are absent.
        const MtlID id = PerPart(start.binding) ? (top ? 1 : 2) : 0;
        multi |= id != 0;
        for (DWORD k = 0; k < 15; ++k) {
            // The rim has no repeated point here, so k = 14 wraps round to m.
            const DWORD next = m + (k + 1) % 15;
            // The rim points swap places for the bottom, so that its faces look down.
            if (top)
                shape.AddFace(m + k, next, m + 15, 1, 0, 0, id);
            else
                shape.AddFace(next, m + k, m + 15, 1, 0, 0, id);
        }
    }
    return PlaceMeshPrimitive(*this, shape, 1.0f, vrmlNode, "VCyl", start, multi);
}

ImportNode* SceneBuilder::BuildCone(int parts, float height, float bottomRadius, QvNode* vrmlNode) {
    parts &= CONE_SIDES | CONE_BOTTOM;
    if (parts == 0 || !Usable(height) || !Usable(bottomRadius)) return nullptr;
    // h is the full height here, not half of it as in BuildCylinder.
    const double h = std::fabs(height), r = std::fabs(bottomRadius);
    const Start start = StartPrimitive(*this, false);
    // The parameters are the bottom radius, a top radius of 0 for the tip, and the height.
    if (createPrimitives && !start.textured && parts == 3 && !PerPart(start.binding))
        return PlaceHostPrimitive(*this, kConeClass, {float(r), 0.0f, float(h)}, StandUp(h), vrmlNode, "VCone", start);

    ShapeMesh shape;
    bool multi = false;
    if (parts & CONE_BOTTOM) {
        shape.AddVertex(0, -h / 2, 0);
        shape.texVerts.push_back(Mapped(*this, 0.5, 0.5));
        // Rim point 16 repeats rim point 1; no face uses it.
        for (int k = 0; k < 16; ++k) {
            shape.AddVertex(-r * std::sin(k * kSegmentAngle), -h / 2, -r * std::cos(k * kSegmentAngle));
            shape.texVerts.push_back(
                Mapped(*this, 0.5 - 0.5 * std::sin(k * kSegmentAngle), 0.5 - 0.5 * std::cos(k * kSegmentAngle)));
        }
        const MtlID id = PerPart(start.binding) ? 1 : 0;
        multi = id != 0;
        // The centre is vertex 0 and the rim starts at 1. The first face is 2, 1, 0, and j = 15
        // closes the circle with 1, 15, 0.
        for (DWORD j = 1; j <= 15; ++j) shape.AddFace(j % 15 + 1, j, 0, 1, 1, 0, id);
    }
    if (parts & CONE_SIDES) {
        // Rows stop at 2 % of the radius below the tip; each meridian meets the tip in a vertex of its own.
        const DWORD m = static_cast<DWORD>(shape.verts.size());
        for (int i = 0; i < 16; ++i) {
            // v goes from 0 at the base to 0.98 in row 15, and the radius shrinks by the factor 1
            // - v.
            const double v = i * 0.0653333333;
            for (int k = 0; k < 16; ++k) {
                shape.AddVertex(-(1 - v) * r * std::sin(k * kSegmentAngle), h * v - h / 2,
                                -(1 - v) * r * std::cos(k * kSegmentAngle));
                shape.texVerts.push_back(Mapped(*this, k / 15.0, v));
            }
        }
        // A tip vertex takes s from the middle of its side, 1/30 for k = 0 and 29/30 for k = 14;
        // one shared tip could hold only a single s.
        for (int k = 0; k < 15; ++k) {
            shape.AddVertex(0, h / 2, 0);
            shape.texVerts.push_back(Mapped(*this, (2 * k + 1) / 30.0, 1));
        }
        // The 16 rows of 16 take m to m + 255, so the tips start at m + 256. With the bottom
        // present m is 17, and row 1, column 2 is vertex 35.
        auto g = [m](DWORD i, DWORD k) { return m + 16 * i + k; };
        for (DWORD i = 0; i < 15; ++i)
            for (DWORD k = 0; k < 15; ++k) {
                shape.AddFace(g(i, k), g(i, k + 1), g(i + 1, k + 1), 1, 1, 1, 0);
                shape.AddFace(g(i + 1, k + 1), g(i + 1, k), g(i, k), 1, 1, 1, 0);
            }
        for (DWORD k = 0; k < 15; ++k) shape.AddFace(g(15, k), g(15, k + 1), m + 256 + k, 1, 1, 1, 0);
    }
    return PlaceMeshPrimitive(*this, shape, 1.0f, vrmlNode, "VCone", start, multi);
}

ImportNode* SceneBuilder::BuildSphere(float radius, QvNode* vrmlNode) {
    if (!Usable(radius)) return nullptr;
    const double r = std::fabs(radius);
    const Start start = StartPrimitive(*this, false);
    // The binding is not tested, because a sphere has no parts to colour separately.
    if (createPrimitives && !start.textured)
        return PlaceHostPrimitive(
            *this, kSphereClass, {float(r)},
            [] {
                // Turned only, without the move by half the height that StandUp adds.
                CyMatrix m;
                m.SetRotationX(-90);
                return m;
            }(),
            vrmlNode, "VSph", start);

    // 18 meridians of 10 points from pole to pole; the first and last meridians meet at the seam.
    ShapeMesh shape;
    // Point b of meridian j is vertex 10 * j + b, 180 in all. Meridian 17 is a full turn on from
    // meridian 0, so s can run from 1 down to 0 across the seam.
    for (int j = 0; j < 18; ++j) {
        CyMatrix turn;
        turn.SetRotationY(180 + kMeridianStep * j);
        for (int b = 0; b < 10; ++b) {
            const double phi = -M_PI / 2 + b * kParallelStep;
            const CyVec3 p = turn.TransformPoint(CyVec3(0, r * std::sin(phi), -r * std::cos(phi)));
            shape.AddVertex(p.x, p.y, p.z);
            // Taken as they stand: the texture matrix does not apply.
            shape.texVerts.emplace_back(float((17 - j) / 17.0), float(b / 9.0), 0.0f);
        }
    }
    // Each strip from the south pole to the north; wound so that the faces look outward.
    for (DWORD j = 0; j < 17; ++j)
        for (DWORD b = 0; b < 9; ++b) {
            // F and F + 1 lie on this meridian, F + 10 and G on the next. At b = 0 F and F + 10
            // meet in the south pole, at b = 8 F + 1 and G in the north, so one triangle is left
            // out there. The edge F-G, elsewhere a hidden diagonal, is then a real edge and is
            // shown.
            const DWORD F = 10 * j + b, G = F + 11;
            if (b < 8) shape.AddFace(G, F + 1, F, 1, 1, b == 0 ? 1 : 0, 0);
            if (b > 0) shape.AddFace(F, F + 10, G, 1, 1, b == 8 ? 1 : 0, 0);
        }
    return PlaceMeshPrimitive(*this, shape, 0.8f, vrmlNode, "VSph", start, false);
}

// Refuses the same sizes as BuildBox, so that a box that is not built does not stretch the bounds.
// The sign of a size makes no difference, since all eight corners are taken.
void SceneBuilder::MeasureBox(float width, float height, float depth) {
    if (!Usable(width) || !Usable(height) || !Usable(depth)) return;
    const double w = width / 2.0, h = height / 2.0, d = depth / 2.0;
    MeasurePoints(
        *this, {{-w, -h, -d}, {-w, -h, d}, {-w, h, -d}, {-w, h, d}, {w, -h, -d}, {w, -h, d}, {w, h, -d}, {w, h, d}}, 6);
}

// Four points on each rim stand for the whole circle.
void SceneBuilder::MeasureCylinder(float height, float radius) {
    if (!Usable(height) || !Usable(radius)) return;
    const double h = height / 2.0, r = radius;
    MeasurePoints(*this,
                  {{r, h, 0}, {-r, h, 0}, {r, -h, 0}, {-r, -h, 0}, {0, h, r}, {0, h, -r}, {0, -h, r}, {0, -h, -r}}, 17);
}

void SceneBuilder::MeasureCone(float height, float bottomRadius) {
    if (!Usable(height) || !Usable(bottomRadius)) return;
    // Half the height, so that the tip is at h and the base at -h, the same span as in BuildCone.
    const double h = height / 2.0, r = bottomRadius;
    MeasurePoints(*this, {{0, h, 0}, {r, -h, 0}, {-r, -h, 0}, {0, -h, r}, {0, -h, -r}}, 16);
}

// The six points where the sphere meets its axes stand for the whole surface.
void SceneBuilder::MeasureSphere(float radius) {
    if (!Usable(radius)) return;
    const double r = radius;
    MeasurePoints(*this, {{r, 0, 0}, {-r, 0, 0}, {0, r, 0}, {0, -r, 0}, {0, 0, r}, {0, 0, -r}}, 26);
}
