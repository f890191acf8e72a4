// The U-type stair's mesh build, its landing and handrail generators and its rail line.
#include <algorithm>
#include <cmath>
#include <vector>

#include "interface.h"
#include "lineargen.h"
#include "ringtube.h"
#include "makex.h"
#include "railpathnodes.h"
#include "straightstair.h"
#include "utypestair.h"

namespace {
constexpr float Pi = 3.14159265358979323846f;

const int stepMtl[] = {0, 2, 2, 2, 1, 2};
const int bodyMtl[] = {0, 2, 2, 2, 1, 2, 2};
const int landingMtl[] = {0, 2, 2, 2, 1, 2};
const int carriageMtl[] = {5, 5, 5, 5, 5, 5, 5};
const int stringerMtl[] = {6, 6, 6, 6, 6, 6, 6};
const int railingMtl[] = {4, 4, 4};

// Lower limit that also catches a value that is not a number (a damaged scene).
float AtLeast(float v, float low) { return v >= low ? v : low; }

enum Part { Steps1, Carriage1, Body1, Railings, Stringers1, Landing, Steps2, Carriage2, Body2, Stringers2 };
}  // namespace

int UTypeLowerRisers(int n, float length, float length2) {
    int na = std::max(static_cast<int>(std::floor(n * length / (length + length2) + 0.5f)), 2);
    if (n - na < 2) na = n - 2;
    return na;
}

UTypeRailLine MakeUTypeRailLine(const UTypeRailCache& c, int side) {
    const float W = c.width, O = c.upperOffset, r = c.railOffset, N = c.run, h = c.riserHeight, H = c.railHeight;
    const int na = c.lowerRisers, nb = c.upperRisers;
    const bool outer = (side == 0) == (c.direction == 1);
    float x1, x2, yL;
    if (outer) {
        x1 = c.direction == 1 ? r : 2 * W + O - r;
        x2 = c.direction == 1 ? 2 * W + O - r : r;
        yL = na * N + W - r;
    } else {
        x1 = c.direction == 1 ? W - r : W + O + r;
        x2 = c.direction == 1 ? W + O + r : W - r;
        yL = na * N + r;
    }
    UTypeRailLine line;
    line.c = yL - (na + 1) * N;
    const float landing = na * h + H;
    line.p[0] = Point3(x1, N, h + H);
    line.p[1] = Point3(x1, na * N, landing);
    line.p[2] = Point3(x1, yL, landing);
    line.p[3] = Point3(x2, yL, landing);
    line.p[4] = line.c >= 0 ? Point3(x2, (na + 1) * N, landing) : Point3(x2, yL, landing - line.c * h / N);
    line.p[5] = Point3(x2, (na + 1 - nb) * N, (na + nb) * h + H);
    return line;
}

int BuildUTypeLanding(const PartStart& at, float y0, float top, float x0, float depth, float thickness,
                      float length, const int* mtl, int mapping, PartCounts* out, int countOnly) {
    if (countOnly) {
        if (out) *out = {8, 12, 12};
        return 1;
    }
    Mesh& mesh = *at.mesh;
    const int v = at.vert;
    for (int i = 0; i < 8; ++i)
        mesh.verts[v + i] = Point3((i & 1) ? x0 + length : x0, (i & 2) ? y0 + depth : y0,
                                   (i & 4) ? top : top - thickness);
    const int sides[6][4] = {{4, 5, 7, 6}, {1, 0, 2, 3}, {2, 0, 4, 6}, {1, 3, 7, 5}, {0, 1, 5, 4}, {3, 2, 6, 7}};
    const int smooth[6] = {0, 0, 1, 1, 2, 2};
    for (int s = 0; s < 6; ++s) {
        MakeEdgeQuad(at.totalVerts, &mesh.faces[at.face + 2 * s], v + sides[s][0], v + sides[s][1], v + sides[s][2],
                     v + sides[s][3], smooth[s], 0, 15, RoleMaterial(mtl, s));
        if (mapping) {
            const int t = at.tvert + 4 * (s / 2);
            MakeTexQuad(&mesh.tvFace[at.face + 2 * s], t, t + 1, t + 2, t + 3, 0);
        }
    }
    if (mapping) {
        const float f = depth > 0 ? 1.0f / depth : 1.0f;
        const UVVert uv[12] = {{1, 0, 0}, {1, length * f, 0},    {0, length * f, 0},    {0, 0, 0},
                               {0, 0, 0}, {1, 0, 0},             {1, thickness * f, 0}, {0, thickness * f, 0},
                               {0, 0, 0}, {length * f, 0, 0},    {length * f, thickness * f, 0},
                               {0, thickness * f, 0}};
        for (int i = 0; i < 12; ++i) mesh.tVerts[at.tvert + i] = uv[i];
    }
    return 1;
}

int BuildUTypeRailings(const PartStart& at, const UTypeRailCache& c, int left, int right, float radius, int sides,
                       const int* mtl, int mapping, PartCounts* out, int countOnly) {
    const int rails = (left ? 1 : 0) + (right ? 1 : 0), k = sides;
    if (countOnly) {
        if (out) {
            const PartCounts tube = RingTubeCounts(6, k);
            *out = {rails * tube.verts, rails * tube.tverts, rails * tube.faces};
        }
        return 1;
    }
    const std::vector<Point3> section = RingTubeSection(radius, k);
    const float s = c.direction == 1 ? -1.0f : 1.0f;
    int v0 = at.vert, f0 = at.face, t0 = at.tvert;
    for (int side = 0; side < 2; ++side) {
        if (!(side == 0 ? left : right)) continue;
        const UTypeRailLine line = MakeUTypeRailLine(c, side);
        Point3 P[6];
        for (int j = 0; j < 6; ++j) {
            P[j] = line.p[j];
            // The whole first part of the mesh moves across by W + O for a left-hand stair.
            if (c.direction == 0) P[j].x -= c.width + c.upperOffset;
        }
        const float a = std::atan2(P[1].z - P[0].z, P[1].y - P[0].y);
        const float b = std::atan2(P[5].z - P[4].z, std::hypot(P[5].x - P[4].x, P[5].y - P[4].y));
        auto stretch = [](float angle) { return std::sqrt(1 + std::tan(angle) * std::tan(angle)); };
        Matrix3 ring[6];
        ring[0].RotateX(a);
        ring[1].Scale(Point3(1, 1, stretch(a / 2)));
        ring[1].RotateX(a / 2);
        ring[2].Scale(Point3(std::sqrt(2.0f), 1, 1));
        ring[2].RotateZ(s * Pi / 4);
        if (line.c >= 0) {
            ring[3].Scale(Point3(std::sqrt(2.0f), 1, 1));
            ring[3].RotateZ(s * 3 * Pi / 4);
            ring[4].Scale(Point3(1, 1, stretch(b / 2)));
            ring[4].RotateX(b / 2);
            ring[4].RotateZ(Pi);
            ring[5].RotateX(b);
            ring[5].RotateZ(Pi);
        } else {
            ring[3].Scale(Point3(1, 1, std::sqrt(2.0f)));
            ring[3].RotateX(Pi / 4);
            ring[3].RotateZ(s * Pi / 2);
            ring[4].RotateY(-s * Pi / 2);
            ring[4].Scale(Point3(1, 1, stretch(Pi / 4 - b / 2)));
            ring[4].RotateX(Pi / 4 + b / 2);
            ring[4].RotateZ(Pi);
            ring[5].RotateY(-s * Pi / 2);
            ring[5].RotateX(b);
            ring[5].RotateZ(Pi);
        }
        FillRingTube(at, section, P, ring, 6, radius, mtl, mapping, v0, f0, t0);
    }
    return 1;
}

void UTypeStair::BuildMesh(TimeValue t) {
    mesh.FreeAll();
    partTable.clear();
    ivalid = ForeverInterval;
    int iv[UTYPE_STAIR_PARAMS] = {};
    float fv[UTYPE_STAIR_PARAMS] = {};
    for (int i = 0; i < UTYPE_STAIR_PARAMS; ++i) {
        if (i == UT_CARRIAGECOUNT_X || i == UT_CARRIAGEINTOFFS_X || i == UT_CARRIAGEEXTOFFS_X ||
            i == UT_CARRIAGELOCKOFFS)
            continue;
        if (pblock->GetParameterType(i) == TYPE_INT)
            pblock->GetValue(i, t, iv[i], ivalid);
        else
            pblock->GetValue(i, t, fv[i], ivalid);
    }
    int carriageCount = 0;
    pblock->GetValue(UT_CARRIAGECOUNT, t, carriageCount, ivalid);
    const int stepType = iv[UT_STEPTYPE], direction = iv[UT_DIRECTION] != 0 ? 1 : 0;
    int genCarriage = iv[UT_GENCARRIAGE], depthX = iv[UT_STEPDEPTH_X];
    const int mapping = iv[UT_GENMAPPING];
    float cs = fv[UT_CARRIAGESPACE], cw = fv[UT_CARRIAGEWIDTH], ci = fv[UT_CARRIAGEINTOFFS];
    if (state.creationPhase > 0) genCarriage = 0;
    if (iv[UT_CARRIAGESPACE_X] == 1) cs += cw;
    ci += cw / 2;
    if (stepType == 1 || stepType == 2) depthX = 0;
    float TH = AtLeast(fv[UT_TOTALHEIGHT], 0.01f);
    const float W = AtLeast(fv[UT_STEPWIDTH], 0);
    const float L = AtLeast(fv[UT_LENGTH], 0.01f), L2 = AtLeast(fv[UT_LENGTH2], 0.01f);
    float ts = AtLeast(fv[UT_STEPTHICKNESS], 0), d = AtLeast(fv[UT_STEPDEPTH], 0);
    const float O = AtLeast(fv[UT_UPPEROFFSET], 0);
    if (O > 0) footprint = {O + 2 * W, W + L, W + L2};
    const float sw = AtLeast(fv[UT_STRINGERWIDTH], 0), sd = AtLeast(fv[UT_STRINGERDEPTH], 0);
    const float ch = AtLeast(fv[UT_CARRIAGEHEIGHT], 0);
    cw = AtLeast(cw, 0);
    cs = AtLeast(cs, 0);
    ci = AtLeast(ci, 0);
    const float r = AtLeast(fv[UT_RAILINGOFFS], 0), R = AtLeast(fv[UT_RAILINGRADIUS], 0);
    // Counts also have upper bounds, so that the part sizes cannot overflow.
    carriageCount = std::clamp(carriageCount, 1, MaxCarriageCount);
    const int k = std::clamp(iv[UT_RAILINGSEGMENTS], 3, MaxRailingSegments);
    const float H = std::isfinite(fv[UT_RAILINGHEIGHT]) ? fv[UT_RAILINGHEIGHT] : 0.0f;
    int n = iv[UT_STEPCOUNT];
    TH = AtLeast(TH, 0.01f * std::min(n, MaxRiserCount));
    float h = AtLeast(fv[UT_STEPHEIGHT], 0.01f);
    n = std::clamp(n, 4, MaxRiserCount);
    if (iv[UT_STEPHEIGHTTYPE] == 0)
        h = TH / n;
    else
        TH = n * h;
    const float so = AtLeast(std::isfinite(fv[UT_STRINGEROFFSET]) ? fv[UT_STRINGEROFFSET] : 0.0f, -h);
    ts = std::min(ts, h);
    const int na = UTypeLowerRisers(n, L, L2), nb = n - na;
    const float N = L / na;
    railCache = {1, na, nb, direction, h, N, W, O, r, H};
    if (!depthX) d = N;

    std::vector<Part> parts;
    if (stepType == 0 || stepType == 1 || stepType == 2) {
        const bool open = stepType == 0;
        parts.push_back(open ? Steps1 : Body1);
        if (open && genCarriage) parts.push_back(Carriage1);
        if (iv[UT_GENINSIDERAIL] || iv[UT_GENOUTSIDERAIL]) parts.push_back(Railings);
        if (iv[UT_GENSTRINGERS]) parts.push_back(Stringers1);
        parts.push_back(Landing);
        parts.push_back(open ? Steps2 : Body2);
        if (open && genCarriage) parts.push_back(Carriage2);
        if (iv[UT_GENSTRINGERS]) parts.push_back(Stringers2);
    }
    if (parts.empty()) {
        // An unknown step type: a plain box.
        mesh.setNumVerts(8);
        mesh.setNumFaces(12);
        for (int i = 0; i < 8; ++i) mesh.verts[i] = Point3((i & 1) ? W : 0.0f, (i & 2) ? L : 0.0f, (i & 4) ? TH : 0.0f);
        const int smooth[6] = {0, 1, 2, 3, 4, 5};
        MakeBox(8, mesh.faces.data(), 0, smooth, 0, 0);
        partTable.push_back({{&mesh, 8, 0, 0, 0}, {8, 0, 12}});
    } else {
        const Flight lower{na, h, na * N, 0.0f}, lowerCarriage{na + 1, h, (na + 1) * N, 0.0f};
        const Flight upper{nb, h, nb * N, 0.0f};
        const float S = stepType == 1 ? ts : n * h;
        const float landingThickness = stepType == 0 ? ts : stepType == 1 ? h : na * h;
        const float x0 = direction == 1 ? 0.0f : -(W + O);
        auto generate = [&](Part part, const PartStart& at, PartCounts* out, int countOnly) {
            switch (part) {
            case Steps1:
            case Steps2:
                return BuildStepRun(at, part == Steps1 ? lower : upper, W, ts, d, stepMtl, mapping, out, countOnly);
            case Carriage1:
            case Carriage2:
                return BuildCarriage(at, part == Carriage1 ? lowerCarriage : upper, iv[UT_CARRIAGESPRINGFLOOR],
                                     carriageCount, ci - cw / 2, cw, cs, ts, ch, d, carriageMtl, mapping, out,
                                     countOnly);
            case Body1:
            case Body2:
                return BuildCarriage(at, part == Body1 ? lower : upper, 1, 1, 0.0f, W, CarriageBodyMode, 0.0f, S, d,
                                     bodyMtl, mapping, out, countOnly);
            case Stringers1:
            case Stringers2:
                return BuildStringers(at, part == Stringers1 ? lower : upper, iv[UT_STRINGERSPRINGFLOOR], W, sd, sw,
                                      so, stringerMtl, mapping, out, countOnly);
            case Railings:
                return BuildUTypeRailings(at, railCache, iv[UT_GENINSIDERAIL], iv[UT_GENOUTSIDERAIL], R, k,
                                          railingMtl, mapping, out, countOnly);
            case Landing:
                return BuildUTypeLanding(at, na * N, na * h, x0, W, landingThickness, 2 * W + O, landingMtl, mapping,
                                         out, countOnly);
            }
            return 0;
        };
        PartCounts total;
        int upperStart = -1;
        for (Part part : parts) {
            PartCounts c;
            const PartStart at{&mesh, 0, total.verts, total.faces, total.tverts};
            if (upperStart < 0 && (part == Steps2 || part == Body2)) upperStart = total.verts;
            generate(part, at, &c, 1);
            total.verts += c.verts;
            total.faces += c.faces;
            total.tverts += c.tverts;
            partTable.push_back({at, c});
        }
        mesh.setNumVerts(total.verts);
        mesh.setNumFaces(total.faces);
        mesh.setNumTVerts(mapping ? total.tverts : 0);
        mesh.setNumTVFaces(mapping ? total.faces : 0);
        for (size_t i = 0; i < parts.size(); ++i) {
            partTable[i].start.totalVerts = total.verts;
            generate(parts[i], partTable[i].start, nullptr, 0);
        }
        // The second flight, built at the origin, turns back along -y beside the first.
        Matrix3 M;
        M.RotateZ(Pi);
        if (direction == 1) {
            M.Translate(Point3(2 * W + O, N + L, na * h));
        } else {
            for (int v = 0; v < upperStart; ++v) mesh.verts[v].x += W + O;
            M.Translate(Point3(W, N + L, na * h));
        }
        for (int v = upperStart; v < total.verts; ++v) {
            Point3 p = mesh.verts[v] * M;
            if (stepType == 2 && mesh.verts[v].z <= 0) p.z = 0;
            mesh.verts[v] = p;
        }
    }
    MakePendingRailPaths(t);
    NotifyDependents(ForeverInterval, PART_GEOM, REFMSG_CHANGE, NOTIFY_ALL, 1);
}

void UTypeStair::BuildRailPath(TimeValue, BezierShape& shape, int side) {
    UTypeRailCache c = railCache;
    if (!c.valid) c = {1, 3, 3, 1, 6.0f, 12.0f, 39.0f, 0.0f, 2.0f, 42.0f};
    const UTypeRailLine line = MakeUTypeRailLine(c, side);
    shape.NewShape();
    Spline3D* spline = shape.NewSpline(KTYPE_CORNER, KTYPE_BEZIER, PARM_UNIFORM);
    for (const Point3& p : line.p) spline->AddKnot(SplineKnot(KTYPE_CORNER, LTYPE_LINE, p, p, p, -1, -1));
    spline->ComputeBezPoints();
}
