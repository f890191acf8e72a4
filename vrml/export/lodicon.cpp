#include "lodicon.h"

#include <cmath>
#include <iterator>

namespace {

struct Triangle {
    uint32_t a, b, c;
};

// The frame: points 0, 2, 3 and 5 belong to no face.
constexpr Point3 kFrame[] = {
    {-0.707107f, 0.707107f, 0}, {0, 0.707107f, 0},          {0.707107f, 0.707107f, 0}, {-0.707107f, -0.707107f, 0},
    {0, -0.707107f, 0},         {0.707107f, -0.707107f, 0}, {0.707107f, 0, 0},         {0, 0, -0.669281f},
    {-0.707107f, 0, 0},         {0, 0, 0.669281f},
};

// The octahedron with apexes 7 and 9, facing out; then five of them again facing in, so that the
// frame shows from inside as well.
constexpr struct {
    Triangle t;
    uint32_t smoothing;
} kFrameFaces[] = {
    {{9, 6, 1}, 0},    {{9, 1, 8}, 0},    {{9, 8, 4}, 0}, {{9, 4, 6}, 0},    {{7, 1, 6}, 0},
    {{7, 8, 1}, 0},    {{7, 4, 8}, 0},    {{7, 6, 4}, 0}, {{9, 1, 6}, 0x14}, {{9, 8, 1}, 0x14},
    {{7, 6, 1}, 0x14}, {{7, 1, 8}, 0x14}, {{9, 4, 8}, 0},
};

// The letters' outlines in the XZ plane: L, O (outer, inner), D (outer, inner). Outer outlines run
// counter-clockwise from x to z, inner ones clockwise, so that the letter lies left of every edge.
constexpr struct {
    float x, z;
} kOutline[] = {
    {-0.355971f, -0.115955f}, {-0.305971f, -0.115955f}, {-0.165971f, -0.115955f}, {-0.165971f, -0.065955f},
    {-0.305971f, -0.065955f}, {-0.305971f, 0.122003f},  {-0.355971f, 0.122003f},  {-0.355971f, -0.065955f},
    {-0.050000f, -0.115955f}, {0.050000f, -0.115955f},  {0.100000f, -0.065955f},  {0.100000f, 0.072003f},
    {0.050000f, 0.122003f},   {-0.050000f, 0.122003f},  {-0.100000f, 0.072003f},  {-0.100000f, -0.065955f},
    {-0.050000f, -0.065955f}, {-0.050000f, 0.072003f},  {0.050000f, 0.072003f},   {0.050000f, -0.065955f},
    {0.161315f, -0.115955f},  {0.241315f, -0.115955f},  {0.296315f, -0.100015f},  {0.336578f, -0.056465f},
    {0.351315f, 0.003024f},   {0.336578f, 0.062513f},   {0.296315f, 0.106063f},   {0.241315f, 0.122003f},
    {0.161315f, 0.122003f},   {0.211315f, 0.072003f},   {0.241315f, 0.072003f},   {0.276582f, 0.058829f},
    {0.298378f, 0.024340f},   {0.298378f, -0.018292f},  {0.276582f, -0.052781f},  {0.241315f, -0.065955f},
    {0.211315f, -0.065955f},
};

struct Range {
    uint32_t first, count;
};

// Each letter's points in the outline table, and its closed outlines.
constexpr struct {
    Range points;
    Range loops[2];
    int loopCount;
} kLetters[] = {
    {{0, 8}, {{0, 8}}, 1},
    {{8, 12}, {{8, 8}, {16, 4}}, 2},
    {{20, 17}, {{20, 9}, {29, 8}}, 2},
};

// The letters' faces, counter-clockwise from x to z: the caps at the lower height as they are,
// those at the upper height turned round.
constexpr Triangle kCaps[] = {
    {0, 1, 4},    {0, 4, 7},    {1, 2, 3},    {1, 3, 4},    {7, 4, 5},    {7, 5, 6},    {8, 9, 19},
    {8, 19, 16},  {9, 10, 19},  {10, 11, 18}, {10, 18, 19}, {11, 12, 18}, {12, 13, 17}, {12, 17, 18},
    {13, 14, 17}, {14, 15, 16}, {14, 16, 17}, {15, 8, 16},  {28, 20, 36}, {28, 36, 29}, {20, 21, 35},
    {20, 35, 36}, {27, 28, 29}, {27, 29, 30}, {21, 22, 35}, {34, 35, 22}, {22, 23, 34}, {33, 34, 23},
    {23, 24, 33}, {32, 33, 24}, {24, 25, 32}, {31, 32, 25}, {25, 26, 31}, {26, 27, 31}, {30, 31, 27},
};

constexpr float kUpper = 0.138565f;
constexpr float kLower = -0.139386f;
constexpr uint32_t kFirstLetterVertex = std::size(kFrame);
constexpr uint32_t kCapSmoothing = 0x0A;

// Each letter's outline points are stored twice, at the upper height and then at the lower.
uint32_t LetterVertex(uint32_t point, bool lower) {
    for (const auto& letter : kLetters)
        if (point < letter.points.first + letter.points.count)
            return kFirstLetterVertex + 2 * letter.points.first + (lower ? letter.points.count : 0) +
                   (point - letter.points.first);
    return 0;
}

// Whether the outline turns at the point, so that the upright edge there shows.
bool Turns(uint32_t point) {
    for (const auto& letter : kLetters)
        for (int l = 0; l < letter.loopCount; ++l) {
            const Range& loop = letter.loops[l];
            if (point < loop.first || point >= loop.first + loop.count) continue;
            const auto& p = kOutline[point];
            const auto& before = kOutline[loop.first + (point - loop.first + loop.count - 1) % loop.count];
            const auto& after = kOutline[loop.first + (point - loop.first + 1) % loop.count];
            const float turn = (p.x - before.x) * (after.z - p.z) - (p.z - before.z) * (after.x - p.x);
            return std::fabs(turn) > 1e-9f;
        }
    return false;
}

// Whether a and b follow each other along one outline.
bool OnOutline(uint32_t a, uint32_t b) {
    for (const auto& letter : kLetters)
        for (int l = 0; l < letter.loopCount; ++l) {
            const Range& loop = letter.loops[l];
            auto next = [&](uint32_t p) { return loop.first + (p - loop.first + 1) % loop.count; };
            const bool inA = a >= loop.first && a < loop.first + loop.count;
            const bool inB = b >= loop.first && b < loop.first + loop.count;
            if (inA && inB && (next(a) == b || next(b) == a)) return true;
        }
    return false;
}

void SetFace(Face& face, const Triangle& t, uint32_t visAB, uint32_t visBC, uint32_t visCA, uint32_t smoothing) {
    face.setVerts(t.a, t.b, t.c);
    face.setEdgeVisFlags(visAB, visBC, visCA);
    face.setSmGroup(smoothing);
}

}  // namespace

void BuildLODIcon(Mesh& mesh, float size) {
    mesh.setNumVerts(static_cast<int>(kFirstLetterVertex + 2 * std::size(kOutline)));
    for (uint32_t i = 0; i < kFirstLetterVertex; ++i) mesh.setVert(i, kFrame[i] * size);
    for (uint32_t p = 0; p < std::size(kOutline); ++p) {
        mesh.setVert(LetterVertex(p, false), Point3(kOutline[p].x, kUpper, kOutline[p].z) * size);
        mesh.setVert(LetterVertex(p, true), Point3(kOutline[p].x, kLower, kOutline[p].z) * size);
    }

    int sides = 0;
    for (const auto& letter : kLetters)
        for (int l = 0; l < letter.loopCount; ++l) sides += 2 * static_cast<int>(letter.loops[l].count);
    mesh.setNumFaces(static_cast<int>(std::size(kFrameFaces) + sides + 2 * std::size(kCaps)));
    int f = 0;
    for (const auto& frame : kFrameFaces) SetFace(mesh.faces[f++], frame.t, 1, 1, 1, frame.smoothing);

    // Each outline edge a-b is a wall of two faces between the heights, their diagonal hidden.
    for (const auto& letter : kLetters)
        for (int l = 0; l < letter.loopCount; ++l) {
            const Range& loop = letter.loops[l];
            for (uint32_t i = 0; i < loop.count; ++i) {
                const uint32_t a = loop.first + i, b = loop.first + (i + 1) % loop.count;
                const uint32_t smoothing = 1u << (i % 3);
                const uint32_t upperA = LetterVertex(a, false), upperB = LetterVertex(b, false);
                const uint32_t lowerA = LetterVertex(a, true), lowerB = LetterVertex(b, true);
                SetFace(mesh.faces[f++], {upperA, upperB, lowerB}, 1, Turns(b), 0, smoothing);
                SetFace(mesh.faces[f++], {lowerB, lowerA, upperA}, 1, Turns(a), 0, smoothing);
            }
        }
    for (const Triangle& t : kCaps) {
        const uint32_t ab = OnOutline(t.a, t.b), bc = OnOutline(t.b, t.c), ca = OnOutline(t.c, t.a);
        SetFace(mesh.faces[f++], {LetterVertex(t.c, false), LetterVertex(t.b, false), LetterVertex(t.a, false)}, bc, ab,
                ca, kCapSmoothing);
        SetFace(mesh.faces[f++], {LetterVertex(t.a, true), LetterVertex(t.b, true), LetterVertex(t.c, true)}, ab, bc,
                ca, kCapSmoothing);
    }
    mesh.buildBoundingBox();
}

RangeCircles MakeRangeCircles(float radius) {
    RangeCircles points;
    constexpr float kStep = 0.19634955f;  // 2 pi / 32
    float angle = 0.0f;
    for (int k = 0; k < kRangeCirclePoints; ++k, angle += kStep) {
        const float c = radius * std::cos(angle), s = radius * std::sin(angle);
        points[k] = Point3(0, c, s);
        points[kRangeCirclePoints + k] = Point3(c, 0, s);
        points[2 * kRangeCirclePoints + k] = Point3(c, s, 0);
    }
    return points;
}
