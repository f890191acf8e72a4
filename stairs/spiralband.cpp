// Carriages, the solid body and the stringers of the spiral stair: bands between two radii whose
// outline in the (angle, height) plane is a top and a bottom line on one grid of angles.
#include <cmath>
#include <utility>
#include <vector>

#include "spiralfaces.h"
#include "spiralgen.h"

namespace {

// One outline point: its position on the angle grid (fractional only for a floor crossing) and
// its height.
struct Sample {
    double key;
    float z;
};

// The outline of every body of a part: top and bottom in increasing angle, sharing their first
// and last angle; equal keys of neighbouring top samples are a riser.
struct Outline {
    std::vector<Sample> top, bottom;
    // Bottom quads up to this key lie on the floor.
    double floorUpTo = -1;
    // Top samples per run of the texture strip (a tread, or the whole stringer).
    int runLength = 0;
};

bool IsFloor(const Outline& o, int j) { return o.bottom[j + 1].key <= o.floorUpTo + 1e-9; }

// The bottom line from grid key first to last: height at a key from lowAt(key), raised to the
// floor where below it, with the extra sample where it crosses the floor d samples after first.
void BottomLine(Outline& o, int first, int last, double d, bool crossing, float floor, bool spring,
                float (*lowAt)(double key, const void* ctx), const void* ctx) {
    for (int g = first; g <= last; ++g) {
        float z = lowAt(g, ctx);
        if (spring && z < floor) z = floor;
        o.bottom.push_back({double(g), z});
        if (crossing && g == static_cast<int>(std::floor(first + d))) o.bottom.push_back({first + d, floor});
    }
    if (spring && d > 0.001 && d < (last - first) - 0.001) o.floorUpTo = first + d;
}

struct BandGeometry {
    int bodies;
    std::vector<float> inner;
    float width;
    float A;
    int N;  // grid steps of the total angle
};

struct BandTex {
    int fixed;
    // Texture vertex of each top sample's run position, and the fixed rectangles.
    int riserRect, frontRect, backRect;
};

void WriteBand(const PartStart& at, const Outline& o, const BandGeometry& b, const int* mtl, int mapping,
               const BandTex& tex, float texScale) {
    Mesh& mesh = *at.mesh;
    const int flip = b.A < 0;
    const int nt = static_cast<int>(o.top.size()), nb = static_cast<int>(o.bottom.size());
    const int samples = nt + nb;
    // Top samples are stored from the highest angle down, then the bottom from the lowest up.
    auto topSample = [&](int i) { return nt - 1 - i; };
    auto bottomSample = [&](int j) { return nt + j; };
    auto angle = [&](double key) { return static_cast<float>(b.A * key / b.N); };
    for (int i = 0; i < nt; ++i)
        for (int k = 0; k < b.bodies; ++k) {
            const float a = angle(o.top[i].key);
            for (int e = 0; e < 2; ++e) {
                const float r = b.inner[k] + e * b.width;
                mesh.verts[at.vert + (topSample(i) * b.bodies + k) * 2 + e] =
                    Point3(r * std::cos(a), r * std::sin(a), o.top[i].z);
            }
        }
    for (int j = 0; j < nb; ++j)
        for (int k = 0; k < b.bodies; ++k) {
            const float a = angle(o.bottom[j].key);
            for (int e = 0; e < 2; ++e) {
                const float r = b.inner[k] + e * b.width;
                mesh.verts[at.vert + (bottomSample(j) * b.bodies + k) * 2 + e] =
                    Point3(r * std::cos(a), r * std::sin(a), o.bottom[j].z);
            }
        }
    const int perBodyTex = 2 * samples + 2 * nb + 2 * (o.runLength + 1);
    int face = at.face;
    for (int k = 0; k < b.bodies; ++k) {
        auto vert = [&](int sample, int e) { return at.vert + (sample * b.bodies + k) * 2 + e; };
        const int tb = at.tvert + tex.fixed + k * perBodyTex;
        auto sideTex = [&](int sample, int e) { return tb + 2 * sample + e; };
        const int bottomStrip = tb + 2 * samples, topStrip = bottomStrip + 2 * nb;
        auto tri = [&](int sa, int sb, int sc, int e, int edges) {
            // The outer wall (e = 1) faces out of the axis; the inner wall the other way.
            if (e == 0) std::swap(sb, sc);
            MakeTriangle(at.totalVerts, &mesh.faces[face], vert(sa, e), vert(sb, e), vert(sc, e), 0, flip, edges,
                         RoleMaterial(mtl, e == 0 ? RoleSideNegX : RoleSidePosX));
            if (mapping) SetTexTriangle(mesh.tvFace[face], sideTex(sa, e), sideTex(sb, e), sideTex(sc, e), flip);
            ++face;
        };
        auto quad = [&](int a, int bb, int c, int d, int smooth, int edges, int role, int ta, int tbq, int tc, int td) {
            MakeEdgeQuad(at.totalVerts, &mesh.faces[face], a, bb, c, d, smooth, flip, edges, RoleMaterial(mtl, role));
            if (mapping) MakeTexQuad(&mesh.tvFace[face], ta, tbq, tc, td, flip);
            face += 2;
        };
        // Side walls: a ladder between the two lines; at equal keys the bottom goes first, so a
        // riser's triangle lies inside the band.
        for (int e = 0; e < 2; ++e) {
            int i = 0, j = 0;
            while (i < nt - 1 || j < nb - 1) {
                const bool topNext = j == nb - 1 || (i < nt - 1 && o.top[i + 1].key < o.bottom[j + 1].key);
                if (topNext) {
                    tri(topSample(i + 1), topSample(i), bottomSample(j), e, 1);
                    ++i;
                } else {
                    tri(bottomSample(j), bottomSample(j + 1), topSample(i), e, 1);
                    ++j;
                }
            }
        }
        // Top: runs along the treads and risers between them.
        int runPos = 0;
        for (int i = 0; i + 1 < nt; ++i) {
            const int lo = topSample(i), hi = topSample(i + 1);
            if (o.top[i + 1].key == o.top[i].key) {
                quad(vert(lo, 0), vert(lo, 1), vert(hi, 1), vert(hi, 0), 2, 15, RoleFront, tex.riserRect,
                     tex.riserRect + 1, tex.riserRect + 2, tex.riserRect + 3);
                runPos = 0;
                continue;
            }
            const bool first = i == 0 || o.top[i - 1].key == o.top[i].key;
            const bool last = i + 2 == nt || o.top[i + 2].key == o.top[i + 1].key;
            const int t0 = topStrip + 2 * runPos, t1 = t0 + 2;
            quad(vert(lo, 0), vert(lo, 1), vert(hi, 1), vert(hi, 0), 1, (first ? 13 : 5) + (last ? 2 : 0), RoleTop, t0,
                 t0 + 1, t1 + 1, t1);
            ++runPos;
        }
        // The front closes the lowest tread down to the bottom line.
        const int b0 = bottomSample(0), t0s = topSample(0);
        quad(vert(b0, 0), vert(b0, 1), vert(t0s, 1), vert(t0s, 0), 2, 15, RoleFront,
             tex.frontRect, tex.frontRect + 1, tex.frontRect + 2, tex.frontRect + 3);
        for (int j = 0; j + 1 < nb; ++j) {
            const int lo = bottomSample(j), hi = bottomSample(j + 1);
            const bool onFloor = IsFloor(o, j);
            const bool first = j == 0 || IsFloor(o, j - 1) != onFloor;
            const bool last = j + 2 == nb || IsFloor(o, j + 1) != onFloor;
            const int s0 = bottomStrip + 2 * j, s1 = s0 + 2;
            quad(vert(lo, 0), vert(hi, 0), vert(hi, 1), vert(lo, 1), onFloor ? 3 : 1, (first ? 13 : 5) + (last ? 2 : 0),
                 onFloor ? RoleFloor : RoleUnderside, s0, s1, s1 + 1, s0 + 1);
        }
        const int up = topSample(nt - 1), low = bottomSample(nb - 1);
        quad(vert(up, 0), vert(up, 1), vert(low, 1), vert(low, 0), 2, 15, RoleBackEnd, tex.backRect, tex.backRect + 1,
             tex.backRect + 2, tex.backRect + 3);
    }
    if (!mapping) return;
    // Side walls: angle and height relative to the front top sample, in units of the band width.
    const float w = texScale;
    const Sample ref = o.top[0];
    for (int k = 0; k < b.bodies; ++k) {
        const int tb = at.tvert + tex.fixed + k * perBodyTex;
        const float rm = b.inner[k] + b.width / 2;
        auto put = [&](int sample, const Sample& p) {
            const float tu = -(angle(p.key) - angle(ref.key)) * rm / w, tv = (p.z - ref.z) / w + 1.0f;
            mesh.tVerts[tb + 2 * sample] = UVVert(tu, tv, 0.0f);
            mesh.tVerts[tb + 2 * sample + 1] = UVVert(-tu, tv, 0.0f);
        };
        for (int i = 0; i < nt; ++i) put(topSample(i), o.top[i]);
        for (int j = 0; j < nb; ++j) put(bottomSample(j), o.bottom[j]);
        const int bottomStrip = tb + 2 * samples, topStrip = bottomStrip + 2 * nb;
        const float arc = std::fabs(b.A) / b.N * rm / w;
        for (int j = 0; j < nb; ++j) {
            const float tu = static_cast<float>(o.bottom[j].key - o.bottom[0].key) * arc;
            mesh.tVerts[bottomStrip + 2 * j] = UVVert(tu, 0.0f, 0.0f);
            mesh.tVerts[bottomStrip + 2 * j + 1] = UVVert(tu, 1.0f, 0.0f);
        }
        for (int p = 0; p <= o.runLength; ++p) {
            mesh.tVerts[topStrip + 2 * p] = UVVert(p * arc, 0.0f, 0.0f);
            mesh.tVerts[topStrip + 2 * p + 1] = UVVert(p * arc, 1.0f, 0.0f);
        }
    }
}

// A rectangle of texture vertices whose extents are the face's sizes over the band width.
void PutRect(Mesh& mesh, int at, float across, float up, float sign) {
    mesh.tVerts[at] = UVVert(0.0f, 0.0f, 0.0f);
    mesh.tVerts[at + 1] = UVVert(sign * across, 0.0f, 0.0f);
    mesh.tVerts[at + 2] = UVVert(sign * across, up, 0.0f);
    mesh.tVerts[at + 3] = UVVert(0.0f, up, 0.0f);
}

struct CarriageLow {
    int u;
    float h, thickness, depth, base;
};
float CarriageBottom(double key, const void* ctx) {
    const auto& c = *static_cast<const CarriageLow*>(ctx);
    return static_cast<float>((key / c.u - 1) * c.h) - c.thickness - c.depth + c.base;
}

struct StringerLow {
    int u;
    float h, offset, depth, base;
};
float StringerBottom(double key, const void* ctx) {
    const auto& c = *static_cast<const StringerLow*>(ctx);
    return static_cast<float>(key / c.u * c.h) + c.offset - c.depth + c.base;
}
}  // namespace

bool SpiralFloorCrossing(float d, int samples) {
    return d > 0.001f && samples - 0.001f > d && d - std::floor(d + 0.001f) >= 0.001f;
}

int BuildSpiralCarriage(const PartStart& at, const Spiral& s, int springFloor, int count, float firstInner,
                        float width, float pitch, float thickness, float depth, const int* mtl, int mapping,
                        PartCounts* out, int countOnly) {
    const int u = s.u, n = s.n;
    const float h = s.h > 0 ? s.h : 0.01f;
    const float d = u * (depth + thickness) / h;
    const int f = springFloor && SpiralFloorCrossing(d, u * (n - 1)) ? 1 : 0;
    if (countOnly) {
        if (out)
            *out = {2 * count * ((2 * u + 1) * (n - 1) + 1 + f),
                    count * ((6 * u + 2) * (n - 1) + 2 * u + 6 + 4 * f) + 12, count * ((8 * u + 4) * (n - 1) + 4 * f)};
        return 1;
    }
    Outline o;
    o.runLength = u;
    for (int k = 1; k <= n - 1; ++k)
        for (int i = 0; i <= u; ++i) o.top.push_back({double(k * u + i), k * h - thickness + s.base});
    const CarriageLow low{u, h, thickness, depth, s.base};
    BottomLine(o, u, n * u, d, f != 0, s.base, springFloor != 0, CarriageBottom, &low);
    BandGeometry b{count, {}, width, s.A, n * u};
    for (int j = 0; j < count; ++j) b.inner.push_back(firstInner + j * (pitch == SpiralBodyMode ? 0.0f : pitch));
    const int tv = at.tvert;
    const BandTex tex{12, tv + 3, tv + 3, tv + 7};
    const float w = width > 0.01f ? width : 0.01f;
    WriteBand(at, o, b, mtl, mapping, tex, w);
    if (mapping) {
        Mesh& mesh = *at.mesh;
        mesh.tVerts[tv] = UVVert(0.0f, 0.0f, 0.0f);
        mesh.tVerts[tv + 1] = UVVert(1.0f, 0.0f, 0.0f);
        mesh.tVerts[tv + 2] = UVVert(0.0f, 1.0f, 0.0f);
        const float sign = s.A < 0 ? -1.0f : 1.0f;
        PutRect(mesh, tv + 3, 1.0f, h / w, sign);
        PutRect(mesh, tv + 7, 1.0f, (depth + thickness) / w, sign);
        mesh.tVerts[tv + 11] = UVVert(1.0f, 1.0f, 0.0f);
    }
    return 1;
}

int BuildSpiralStringers(const PartStart& at, const Spiral& s, int springFloor, float innerInner, float outerInner,
                         float depth, float width, float offset, const int* mtl, int mapping, PartCounts* out,
                         int countOnly) {
    const int u = s.u, n = s.n, q = u * (n - 1);
    const float h = s.h > 0 ? s.h : 0.01f;
    const float d = u * ((depth - offset) / h - 1);
    const int f = springFloor && SpiralFloorCrossing(d, q) ? 1 : 0;
    if (countOnly) {
        if (out) *out = {8 * (q + 1) + 4 * f, 16 * (q + 1) + 8 * f + 8, 16 * q + 8 + 8 * f};
        return 1;
    }
    Outline o;
    o.runLength = q;
    for (int g = u; g <= n * u; ++g) o.top.push_back({double(g), static_cast<float>(g) / u * h + offset + s.base});
    const StringerLow low{u, h, offset, depth, s.base};
    BottomLine(o, u, n * u, d, f != 0, s.base, springFloor != 0, StringerBottom, &low);
    const BandGeometry b{2, {innerInner, outerInner}, width, s.A, n * u};
    const int tv = at.tvert;
    const BandTex tex{8, tv, tv, tv + 4};
    const float w = width > 0.0f ? width : 1.0f;
    WriteBand(at, o, b, mtl, mapping, tex, w);
    if (mapping) {
        Mesh& mesh = *at.mesh;
        const float sign = s.A < 0 ? -1.0f : 1.0f;
        PutRect(mesh, tv, (o.top.front().z - o.bottom.front().z) / w, 1.0f, sign);
        PutRect(mesh, tv + 4, (o.top.back().z - o.bottom.back().z) / w, 1.0f, sign);
    }
    return 1;
}
